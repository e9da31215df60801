// The in-memory dialog template (the system's extended form) built from a module's layout.
#pragma once

#include <cstdint>
#include <vector>

#include "host/resource_formats.h"

namespace plugin {

// 32-bit words, so the template starts on the boundary the system needs.
std::vector<uint32_t> BuildDialogTemplate(const host::DialogLayout& layout);

}  // namespace plugin
