// The module's own activation context (its manifest, resource 2), active for the lifetime of a
// ModuleActivation. Dialogs and library loads run inside it, so they get the module's
// side-by-side assemblies rather than the host's.
#pragma once

#include <cstdint>

namespace platform {

class ModuleActivation {
public:
    ModuleActivation();
    ~ModuleActivation();
    ModuleActivation(const ModuleActivation&) = delete;
    ModuleActivation& operator=(const ModuleActivation&) = delete;

    // The context could not be made or activated. A module without a manifest runs in the
    // process's default context, which is no failure.
    bool failed() const { return failed_; }

private:
    uintptr_t cookie_ = 0;
    bool active_ = false;
    bool failed_ = false;
};

}  // namespace platform
