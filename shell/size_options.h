// The image size an opened scene gets: kept for the module by the host in a small record,
// read from and written to the recorded scripting parameters, or asked of the user.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/plugin_globals.h"

#pragma pack(push, 4)

struct SizeOptions {
    // 1 once the size dialog was confirmed or the default taken without one.
    uint8_t valid;
    uint8_t reserved1[3];
    int32_t width;
    int32_t height;
};
static_assert(offsetof(SizeOptions, valid) == 0 && offsetof(SizeOptions, width) == 4);
static_assert(offsetof(SizeOptions, height) == 8 && sizeof(SizeOptions) == 12);

#pragma pack(pop)

constexpr FourCC kWidthKey = MakeFourCC("Wdth");
constexpr FourCC kHeightKey = MakeFourCC("Hght");

// The sizes an image may have each way, whoever proposes them.
constexpr int32_t kMinImageSide = 1;
constexpr int32_t kMaxImageSide = 30000;
constexpr int32_t kDefaultImageSide = 1024;

inline bool IsImageSide(int32_t pixels) { return pixels >= kMinImageSide && pixels <= kMaxImageSide; }

// The record in the host's handle, or null.
SizeOptions* SizeOptionsOf(const PluginGlobals* globals);

// Makes the record when the host holds none; answers the call's result (-108 without a handle).
int16_t EnsureSizeOptions(PluginGlobals* globals);

// Selector 6, and read start when the size is not known: the recorded size, else 1024 x 1024,
// confirmed in the size dialog unless playing silently.
void AskImageSize(PluginGlobals* globals);

// Reader and writer callbacks of the support library's parameter utilities; the context is the
// global block.
uint8_t HOSTCALL ReadSizeParameter(void* context, ScriptingParams* params, ReadToken* token, int16_t* error);
uint8_t HOSTCALL WriteSizeParameters(void* context, ScriptingParams* params, WriteToken* token, int16_t* error);

// The size dialog; true when the user confirmed with OK.
bool RunSizeDialog(PluginGlobals* globals);
