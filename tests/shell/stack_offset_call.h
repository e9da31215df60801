// Calls through a stack that is deliberately not 16-byte aligned, as a host built for a 4-byte
// aligned stack may call the module.
#pragma once

#include <cstdint>

#include "shell/entry_point.h"

// Calls `entry` with the four arguments; at the call the stack pointer lies `offset` bytes below
// a 16-byte boundary (0 is the aligned call the compilers assume).
extern "C" void HOSTCALL CallWithStackOffset(EntryPointProc entry, int32_t selector, void* paramBlock,
                                             intptr_t* dataSlot, int16_t* result, int32_t offset);
