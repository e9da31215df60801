#include "host_interface/wide_string.h"

#include <cstring>

int32_t WideLength(const char16_t* text) {
    if (text == nullptr) return 0;
    int32_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

int32_t WideCopy(char16_t* destination, int32_t capacity, const char16_t* source) {
    if (destination == nullptr || source == nullptr) return 0;
    const int32_t length = WideLength(source);
    if (length >= capacity) return -1;
    std::memcpy(destination, source, (static_cast<size_t>(length) + 1) * sizeof(char16_t));
    return length;
}

bool WideAppend(char16_t* destination, int32_t capacity, const char16_t* source) {
    if (destination == nullptr || source == nullptr) return true;
    int32_t end = 0;
    while (end < capacity && destination[end] != 0) ++end;
    if (end >= capacity) return false;
    return WideCopy(destination + end, capacity - end, source) >= 0;
}

bool WideToNarrow(char* destination, int32_t capacity, const char16_t* source) {
    if (destination == nullptr || source == nullptr) return true;
    const int32_t length = WideLength(source);
    if (length >= capacity) return false;
    for (int32_t i = 0; i < length; ++i) destination[i] = static_cast<char>(source[i] & 0xFF);
    destination[length] = '\0';
    return true;
}

bool CopyPathFromHandle(Handle handle, char16_t* destination, int32_t capacity) {
    if (handle == nullptr || destination == nullptr) return true;
    const auto* text = reinterpret_cast<const char16_t*>(*handle);
    if (text == nullptr) {
        if (capacity < 1) return false;
        destination[0] = 0;
        return true;
    }
    return WideCopy(destination, capacity, text) >= 0;
}
