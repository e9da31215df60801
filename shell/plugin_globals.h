// The module's global block: 64 bytes in a host handle that the host keeps in the data slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/format_param_block.h"

#pragma pack(push, 4)

struct PluginGlobals {
    // The parameter block of the current call.
    FormatParamBlock* params;
    // The current call's result.
    int16_t result;
    uint8_t reserved6[2];
    // The locked band buffer, or null.
    uint8_t* bandBuffer;
    BufferID bufferId;
    uint8_t showDialog;
    uint8_t reserved17;
    int16_t rowsPerChunk;
    int32_t fileSize;
    // The bytes the band buffer holds, so that a buffer too small for the rows asked of it is
    // never drawn into.
    int32_t bandBufferBytes;
    uint8_t reserved28[36];
};
static_assert(offsetof(PluginGlobals, params) == 0 && offsetof(PluginGlobals, result) == 4);
static_assert(offsetof(PluginGlobals, bandBuffer) == 8 && offsetof(PluginGlobals, bufferId) == 12);
static_assert(offsetof(PluginGlobals, showDialog) == 16 && offsetof(PluginGlobals, rowsPerChunk) == 18);
static_assert(offsetof(PluginGlobals, fileSize) == 20 && offsetof(PluginGlobals, bandBufferBytes) == 24);
static_assert(sizeof(PluginGlobals) == 64);

#pragma pack(pop)
