/*
 * Runs the modal size dialog and writes a confirmed width and height into the size record.
 * RunSizeDialog parks the global block and the controls library in file-level variables for the
 * dialog procedure and clears both before it returns. The procedure fills the edit fields on init,
 * hands commands to HandleCommand and leaves the other messages to the paint code. As that state
 * is shared, a second dialog started meanwhile would overwrite it.
 */
#include "shell/size_dialog.h"

#include "shell/dialog_look.h"
#include "shell/dialog_paint.h"
#include "shell/plugin_library.h"
#include "shell/size_options.h"

namespace {

// The 3D controls library, only while a size dialog runs on a system without the newer shell.
struct ControlsLibrary {
    platform::Library library = nullptr;
    int32_t(DIALOGCALL* registerModule)(void* instance) = nullptr;
    int32_t(DIALOGCALL* unregisterModule)(void* instance) = nullptr;
    int32_t(DIALOGCALL* subclassDialog)(platform::Window window, uint32_t flags) = nullptr;
};

ControlsLibrary g_controls;
// The global block of the call running the size dialog: the procedure gets no context of its own.
PluginGlobals* g_dialogGlobals = nullptr;

template <typename Proc>
void Resolve(Proc& proc, const char* name) {
    proc = reinterpret_cast<Proc>(platform::SystemLibrarySymbol(g_controls.library, name));
}

void LoadControlsLibrary(void* instance) {
    g_controls.library = platform::LoadSystemLibrary(u"CTL3D32.DLL");
    // Without the library the three pointers stay null, and each call through one of them tests
    // for that first.
    if (g_controls.library == nullptr) return;
    Resolve(g_controls.registerModule, "Ctl3dRegister");
    Resolve(g_controls.unregisterModule, "Ctl3dUnregister");
    Resolve(g_controls.subclassDialog, "Ctl3dSubclassDlgEx");
    if (g_controls.registerModule != nullptr) g_controls.registerModule(instance);
}

void UnloadControlsLibrary(void* instance) {
    // Unregistering comes before the library is freed, because the pointer leads into the
    // library's code. With the newer shell nothing was loaded and the pointer is null.
    if (g_controls.unregisterModule != nullptr) g_controls.unregisterModule(instance);
    platform::FreeSystemLibrary(g_controls.library);
    // Drops the pointers into the freed library, so a later dialog cannot call through them.
    g_controls = ControlsLibrary{};
}

platform::Window OwnerWindow(const FormatParamBlock* params) {
    // The platform data is read as a pointer to the window handle, not as the handle itself.
    return params->platformData != nullptr ? *static_cast<platform::Window*>(params->platformData) : nullptr;
}

bool HandleCommand(platform::Window window, uint16_t id, SizeOptions& options) {
    if (id == platform::kIdOk) {
        int32_t width = 0, height = 0;
        // Both sides are read and checked before either is stored, so the record never gets half a
        // size. With 0 x 500 nothing is stored and the dialog stays open.
        if (platform::GetDialogItemInt(window, kWidthEditId, &width) &&
            platform::GetDialogItemInt(window, kHeightEditId, &height) && IsImageSide(width) && IsImageSide(height)) {
            options.width = width;
            options.height = height;
            platform::EndDialog(window, platform::kIdOk);
        }
        return true;
    }
    if (id == platform::kIdCancel) {
        platform::EndDialog(window, platform::kIdCancel);
        return true;
    }
    if (id == kWidthEditId || id == kHeightEditId) {
        int32_t value = 0;
        // Corrects a field on its own: -5 becomes 0 and 40000 becomes 30000. A 0 may stand here,
        // as while typing, though OK refuses it.
        if (platform::GetDialogItemInt(window, id, &value)) {
            if (value < 0) platform::SetDialogItemInt(window, id, 0);
            if (value > kMaxImageSide) platform::SetDialogItemInt(window, id, kMaxImageSide);
        }
    }
    return false;
}

}  // namespace

bool RunSizeDialog(PluginGlobals* globals) {
    void* instance = platform::ModuleInstance();
    const DialogLook look = ModuleDialogLook();
    if (!look.newShell) LoadControlsLibrary(instance);
    g_dialogGlobals = globals;
    if (look.greyDialogs) UpdateDialogBrush(false);

    intptr_t answer = 0;
    const FormatParamBlock* params = globals->params;
    // When playing silently no dialog opens and the answer stays 0.
    const bool silent = params->scriptingParams != nullptr && params->scriptingParams->playMode == kPlaySilent;
    if (!silent) {
        void* dialogTemplate = PIDMWinExpressDialog(instance, kSizeLayoutId);
        if (dialogTemplate != nullptr) {
            answer = platform::RunModalDialog(instance, dialogTemplate, OwnerWindow(params), DAEProc);
        }
    }

    if (look.greyDialogs) UpdateDialogBrush(true);
    UnloadControlsLibrary(instance);
    // The block is the host's and may move or go once this call returns.
    g_dialogGlobals = nullptr;
    return answer == platform::kIdOk;
}

DIALOG_EXPORT intptr_t DIALOGCALL DAEProc(platform::Window window, uint32_t message, uintptr_t wParam,
                                          intptr_t) {
    SizeOptions* options = g_dialogGlobals != nullptr ? SizeOptionsOf(g_dialogGlobals) : nullptr;
    // With no size dialog running, or no record to edit, each message is answered with 0, which
    // means not handled.
    if (options == nullptr) return 0;
    switch (message) {
        case platform::kMessageInitDialog:
            if (g_controls.subclassDialog != nullptr) g_controls.subclassDialog(window, 0xFFFF);
            platform::SetDialogItemInt(window, kWidthEditId, options->width);
            platform::SetDialogItemInt(window, kHeightEditId, options->height);
            CenterWindow(window, kCenterOverOwner);
            return 1;
        case platform::kMessageCommand:
            return HandleCommand(window, platform::CommandId(wParam), *options) ? 1 : 0;
        default: {
            intptr_t answer = 0;
            AnswerPaintMessage(window, message, wParam, &answer);
            return answer;
        }
    }
}

DIALOG_EXPORT intptr_t DIALOGCALL DAEAdvancedProc(platform::Window window, uint32_t message, uintptr_t wParam,
                                                  intptr_t lParam) {
    return DAEProc(window, message, wParam, lParam);
}
