// Hands text out through a caller's buffer, cut to fit with its NUL; answers the full length.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace platform {

inline int32_t CopyOut(const std::string& text, char* buffer, int32_t capacity) {
    if (buffer != nullptr && capacity > 0) {
        const size_t kept = std::min(text.size(), static_cast<size_t>(capacity - 1));
        std::memcpy(buffer, text.data(), kept);
        buffer[kept] = '\0';
    }
    return static_cast<int32_t>(text.size());
}

}  // namespace platform
