#include "host/host_callbacks.h"

#include <cstring>

#include "host/host_errors.h"
#include "host/host_handles.h"

namespace host {

namespace {

CallbackState* g_current = nullptr;

// Both wide flags select the 32-bit forms of the image size and the band rectangle.
bool Wide(const FormatParamBlock& block) { return block.wideCoordinates[0] != 0 && block.wideCoordinates[1] != 0; }

int16_t Refuse(CallbackState& state, const std::string& why) {
    state.problems.push_back("advance " + std::to_string(state.advanceCalls) + ": " + why);
    return kErrParam;
}

}  // namespace

void SetCurrentCallbacks(CallbackState* state) { g_current = state; }

uint8_t HOSTCALL HostAbortTest() {
    if (g_current == nullptr) return 0;
    ++g_current->abortCalls;
    return g_current->cancelAtAbortCall > 0 && g_current->abortCalls >= g_current->cancelAtAbortCall ? 1 : 0;
}

void HOSTCALL HostReportProgress(int32_t done, int32_t total) {
    if (g_current != nullptr) g_current->progress.emplace_back(done, total);
}

Handle HOSTCALL HostNewHandle(int32_t size) {
    if (g_current != nullptr && ++g_current->newHandleCalls == g_current->failNewHandleAt) return nullptr;
    // Not zeroed: a module that relies on fresh memory being zero shows it.
    Handle handle = NewHandle(size, "newHandle");
    if (handle != nullptr && size > 0) std::memset(*handle, kFreshHandleByte, static_cast<size_t>(size));
    return handle;
}

int16_t HOSTCALL HostAdvance() {
    if (g_current == nullptr || g_current->block == nullptr) return kErrParam;
    CallbackState& state = *g_current;
    const FormatParamBlock& block = *state.block;
    ++state.advanceCalls;
    if (state.failAdvanceAt > 0 && state.advanceCalls == state.failAdvanceAt) return state.advanceError;

    const bool wide = Wide(block);
    const int32_t width = wide ? block.imageWidth32 : block.imageWidth;
    const int32_t height = wide ? block.imageHeight32 : block.imageHeight;
    const Rect32 band = wide ? block.bandRect32
                             : Rect32{block.bandRect16.top, block.bandRect16.left, block.bandRect16.bottom,
                                      block.bandRect16.right};
    if (block.rowData == nullptr) return Refuse(state, "no row data");
    if (width <= 0 || height <= 0) return Refuse(state, "no image size");
    if (band.left != 0 || band.right != width || band.bottom != band.top + 1 || band.top < 0 || band.top >= height)
        return Refuse(state, "band " + std::to_string(band.top) + "," + std::to_string(band.left) + "," +
                                 std::to_string(band.bottom) + "," + std::to_string(band.right) +
                                 " is not one row of the image");
    if (block.columnBytes < 4 || block.rowBytes < static_cast<int64_t>(width) * block.columnBytes)
        return Refuse(state, "row bytes too small for the width");
    for (int16_t plane : block.planeMap)
        if (plane < 0 || plane > 3) return Refuse(state, "plane map out of range");

    HostImage& image = state.image;
    if (image.width != width || image.height != height) {
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        image.rowsSeen.assign(static_cast<size_t>(height), 0);
    }
    const auto* row = static_cast<const uint8_t*>(block.rowData);
    uint8_t* target = image.pixels.data() + static_cast<size_t>(band.top) * static_cast<size_t>(width) * 4;
    for (int32_t x = 0; x < width; ++x)
        for (int32_t k = 0; k < 4; ++k)
            target[x * 4 + block.planeMap[k]] = row[static_cast<size_t>(x) * static_cast<size_t>(block.columnBytes) + k];
    image.rowsSeen[static_cast<size_t>(band.top)] = 1;
    return 0;
}

}  // namespace host
