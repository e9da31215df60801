#include <cstdio>
#include <string>

#include "host/fail_countdown.h"
#include "host/plugin/plugin_control.h"
#include "host/plugin/plugin_state.h"
#include "platform/platform.h"

namespace {

struct DialogState {
    host::FailCountdown initFailure;
    int32_t initCount = 0;
    int32_t depth = 0;
};

DialogState& State() {
    static DialogState state;
    return state;
}

}  // namespace

PLUGIN_API int16_t HOSTCALL InitializePIExpressDialogs(const BasicSuite*) {
    DialogState& state = State();
    ++state.initCount;
    const int16_t error = state.initFailure.Next();
    plugin::Log(error != 0 ? "InitializePIExpressDialogs failed" : "InitializePIExpressDialogs");
    if (error == 0) ++state.depth;
    return error;
}

PLUGIN_API void HOSTCALL DeinitializePIExpressDialogs(const BasicSuite*) {
    plugin::Log("DeinitializePIExpressDialogs");
    --State().depth;
}

PLUGIN_API void* HOSTCALL PIDMWinExpressDialog(void*, int32_t layoutId) {
    // Templates come with the dialog layouts; until then there is none to give.
    plugin::Log("PIDMWinExpressDialog " + std::to_string(layoutId));
    return nullptr;
}

PLUGIN_API void HOSTCALL CenterWindow(void* window, int32_t how) {
    char line[48];
    std::snprintf(line, sizeof line, "CenterWindow 0x%X", static_cast<unsigned>(how));
    plugin::Log(line);
    platform::CenterWindowOnOwner(window);
}

PLUGIN_API void HOSTCALL PluginFailDialogInitAt(int32_t n, int16_t code) { State().initFailure.Arm(n, code); }
PLUGIN_API int32_t HOSTCALL PluginDialogInitCount() { return State().initCount; }
PLUGIN_API int32_t HOSTCALL PluginDialogDepth() { return State().depth; }

void plugin::ResetDialogs() { State() = DialogState{}; }
