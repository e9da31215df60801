#include <cstring>

#include "host_interface/wide_string.h"
#include "view3d/bounded_text.h"
#include "view3d/request_handlers.h"

bool CopyPathFromRequest(char16_t* destination, Handle pathHandle) {
    if (destination == nullptr || pathHandle == nullptr) return true;
    const auto* path = reinterpret_cast<const char16_t*>(*pathHandle);
    if (path == nullptr) {
        destination[0] = 0;
        return true;
    }
    // The host's string need not end within the buffer; one that does not is refused, not cut.
    const int32_t units = BoundedLength(path, kPathUnits);
    if (units < 0) return false;
    std::memcpy(destination, path, (static_cast<size_t>(units) + 1) * sizeof(char16_t));
    return true;
}
