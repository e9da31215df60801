// Texture images of a model, decoded on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/math3d.h"

namespace rt {

struct Image {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// PNG, JPEG, TGA or BMP bytes to 8-bit RGBA; false for anything else.
bool DecodeImage(const uint8_t* bytes, size_t size, Image& image);

// Bilinear sample with repeat at (u, v), v = 0 at the bottom of the image; red, green, blue in 0..1.
Vec3 SampleRepeat(const Image& image, double u, double v);

// The same sample's alpha in 0..1; 1 for an image that cannot be sampled.
double SampleAlphaRepeat(const Image& image, double u, double v);

// The colour that stands in for an image that could not be had.
const Vec3 kMissingTextureColor{0.5, 0.5, 0.5};

class TextureSet {
public:
    // The bytes of the file at `path`; false when it cannot be had.
    using Fetch = std::function<bool(const std::u16string& path, std::vector<uint8_t>& bytes)>;
    using Notice = std::function<void(const std::u16string& message)>;

    // `folder` (with its separator, or empty) resolves the relative paths among `paths`.
    void Reset(const std::vector<std::string>& paths, const std::u16string& folder);
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // The path as the scene names it, and as it is opened.
    const std::u16string& Name(int32_t index) const { return entries_[index].name; }
    const std::u16string& Path(int32_t index) const { return entries_[index].path; }

    // The current image: the replacement when there is one, else the scene's, decoded on first
    // use (each path is fetched once). Null when it is missing.
    const Image* Get(int32_t index, const Fetch& fetch, const Notice& notice);

    // Replaces the image with the one at `path`; false, with the image unchanged, when that cannot
    // be read. A null path restores the scene's image.
    bool Replace(int32_t index, const char16_t* path, const Fetch& fetch);

    // A buffer of the texture's own that stays until its next use, a replacement or a reset.
    std::vector<uint8_t>& Scratch(int32_t index) { return entries_[index].scratch; }

private:
    struct Entry {
        std::u16string name;
        std::u16string path;
        bool tried = false;
        bool decoded = false;
        Image image;
        bool replaced = false;
        Image replacement;
        std::vector<uint8_t> scratch;
    };
    std::vector<Entry> entries_;
};

}  // namespace rt
