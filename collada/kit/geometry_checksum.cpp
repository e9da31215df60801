/*
 * Folds a byte range into a CRC-32, one byte at a time, through a 256-entry table built on the
 * first call.
 */
#include "collada/kit/geometry_checksum.h"

#include <array>
#include <cstring>

namespace kit {

namespace {

std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

uint32_t Crc32(const void* data, size_t size) {
    static const std::array<uint32_t, 256> kTable = MakeTable();
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Starting from all ones lets leading zero bytes change the result.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = kTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// A null pointer gives 0, the same as the empty text.
uint32_t Crc32(const char* text) { return text ? Crc32(text, std::strlen(text)) : 0; }

}  // namespace kit
