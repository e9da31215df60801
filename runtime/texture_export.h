// Texture images handed out of the runtime: resampled pixels and PNG files.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/texture_set.h"

namespace rt {

// `image` (the neutral colour when null) resampled to width x height, 4 bytes B, G, R, A per
// pixel, rows of exactly width x 4 bytes, top row first.
void ResampleBgra(const Image* image, int32_t width, int32_t height, std::vector<uint8_t>& pixels);

// Writes `image` (an 8 x 8 square of the neutral colour when null) as an 8-bit RGBA PNG file at
// the UTF-16 `path`; false when the file cannot be written whole.
bool WritePngFile(const Image* image, const char16_t* path);

}  // namespace rt
