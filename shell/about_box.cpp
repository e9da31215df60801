#include "shell/about_box.h"

#include "platform/platform.h"
#include "shell/plugin_library.h"

void ShowAboutBox(const AboutRecord* about) {
    if (about == nullptr) return;
    // Without a template there is no box; running one comes with the dialogs themselves.
    PIDMWinExpressDialog(platform::ModuleInstance(), kAboutLayoutId);
}
