/*
 * Encodes the image in memory first and opens the file only afterwards, so an image that cannot be
 * encoded leaves an existing file untouched.
 */
#include "host/png_file.h"

#include <cstdio>
#include <vector>

#include "platform/platform.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace host {

namespace {

// Adds at the end, so the PNG comes out whole even when the encoder delivers it in several pieces.
void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

}  // namespace

bool WritePng(const HostImage& image, const std::u16string& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    std::vector<uint8_t> png;
    if (stbi_write_png_to_func(Append, &png, image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0)
        return false;
    std::FILE* file = platform::OpenFile(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose runs first so that the file is closed after a short write too, and a failed final
    // flush counts as failure.
    return std::fclose(file) == 0 && written;
}

}  // namespace host
