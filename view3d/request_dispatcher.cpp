/*
 * Maps a request number to its handler through a table and turns exceptions into a failure code. A
 * handler returns nothing, so an answer of 0 means only that it ran without throwing.
 */
#include "view3d/request_dispatcher.h"

#include "view3d/request_handlers.h"

namespace {

using RequestHandler = void (*)(Render3DRequest* block);

constexpr int16_t kFirstRequest = 100;
constexpr int16_t kLastRequest = 116;
constexpr int16_t kRequestFailed = static_cast<int16_t>(0x88DC);

void NoRequest(Render3DRequest*) {}

// Indexed by number minus kFirstRequest, so the order is fixed: request 102 takes entry 2. A new
// request needs its entry here and a matching kLastRequest.
const RequestHandler kHandlers[kLastRequest - kFirstRequest + 1] = {
    LoadRequest,            // 100
    RenderBandRequest,      // 101
    ReleaseRequest,         // 102
    SetModelPoseRequest,    // 103
    SetCameraRequest,       // 104
    SetLightSchemeRequest,  // 105
    SetRenderModeRequest,   // 106
    SetLightsRequest,       // 107
    ReplaceTextureRequest,  // 108
    SetModelScaleRequest,   // 109
    DescribeScene,          // 110
    NoRequest,              // 111
    ReloadRequest,          // 112
    TextureInfoRequest,     // 113
    RestoreTextureRequest,  // 114
    SaveTextureRequest,     // 115
    RedrawRequest,          // 116
};

}  // namespace

int16_t DispatchRequest3D(int32_t request, Render3DRequest* block) {
    // The high half is dropped before the range check: 0x10064 becomes 100 and loads.
    const auto number = static_cast<int16_t>(static_cast<uint16_t>(request & 0xFFFF));
    if (number < kFirstRequest || number > kLastRequest) return kRequestFailed;
    try {
        kHandlers[number - kFirstRequest](block);
    } catch (...) {
        // What the handler wrote into the block before it failed stays there.
        return kRequestFailed;
    }
    return 0;
}
