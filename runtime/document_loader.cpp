#include "runtime/document_loader.h"

namespace rt {

bool LoadDocument(const std::vector<uint8_t>&, const std::u16string&, Model&) {
    // No document translation is linked in yet.
    return false;
}

}  // namespace rt
