/*
 * Keeps textures by index and samples images bilinearly with wrap-around. Reset builds the
 * entries; Get fetches and decodes an entry's own image on first need and remembers failure as
 * well as success. Replace lays a second image over that one without touching it, so dropping the
 * replacement brings the scene's image back.
 */
#include "runtime/texture_set.h"

#include <cmath>


namespace rt {
namespace {

// A leading slash or backslash, or a colon in second place as in "c:a.png", keeps the folder from
// being prefixed.
bool IsAbsolute(const std::u16string& path) {
    if (!path.empty() && (path[0] == u'/' || path[0] == u'\\')) return true;
    return path.size() >= 2 && path[1] == u':';
}

// The 8-bit path widened unit by unit.
std::u16string Widen(const std::string& text) {
    std::u16string wide;
    for (unsigned char c : text) wide.push_back(static_cast<char16_t>(c));
    return wide;
}

// Rounding down also wraps negatives: -0.25 gives -0.25 + 1 = 0.75.
double Wrap(double t) { return t - std::floor(t); }

}  // namespace

void TextureSet::Reset(const std::vector<std::string>& paths, const std::u16string& folder) {
    entries_.clear();
    for (const std::string& path : paths) {
        Entry entry;
        entry.name = Widen(path);
        entry.path = IsAbsolute(entry.name) ? entry.name : folder + entry.name;
        entries_.push_back(std::move(entry));
    }
}

const Image* TextureSet::Get(int32_t index, const Fetch& fetch, const Notice& notice) {
    if (index < 0 || index >= Count()) return nullptr;
    Entry& entry = entries_[index];
    if (entry.replaced) return &entry.replacement;
    if (!entry.tried) {
        // Marked before the outcome is known, so a failed fetch is not repeated and its notice
        // goes out at most once until Reset.
        entry.tried = true;
        std::vector<uint8_t> bytes;
        entry.decoded = fetch && fetch(entry.path, bytes) && DecodeImage(bytes.data(), bytes.size(), entry.image);
        if (!entry.decoded && notice) notice(u"texture not found: " + entry.path);
    }
    return entry.decoded ? &entry.image : nullptr;
}

bool TextureSet::Replace(int32_t index, const char16_t* path, const Fetch& fetch) {
    if (index < 0 || index >= Count()) return false;
    Entry& entry = entries_[index];
    // Cleared up front, so the scratch buffer is emptied even when the new image then fails to
    // load.
    entry.scratch.clear();
    if (path == nullptr) {
        entry.replaced = false;
        entry.replacement = Image{};
        return true;
    }
    std::vector<uint8_t> bytes;
    // Decoded into a local first, so a failure leaves the current image, replaced or not, in
    // place.
    Image image;
    if (!fetch || !fetch(path, bytes) || !DecodeImage(bytes.data(), bytes.size(), image)) return false;
    entry.replacement = std::move(image);
    entry.replaced = true;
    return true;
}

namespace {

// Bilinear with repeat of `Count` channels from `First` on, each in 0..1.
template <int First, int Count>
void Bilinear(const Image& image, double u, double v, double (&out)[Count]) {
    // Texel centres lie at halves: with width 4, u = 0 gives x = -0.5, so fx = -1 and tx = 0.5,
    // and columns 3 and 0 blend equally.
    double x = Wrap(u) * image.width - 0.5;
    // Rows are stored top first while v grows upwards, hence the flip.
    double y = (1.0 - Wrap(v)) * image.height - 0.5;
    double fx = std::floor(x), fy = std::floor(y);
    double tx = x - fx, ty = y - fy;
    double corners[4][2] = {{fx, fy}, {fx + 1, fy}, {fx, fy + 1}, {fx + 1, fy + 1}};
    double top[Count] = {}, bottom[Count] = {};
    for (int k = 0; k < 4; ++k) {
        int32_t ix = static_cast<int32_t>(corners[k][0]) % image.width;
        int32_t iy = static_cast<int32_t>(corners[k][1]) % image.height;
        // The remainder keeps the sign of its left side, so -1 must be moved to the last column.
        if (ix < 0) ix += image.width;
        if (iy < 0) iy += image.height;
        const uint8_t* p = &image.rgba[(static_cast<size_t>(iy) * image.width + ix) * 4 + First];
        double* row = k < 2 ? top : bottom;
        for (int c = 0; c < Count; ++c) row[c] += p[c] / 255.0 * (k % 2 ? tx : 1 - tx);
    }
    for (int c = 0; c < Count; ++c) out[c] = top[c] * (1 - ty) + bottom[c] * ty;
}

// NaN or infinite coordinates must stop here, as Bilinear casts values derived from them to
// integers.
bool Sampleable(const Image& image, double u, double v) {
    return image.width > 0 && image.height > 0 && std::isfinite(u) && std::isfinite(v);
}

}  // namespace

Vec3 SampleRepeat(const Image& image, double u, double v) {
    if (!Sampleable(image, u, v)) return kMissingTextureColor;
    double rgb[3];
    Bilinear<0, 3>(image, u, v, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

double SampleAlphaRepeat(const Image& image, double u, double v) {
    if (!Sampleable(image, u, v)) return 1.0;
    double alpha[1];
    Bilinear<3, 1>(image, u, v, alpha);
    return alpha[0];
}

}  // namespace rt
