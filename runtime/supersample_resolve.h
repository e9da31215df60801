// Supersampling: the frame drawn at a whole multiple of the image's size, each pixel then the
// rounded mean of its block of samples. A sample depends on its own place in the larger image
// only, so a pixel still never depends on the band that draws it.
#pragma once

#include "runtime/rasterizer.h"

namespace rt {

// Samples per pixel along each axis for the "hardware" renderer.
const int32_t kHardwareSamples = 2;

// `wanted`, or 1 when the image at that multiple would not fit the 32-bit sizes.
int32_t SampleFactor(const Viewport& viewport, int32_t wanted);

// The settings for drawing at `factor` times the size: the full image, the viewport and every
// size given in pixels.
RenderSettings Supersampled(const RenderSettings& settings, int32_t factor);

// Draws `scaled.viewport` (of the settings `Supersampled` gave) of a frame built with those
// settings, and resolves it into `target` at the image's own size, as many rows at a time as a
// few megabytes of samples hold. With a factor of 1 this is `RenderRegion`.
void RenderSupersampled(const FrameGeometry& frame, const Model& model, const RenderSettings& scaled,
                        const TextureLookup& textures, const TargetImage& target, int32_t factor);

}  // namespace rt
