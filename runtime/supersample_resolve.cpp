/*
 * Draws a frame at a whole multiple of its size and averages the samples down to the target, strip
 * by strip. SampleFactor settles the factor, Supersampled scales the settings by it, and
 * RenderSupersampled expects those settings with the same factor. One sample buffer serves the
 * strips in turn: each is drawn, then resolved into its own target rows.
 */
#include "runtime/supersample_resolve.h"

#include <algorithm>
#include <limits>

namespace rt {
namespace {

const size_t kStripBytes = 4u << 20;

// Each byte of a target pixel is the rounded mean of the same byte of its factor x factor samples.
void Resolve(const std::vector<uint8_t>& samples, int32_t columns, int32_t rows, int32_t factor,
             const TargetImage& target, int32_t firstRow) {
    size_t sampleRow = static_cast<size_t>(columns) * factor * 4;
    uint32_t count = static_cast<uint32_t>(factor * factor);
    for (int32_t y = 0; y < rows; ++y) {
        uint8_t* out = target.pixels + static_cast<size_t>(firstRow + y) * target.rowBytes;
        for (int32_t x = 0; x < columns; ++x)
            for (int32_t c = 0; c < 4; ++c) {
                uint32_t sum = 0;
                for (int32_t sy = 0; sy < factor; ++sy) {
                    const uint8_t* in = &samples[(static_cast<size_t>(y) * factor + sy) * sampleRow];
                    for (int32_t sx = 0; sx < factor; ++sx) sum += in[(static_cast<size_t>(x) * factor + sx) * 4 + c];
                }
                // Adding half the count rounds to nearest: with factor 2, a sum of 10 gives (10 +
                // 2) / 4 = 3, where plain division gives 2.
                out[static_cast<size_t>(x) * 4 + c] = static_cast<uint8_t>((sum + count / 2) / count);
            }
    }
}

}  // namespace

int32_t SampleFactor(const Viewport& viewport, int32_t wanted) {
    if (wanted <= 1) return 1;
    // Dividing the maximum keeps the test itself from overflowing: with 2 wanted the limit is
    // 1073741823, and a larger size or far edge falls back to 1.
    const int32_t limit = std::numeric_limits<int32_t>::max() / wanted;
    for (int32_t v : {viewport.fullWidth, viewport.fullHeight, viewport.x, viewport.y, viewport.width,
                      viewport.height})
        if (v > limit) return 1;
    if (int64_t{viewport.x} + viewport.width > limit || int64_t{viewport.y} + viewport.height > limit) return 1;
    return wanted;
}

RenderSettings Supersampled(const RenderSettings& settings, int32_t factor) {
    RenderSettings scaled = settings;
    if (factor <= 1) return scaled;
    Viewport& vp = scaled.viewport;
    vp = {vp.fullWidth * factor, vp.fullHeight * factor, vp.x * factor, vp.y * factor, vp.width * factor,
          vp.height * factor};
    scaled.lineWidth = settings.lineWidth * factor;
    return scaled;
}

void RenderSupersampled(const FrameGeometry& frame, const Model& model, const RenderSettings& scaled,
                        const TextureLookup& textures, const TargetImage& target, int32_t factor) {
    if (factor <= 1) {
        RenderRegion(frame, model, scaled, textures, target);
        return;
    }
    const Viewport& vp = scaled.viewport;
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0 || vp.width <= 0 || vp.height <= 0)
        return;
    int32_t columns = std::min(vp.width / factor, target.width), rows = std::min(vp.height / factor, target.height);
    // The row length is divided rather than the columns multiplied, so the check cannot overflow.
    if (columns <= 0 || rows <= 0 || target.rowBytes < 0 || target.rowBytes / 4 < columns) return;
    size_t rowSamples = static_cast<size_t>(columns) * factor * factor * 4;
    // At 1000 columns and factor 2 a target row needs 16000 bytes of samples, so a strip holds 262
    // rows; a row beyond the budget still gets a strip of one.
    int32_t strip = static_cast<int32_t>(std::clamp<size_t>(kStripBytes / rowSamples, 1, rows));
    std::vector<uint8_t> samples;
    for (int32_t top = 0; top < rows; top += strip) {
        int32_t n = std::min(strip, rows - top);
        // Zeroed anew, so nothing of the previous strip shows through; the last strip may be
        // shorter.
        samples.assign(rowSamples * n, 0);
        RenderSettings part = scaled;
        // The full size and x stay as they are, so each strip is a window onto the same larger
        // image.
        part.viewport.y = vp.y + top * factor;
        part.viewport.width = columns * factor;
        part.viewport.height = n * factor;
        TargetImage sampleImage{columns * factor, n * factor, columns * factor * 4, samples.data()};
        RenderRegion(frame, model, part, textures, sampleImage);
        Resolve(samples, columns, n, factor, target, top);
    }
}

}  // namespace rt
