// Renders a model with the rasterizer, whole or band by band, into B, G, R, A bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/rasterizer.h"
#include "runtime/view_setup.h"

namespace renders {

const double kPi = 3.14159265358979323846;

struct Picture {
    // The bytes are packed with no padding between rows, so a pixel starts at (y * width + x) * 4.
    // In a picture 192 wide, (2, 1) starts at byte 776. Neither coordinate is checked against the
    // size.
    int32_t width = 0, height = 0;
    std::vector<uint8_t> bytes;
    const uint8_t* At(int32_t x, int32_t y) const { return &bytes[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Settings for a `size` x `size` image seen from (0, 0, 3) towards the origin, 45 degrees.
inline rt::RenderSettings FrontView(int32_t size) {
    rt::RenderSettings settings;
    settings.view.cameraToWorld = rt::LookAt({0, 0, 3}, {0, 0, 0}, 0);
    settings.view.fovRadians = kPi / 4;
    settings.viewport = {size, size, 0, 0, size, size};
    return settings;
}

// Takes the settings by value because the loop rewrites the viewport for each band. Zero or
// negative `bandRows` gives a single band of full height.
inline Picture Render(const rt::Model& model, rt::RenderSettings settings, int32_t bandRows = 0,
                      const rt::TextureLookup& textures = {}) {
    Picture picture;
    picture.width = settings.viewport.fullWidth;
    picture.height = settings.viewport.fullHeight;
    // Bytes the rasterizer leaves unwritten keep this value.
    picture.bytes.assign(static_cast<size_t>(picture.width) * picture.height * 4, 0xCD);
    if (bandRows <= 0) bandRows = picture.height;
    // Built once, before the viewport is narrowed, so that all bands draw from the same frame.
    rt::FrameGeometry frame = rt::BuildFrame(model, settings, rt::ComputeBounds(model, settings.modelMatrix));
    for (int32_t top = 0; top < picture.height; top += bandRows) {
        // The last band may be shorter: 100 rows in bands of 64 give 64, then 36.
        int32_t rows = std::min(bandRows, picture.height - top);
        settings.viewport.x = 0;
        settings.viewport.y = top;
        settings.viewport.width = picture.width;
        settings.viewport.height = rows;
        rt::TargetImage target{picture.width, rows, picture.width * 4, &picture.bytes[static_cast<size_t>(top) * picture.width * 4]};
        rt::RenderRegion(frame, model, settings, textures, target);
    }
    return picture;
}

}  // namespace renders
