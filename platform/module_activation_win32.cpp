#include <windows.h>

#include "platform/module_activation.h"
#include "platform/platform.h"

namespace platform {

namespace {

constexpr WORD kManifestId = 2;

struct ModuleContext {
    HMODULE module = nullptr;
    HANDLE handle = INVALID_HANDLE_VALUE;
};

// Made at first use, never in the DLL entry: creating a context under the loader lock can
// deadlock. It lives as long as the module.
ModuleContext& Context() {
    static ModuleContext context;
    return context;
}

HMODULE OwnModule() {
    if (ModuleInstance() != nullptr) return static_cast<HMODULE>(ModuleInstance());
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&OwnModule), &self);
    return self;
}

// The context, or INVALID_HANDLE_VALUE; *none when the module carries no manifest.
HANDLE ModuleContextHandle(bool* none) {
    ModuleContext& context = Context();
    HMODULE instance = OwnModule();
    *none = instance == nullptr ||
            FindResourceW(instance, MAKEINTRESOURCEW(kManifestId), MAKEINTRESOURCEW(24)) == nullptr;
    if (*none) return INVALID_HANDLE_VALUE;
    if (context.module != instance || context.handle == INVALID_HANDLE_VALUE) {
        if (context.handle != INVALID_HANDLE_VALUE) ReleaseActCtx(context.handle);
        context.module = instance;
        ACTCTXW description = {};
        description.cbSize = sizeof description;
        description.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        description.hModule = instance;
        description.lpResourceName = MAKEINTRESOURCEW(kManifestId);
        context.handle = CreateActCtxW(&description);
    }
    return context.handle;
}

}  // namespace

ModuleActivation::ModuleActivation() {
    bool none = false;
    HANDLE handle = ModuleContextHandle(&none);
    if (none) return;
    ULONG_PTR cookie = 0;
    active_ = handle != INVALID_HANDLE_VALUE && ActivateActCtx(handle, &cookie) != 0;
    cookie_ = cookie;
    failed_ = !active_;
}

ModuleActivation::~ModuleActivation() {
    if (active_) DeactivateActCtx(0, cookie_);
}

}  // namespace platform
