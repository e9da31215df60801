#include "shell/run_entry_point.h"

#include <cstring>

#include "shell/about_box.h"
#include "shell/plugin_globals.h"
#include "shell/plugin_library.h"
#include "shell/result_codes.h"

namespace {

constexpr int16_t kAboutSelector = 0;

// The selectors that may open a dialog get the host's dialog support for the call.
bool UsesDialogSupport(int16_t selector) { return selector == 0 || selector == 2 || selector == 6; }

Handle NewGlobalBlock(FormatParamBlock* params) {
    if (params == nullptr || params->newHandle == nullptr) return nullptr;
    Handle handle = params->newHandle(static_cast<int32_t>(sizeof(PluginGlobals)));
    if (handle == nullptr || *handle == nullptr) return nullptr;
    std::memset(*handle, 0, sizeof(PluginGlobals));
    return handle;
}

}  // namespace

void RunEntryPoint(const SelectorTable& table, int32_t selectorWord, void* paramBlock, intptr_t* dataSlot,
                   int16_t* resultWord) {
    // Only the low 16 bits of the selector count, read as a signed value.
    const auto selector = static_cast<int16_t>(static_cast<uint16_t>(selectorWord & 0xFFFF));
    const auto* about = static_cast<const AboutRecord*>(paramBlock);
    auto* params = selector == kAboutSelector ? nullptr : static_cast<FormatParamBlock*>(paramBlock);
    const BasicSuite* basicSuite = selector == kAboutSelector ? (about != nullptr ? about->basicSuite : nullptr)
                                                              : (params != nullptr ? params->basicSuite : nullptr);

    // Each successful set-up is released once, in this call, also for a null suite.
    const bool dialogs = UsesDialogSupport(selector);
    if (dialogs && InitializePIExpressDialogs(basicSuite) != 0) {
        *resultWord = kResultDialogSupportFailed;
        return;
    }

    if (*dataSlot == 0) {
        if (selector == kAboutSelector) {
            // The result word stays as the host left it.
            ShowAboutBox(about);
            DeinitializePIExpressDialogs(basicSuite);
            return;
        }
        Handle globalBlock = NewGlobalBlock(params);
        if (globalBlock == nullptr) {
            *resultWord = kResultOutOfMemory;
            if (dialogs) DeinitializePIExpressDialogs(basicSuite);
            return;
        }
        *dataSlot = reinterpret_cast<intptr_t>(globalBlock);
    }

    auto globalBlock = reinterpret_cast<Handle>(*dataSlot);
    auto* globals = reinterpret_cast<PluginGlobals*>(*globalBlock);
    DispatchSelectorWith(table, selector, params, globals, resultWord);

    if (dialogs) DeinitializePIExpressDialogs(basicSuite);
}
