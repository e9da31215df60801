/*
 * Turns an in-memory PNG, JPEG, TGA or BMP into tightly packed 8-bit RGBA, four bytes a pixel,
 * through a copy of stb_image private to this translation unit.
 */
#include "runtime/texture_set.h"

#include <limits>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace rt {

bool DecodeImage(const uint8_t* bytes, size_t size, Image& image) {
    // stb_image takes the length as an int, so a longer buffer is refused before the cast.
    if (bytes == nullptr || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (pixels == nullptr) return false;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace rt
