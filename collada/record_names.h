// Record names are 8-bit and hold at most 79 characters and their NUL.
#pragma once

#include <cstddef>
#include <string>

template <size_t Size>
void CopyRecordName(char (&field)[Size], const std::string& name) {
    size_t length = name.size() < Size - 1 ? name.size() : Size - 1;
    name.copy(field, length);
    field[length] = '\0';
}

// The bytes of a record's name field up to its NUL (or its end).
template <size_t Size>
std::string RecordName(const char (&field)[Size]) {
    size_t length = 0;
    while (length < Size && field[length] != '\0') ++length;
    return std::string(field, length);
}
