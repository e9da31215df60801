// Instances reached through the operation table.
#pragma once

#include "view3d/runtime_interface.h"

namespace rt {

// A new instance, or null when it cannot be made.
RuntimeInstance* CreateRuntimeInstance();
// Ends an instance made by CreateRuntimeInstance; null is accepted.
void RetireRuntimeInstance(RuntimeInstance* instance);

}  // namespace rt
