// The kit's checksum of an 8-bit text: CRC-32 as zlib and PNG compute it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kit {

// Over the bytes before the first NUL; the empty text gives 0.
uint32_t Crc32(const char* text);
uint32_t Crc32(const void* data, size_t size);

}  // namespace kit
