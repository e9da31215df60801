// The host's scripting parameters record and the procedures that read and write the recorded
// parameters through a token.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host_interface/host_services.h"

using ReadToken = void*;
using WriteToken = void*;

// Play modes.
enum : int16_t { kPlayShowDialog = 1, kPlaySilent = 2 };

#pragma pack(push, 4)

struct ReaderProcs {
    int32_t reserved0;
    // Opens a token over the recorded parameters; null when there are none.
    ReadToken(HOSTCALL* open)(Handle descriptor);
    int16_t(HOSTCALL* close)(ReadToken token);
    // Non-zero while a key is delivered; `type` and `flags` may be null.
    uint8_t(HOSTCALL* getKey)(ReadToken token, uint32_t* key, void* type, void* flags);
    int16_t(HOSTCALL* getInteger)(ReadToken token, int32_t* value);
};
static_assert(offsetof(ReaderProcs, open) == 4 && offsetof(ReaderProcs, close) == 8);
static_assert(offsetof(ReaderProcs, getKey) == 12 && offsetof(ReaderProcs, getInteger) == 16);
static_assert(sizeof(ReaderProcs) == 20);

struct WriterProcs {
    int32_t reserved0;
    WriteToken(HOSTCALL* open)();
    // Ends the token and hands out the recorded parameters as a new handle.
    int16_t(HOSTCALL* close)(WriteToken token, Handle* descriptor);
    int16_t(HOSTCALL* putInteger)(WriteToken token, uint32_t key, int32_t value);
};
static_assert(offsetof(WriterProcs, open) == 4 && offsetof(WriterProcs, close) == 8);
static_assert(offsetof(WriterProcs, putInteger) == 12);
static_assert(sizeof(WriterProcs) == 16);

struct ScriptingParams {
    uint8_t reserved0[2];
    int16_t playMode;
    int16_t recordMode;
    uint8_t reserved6[2];
    // The recorded parameters; for a save, the scene to write.
    Handle descriptor;
    WriterProcs* writer;
    ReaderProcs* reader;
};
static_assert(offsetof(ScriptingParams, playMode) == 2 && offsetof(ScriptingParams, recordMode) == 4);
static_assert(offsetof(ScriptingParams, descriptor) == 8 && offsetof(ScriptingParams, writer) == 12);
static_assert(offsetof(ScriptingParams, reader) == 16 && sizeof(ScriptingParams) == 20);

#pragma pack(pop)
