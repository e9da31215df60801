// Rendering one band of the layer into the host's buffer (101).
#include <cstdint>

#include "view3d/request_handlers.h"
#include "view3d/request_registry.h"
#include "view3d/runtime_wrapper.h"

namespace {

constexpr int64_t kBytesPerPixel = 4;

// The band lies inside the full image and each of its rows fits the row bytes: the runtime and
// the no-scene fill write that much of the host's buffer and no more.
bool BandFits(int32_t fullWidth, int32_t fullHeight, int32_t top, int32_t left, int32_t bottom, int32_t right,
              int32_t rowBytes) {
    if (fullWidth <= 0 || fullHeight <= 0) return false;
    if (left < 0 || top < 0 || right <= left || bottom <= top || right > fullWidth || bottom > fullHeight) return false;
    return static_cast<int64_t>(rowBytes) >= kBytesPerPixel * (static_cast<int64_t>(right) - left);
}

}  // namespace

void RenderBandRequest(Render3DRequest* block) {
    if (block == nullptr) return;
    RuntimeWrapper* wrapper = BlockWrapper(block);
    const PixelBufferRecord& target = block->renderTarget;
    if (target.pixels == nullptr || wrapper == nullptr || target.rowBytes == 0 || target.width == 0 ||
        target.height == 0)
        return;
    int32_t fullWidth = target.width, fullHeight = target.height;
    int32_t top = target.top, left = target.left, bottom = target.bottom, right = target.right;
    if (block->halfResolution != 0) {
        fullWidth /= 2;
        fullHeight /= 2;
        top /= 2;
        left /= 2;
        bottom /= 2;
        right /= 2;
    }
    if (!BandFits(fullWidth, fullHeight, top, left, bottom, right, target.rowBytes)) return;
    wrapper->RenderBand(&block->time, target.pixels, bottom - top, right - left, target.rowBytes, top, left, bottom,
                        right, fullWidth, fullHeight, block->hardwareRendering != 0);
}
