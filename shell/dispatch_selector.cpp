/*
 * Routes a host call by its selector, either to the 3D request dispatcher or to a handler from a
 * table. The globals carry the parameter block in and the result out, and that result is copied to
 * the host's result word at the end.
 */
#include "shell/dispatch_selector.h"

#include "shell/result_codes.h"
#include "shell/selector_handlers.h"
#include "shell/size_options.h"
#include "view3d/request_dispatcher.h"

// The position is the selector, so an entry must never be removed or moved.
const SelectorTable kSelectorTable = {
    nullptr,           // 0 about: handled by the entry point
    ClearMaxData,      // 1 read prepare
    ReadStart,         // 2 read start
    ReadContinue,      // 3 read continue
    ReadFinish,        // 4 read finish
    ClearMaxData,      // 5 options prepare
    AskImageSize,      // 6 options start
    nullptr,           // 7
    nullptr,           // 8
    EstimatePrepare,   // 9
    EstimateStart,     // 10
    nullptr,           // 11
    EstimateFinish,    // 12
    WritePrepare,      // 13
    WriteStart,        // 14 write start
    nullptr,           // 15
    nullptr,           // 16
    nullptr,           // 17 goes to the 3D requests
    AnswerFileProperty,  // 18
    nullptr,           // 19
};

namespace {

// What this rejects is 0 to 19 without 17, which keeps the table index below within its 20
// entries.
bool IsRequestSelector(int16_t selector) { return selector < 0 || selector == 17 || selector >= 20; }

}  // namespace

void DispatchSelectorWith(const SelectorTable& table, int16_t selector, FormatParamBlock* params,
                          PluginGlobals* globals, int16_t* resultWord) {
    // Set before dispatch, so handlers find this call's block and no result from an earlier call.
    if (globals != nullptr) {
        globals->params = params;
        globals->result = kResultOk;
    }
    try {
        if (IsRequestSelector(selector)) {
            void* block = params != nullptr ? HostRequestBlock(params->requestBlock) : nullptr;
            DispatchRequest3D(selector, static_cast<Render3DRequest*>(block));
        } else if (globals != nullptr && params != nullptr) {
            const SelectorHandler handler = table[static_cast<size_t>(selector)];
            if (handler != nullptr) handler(globals);
        }
    } catch (...) {
        // No exception may cross into the host; this replaces any result the handler had already
        // set.
        if (globals != nullptr) globals->result = kResultException;
    }
    *resultWord = globals != nullptr ? globals->result : kResultOk;
}

void DispatchSelector(int16_t selector, FormatParamBlock* params, PluginGlobals* globals, int16_t* resultWord) {
    DispatchSelectorWith(kSelectorTable, selector, params, globals, resultWord);
}
