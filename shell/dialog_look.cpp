/*
 * Derives two look flags from the system's version word and keeps them in one static object for
 * the whole module. Each recomputation starts from the flags already held.
 */
#include "shell/dialog_look.h"

#include "platform/dialog_layer.h"

namespace {
constexpr uint32_t kReasonProcessAttach = 1;
constexpr uint32_t kOldFamilyBit = 0x80000000u;
}  // namespace

DialogLook LookForVersion(uint32_t version, DialogLook look) {
    const uint32_t major = version & 0xFF;
    // 0x80000004 has the top bit and major 4, so both flags are set; 0x80000003 only clears
    // greyDialogs.
    if ((version & kOldFamilyBit) == 0) {
        look.greyDialogs = false;
        if (major >= 4) look.newShell = true;
    } else if (major < 4) {
        look.greyDialogs = false;
    } else {
        look.greyDialogs = true;
        look.newShell = true;
    }
    return look;
}

DialogLook& ModuleDialogLook() {
    static DialogLook look;
    return look;
}

void ComputeWindowsLook() { ModuleDialogLook() = LookForVersion(platform::SystemVersion(), ModuleDialogLook()); }

int OnDllMain(void* instance, uint32_t reason) {
    if (reason == kReasonProcessAttach) platform::SetModuleInstance(instance);
    ComputeWindowsLook();
    return 1;
}
