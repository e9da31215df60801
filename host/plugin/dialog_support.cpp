#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/fail_countdown.h"
#include "host/plugin/dialog_template.h"
#include "host/plugin/plugin_control.h"
#include "host/plugin/plugin_state.h"
#include "platform/platform.h"
#include "platform/resource_table.h"

namespace {

struct DialogState {
    host::FailCountdown initFailure;
    host::FailCountdown templateFailure;
    // Built templates by module and layout: the module never frees them.
    std::map<std::pair<void*, int32_t>, std::vector<uint32_t>> templates;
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

PLUGIN_API void* HOSTCALL PIDMWinExpressDialog(void* moduleInstance, int32_t layoutId) {
    plugin::Log("PIDMWinExpressDialog " + std::to_string(layoutId));
    DialogState& state = State();
    if (state.templateFailure.Fires() || layoutId < 0 || layoutId > 0xFFFF) return nullptr;
    const auto key = std::make_pair(moduleInstance, layoutId);
    auto cached = state.templates.find(key);
    if (cached != state.templates.end()) return cached->second.data();
    const unsigned char* data = nullptr;
    uint32_t size = 0;
    host::DialogLayout layout;
    if (!platform::FindModuleResource(moduleInstance, {nullptr, platform::kResourceTypeData},
                                      static_cast<uint16_t>(layoutId), &data, &size) ||
        !host::ReadDialogLayout(data, size, &layout)) {
        return nullptr;
    }
    return state.templates.emplace(key, plugin::BuildDialogTemplate(layout)).first->second.data();
}

PLUGIN_API void HOSTCALL CenterWindow(void* window, int32_t how) {
    char line[48];
    std::snprintf(line, sizeof line, "CenterWindow 0x%X", static_cast<unsigned>(how));
    plugin::Log(line);
    platform::CenterWindowOnOwner(window);
}

PLUGIN_API void HOSTCALL PluginFailDialogInitAt(int32_t n, int16_t code) { State().initFailure.Arm(n, code); }
PLUGIN_API void HOSTCALL PluginFailDialogTemplateAt(int32_t n) { State().templateFailure.Arm(n, 1); }
PLUGIN_API int32_t HOSTCALL PluginDialogInitCount() { return State().initCount; }
PLUGIN_API int32_t HOSTCALL PluginDialogDepth() { return State().depth; }

void plugin::ResetDialogs() { State() = DialogState{}; }
