/*
 * Hands every host call to RunEntryPoint together with the module's own selector table.
 */
#include "shell/entry_point.h"

#include "shell/run_entry_point.h"

MODULE_EXPORT void HOSTCALL ENTRYPOINT1(int32_t selector, void* paramBlock, intptr_t* dataSlot, int16_t* resultWord) {
    RunEntryPoint(kSelectorTable, selector, paramBlock, dataSlot, resultWord);
}
