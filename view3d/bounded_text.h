// UTF-16 text that may come without a terminator: every scan stops at a limit.
#pragma once

#include <cstdint>

// Units before the terminator, or -1 when there are `limit` or more.
inline int32_t BoundedLength(const char16_t* text, int32_t limit) {
    for (int32_t units = 0; units < limit; ++units) {
        if (text[units] == 0) return units;
    }
    return -1;
}

// Appends `suffix` at the destination's terminator; false, with nothing written, when the result
// and its terminator do not fit `capacity` units.
inline bool AppendBounded(char16_t* destination, int32_t capacity, const char16_t* suffix) {
    const int32_t end = BoundedLength(destination, capacity);
    if (end < 0) return false;
    const int32_t extra = BoundedLength(suffix, capacity - end);
    if (extra < 0) return false;
    for (int32_t i = 0; i <= extra; ++i) destination[end + i] = suffix[i];
    return true;
}
