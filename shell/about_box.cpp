/*
 * Shows a modal box from a dialog template and returns once it is closed. ShowAboutBox finds the
 * template and the owner window; the dialog procedure makes the shared background brush at the
 * start, ends the dialog on a command or left click, and deletes the brush on destruction.
 */
#include "shell/about_box.h"

#include "shell/dialog_paint.h"
#include "shell/plugin_library.h"
#include "shell/size_dialog.h"

namespace {

intptr_t DIALOGCALL AboutDialogProc(platform::Window window, uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
        case platform::kMessageInitDialog:
            UpdateDialogBrush(false);
            CenterWindow(window, kCenterOverOwner);
            return 1;
        case platform::kMessageCommand:
        case platform::kMessageLeftButtonDown:
            platform::EndDialog(window, 0);
            return 1;
        case platform::kMessageDestroy:
            UpdateDialogBrush(true);
            return 0;
        default: {
            intptr_t answer = 0;
            AnswerPaintMessage(window, message, wParam, &answer);
            return answer;
        }
    }
}

}  // namespace

void ShowAboutBox(const AboutRecord* about) {
    if (about == nullptr) return;
    void* instance = platform::ModuleInstance();
    void* dialogTemplate = PIDMWinExpressDialog(instance, kAboutLayoutId);
    if (dialogTemplate == nullptr) return;
    // platformData points to the window handle rather than being it, hence the extra read; without
    // it the box has no owner.
    platform::Window owner = about->platformData != nullptr ? *static_cast<platform::Window*>(about->platformData)
                                                             : nullptr;
    platform::RunModalDialog(instance, dialogTemplate, owner, AboutDialogProc);
}
