// The module's one entry point for every host call.
#pragma once

#include <cstdint>

#include "host_interface/host_services.h"

MODULE_EXPORT void HOSTCALL ENTRYPOINT1(int32_t selector, void* paramBlock, intptr_t* dataSlot, int16_t* result);

using EntryPointProc = void(HOSTCALL*)(int32_t selector, void* paramBlock, intptr_t* dataSlot, int16_t* result);
