// NUL-terminated UTF-16 strings. Every writer takes its destination's capacity in units (bytes
// for WideToNarrow) and reports a string that does not fit instead of writing past the end; the
// destination is then left as it was.
#pragma once

#include <cstdint>

#include "host_interface/host_services.h"

// Paths live in buffers of this many UTF-16 units.
constexpr int32_t kPathUnits = 2048;

// Units before the first 0; 0 for null.
int32_t WideLength(const char16_t* text);

// Copies `source` with its terminator. Answers its length, 0 when either pointer is null,
// -1 when it does not fit.
int32_t WideCopy(char16_t* destination, int32_t capacity, const char16_t* source);

// Appends `source` at the destination's terminator. False only when the result does not fit
// (or the destination holds no terminator within its capacity); nothing happens for null.
bool WideAppend(char16_t* destination, int32_t capacity, const char16_t* source);

// Keeps the low byte of each unit, then a NUL. False only when it does not fit.
bool WideToNarrow(char* destination, int32_t capacity, const char16_t* source);

// Copies the string the handle holds (empty when it holds none). False only when it does not fit;
// nothing happens when either is null.
bool CopyPathFromHandle(Handle handle, char16_t* destination, int32_t capacity);
