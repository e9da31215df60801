// The system's calls into the module as it loads and unloads it.
#include "shell/dialog_look.h"

#if defined(_WIN32)

extern "C" int __stdcall DllMain(void* instance, unsigned long reason, void*) {
    return OnDllMain(instance, static_cast<uint32_t>(reason));
}

#else

#include "platform/resource_table.h"

// The Linux module's instance is its resource table.
extern "C" const platform::ResourceTable ModuleResourceTable;

namespace {
[[gnu::constructor]] void OnLoad() { OnDllMain(const_cast<platform::ResourceTable*>(&ModuleResourceTable), 1); }
[[gnu::destructor]] void OnUnload() { OnDllMain(const_cast<platform::ResourceTable*>(&ModuleResourceTable), 0); }
}  // namespace

#endif
