// How the module's dialogs look on this system, worked out from its version whenever the system
// calls the module's entry; and the module's work in that entry.
#pragma once

#include <cstdint>

struct DialogLook {
    // Dialogs paint the grey look themselves.
    bool greyDialogs = false;
    // The system has the newer shell: no 3D controls library is needed.
    bool newShell = false;
};

// The look for a version word (major version in the low byte, top bit for the old family);
// `newShell` once set stays set.
DialogLook LookForVersion(uint32_t version, DialogLook previous);

// The module-wide look, both flags 0 at load.
DialogLook& ModuleDialogLook();
void ComputeWindowsLook();

// The DLL entry's work: the instance at process attach (reason 1), the look on every call.
int OnDllMain(void* instance, uint32_t reason);
