#include "platform/module_activation.h"

#include "platform/scripted_desktop/scripted_desktop.h"

namespace platform {

ModuleActivation::ModuleActivation() {
    active_ = DesktopActivate() != 0;
    failed_ = !active_;
}

ModuleActivation::~ModuleActivation() {
    if (active_) DesktopDeactivate();
}

}  // namespace platform
