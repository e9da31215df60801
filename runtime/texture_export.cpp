/*
 * Turns an image into BGRA pixels of a requested size or into a PNG file. Both ways put a small
 * neutral grey image in place of a null or empty one, so the later steps have pixels to work on.
 * The PNG is encoded in memory first, so a failed encoding creates no file.
 */
#include "runtime/texture_export.h"

#include <cstdio>

#include "platform/platform.h"

#define STBIW_WINDOWS_UTF8 0
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace rt {
namespace {

Image Neutral(int32_t size) {
    Image image;
    image.width = image.height = size;
    // 0.5 * 255 + 0.5 is 128, used for all three colour channels.
    uint8_t grey = static_cast<uint8_t>(kMissingTextureColor.x * 255 + 0.5);
    for (int32_t i = 0; i < size * size; ++i) image.rgba.insert(image.rgba.end(), {grey, grey, grey, 255});
    return image;
}

// The encoder's output callback: it appends, so output arriving in several pieces stays in order.
void AppendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

}  // namespace

void ResampleBgra(const Image* image, int32_t width, int32_t height, std::vector<uint8_t>& pixels) {
    Image neutral;
    if (image == nullptr || image->width <= 0 || image->height <= 0) {
        neutral = Neutral(1);
        image = &neutral;
    }
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int32_t y = 0; y < height; ++y) {
        // Picks the source row under the target row's centre: from 4 rows to 2, y = 0 gives 1 * 4
        // / 4 = 1 and y = 1 gives 3 * 4 / 4 = 3. As 2y + 1 < 2 * height, the result stays inside
        // the source.
        int32_t sy = static_cast<int32_t>((int64_t{y} * 2 + 1) * image->height / (int64_t{height} * 2));
        for (int32_t x = 0; x < width; ++x) {
            int32_t sx = static_cast<int32_t>((int64_t{x} * 2 + 1) * image->width / (int64_t{width} * 2));
            const uint8_t* from = &image->rgba[(static_cast<size_t>(sy) * image->width + sx) * 4];
            uint8_t* to = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
}

bool WritePngFile(const Image* image, const char16_t* path) {
    if (path == nullptr) return false;
    Image neutral;
    if (image == nullptr || image->width <= 0 || image->height <= 0) {
        neutral = Neutral(8);
        image = &neutral;
    }
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(AppendBytes, &png, image->width, image->height, 4, image->rgba.data(),
                                image->width * 4))
        return false;
    std::FILE* file = platform::OpenFile(path, "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The file is closed even after a short write, and a failed close counts too, since buffered
    // bytes may only reach the disk there.
    return std::fclose(file) == 0 && written;
}

}  // namespace rt
