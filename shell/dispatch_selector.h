// The selector dispatcher: runs a selector's handler inside a catch-all, or hands request
// selectors (17, 20 and up, negative) to the 3D request dispatcher.
#pragma once

#include <array>
#include <cstdint>

#include "shell/plugin_globals.h"

using SelectorHandler = void (*)(PluginGlobals* globals);
// Handlers of selectors 0 to 19 by selector; null where a selector does nothing.
using SelectorTable = std::array<SelectorHandler, 20>;

extern const SelectorTable kSelectorTable;

// `globals` may be null (a data slot whose handle holds no block): then only request selectors
// run, and the result word is 0.
void DispatchSelector(int16_t selector, FormatParamBlock* params, PluginGlobals* globals, int16_t* resultWord);
// The same over another table.
void DispatchSelectorWith(const SelectorTable& table, int16_t selector, FormatParamBlock* params,
                          PluginGlobals* globals, int16_t* resultWord);
