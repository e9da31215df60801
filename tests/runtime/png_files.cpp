/*
 * Encodes pixel rows as PNG in memory, writes them to disk after a channel swap, and reads whole
 * files back. The stb implementation is compiled here, so no other linked source may define its
 * macro.
 */
#include "tests/runtime/png_files.h"

#include <cstdio>

#include "platform/platform.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace pngs {
namespace {

// The encoder's write callback; appending keeps the output right however many pieces arrive.
void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

}  // namespace

std::vector<uint8_t> Encode(int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> bytes;
    stbi_write_png_to_func(Append, &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}

bool WriteBgra(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& bgra) {
    std::vector<uint8_t> rgba = bgra;
    // Blue and red trade places: (10, 20, 30, 255) becomes (30, 20, 10, 255).
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    std::vector<uint8_t> png = Encode(width, height, rgba);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing comes first so that a short write still releases the file; it also flushes, so its
    // failure counts.
    return std::fclose(file) == 0 && written;
}

std::vector<uint8_t> ReadFile(const std::u16string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* file = platform::OpenFile(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    return bytes;
}

}  // namespace pngs
