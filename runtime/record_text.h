// Text fields of the scene records, read only within their width.
#pragma once

#include <cstring>
#include <string>

namespace rt {

template <size_t N>
std::string BoundedString(const char (&field)[N]) {
    const void* end = std::memchr(field, 0, N);
    size_t length = end != nullptr ? static_cast<const char*>(end) - field : N;
    return std::string(field, length);
}

}  // namespace rt
