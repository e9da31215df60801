#include "shell/about_box.h"

#include "platform/platform.h"
#include "shell/plugin_library.h"

void ShowAboutBox(const AboutRecord* about) {
    if (about == nullptr) return;
    // No template, no dialog; running one arrives with the dialogs themselves.
    void* dialogTemplate = PIDMWinExpressDialog(platform::ModuleInstance(), kAboutLayoutId);
    if (dialogTemplate == nullptr) return;
}
