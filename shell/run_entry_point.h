// What the entry point does with every host call, over a selector table.
#pragma once

#include <cstdint>

#include "shell/dispatch_selector.h"

void RunEntryPoint(const SelectorTable& table, int32_t selector, void* paramBlock, intptr_t* dataSlot,
                   int16_t* resultWord);
