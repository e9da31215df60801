// PNG bytes and files for the runtime tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pngs {

// 8-bit RGBA rows, top row first.
std::vector<uint8_t> Encode(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);

// Writes B, G, R, A rows (the runtime's pixel order) as a PNG file; false on failure.
bool WriteBgra(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& bgra);

// The whole file at the UTF-16 path; empty when it cannot be read.
std::vector<uint8_t> ReadFile(const std::u16string& path);

}  // namespace pngs
