/*
 * Draws a scene through requests that share one block: a load, one request per band, then a
 * release. The band buffer must exist before the loop starts, because each band is drawn into it
 * and then handed to the host row by row. Failure, a refused row and a cancel all end the work
 * early and leave their code in the global block's result.
 */
#include <algorithm>
#include <chrono>
#include <cstring>

#include "shell/preview_bands.h"
#include "shell/read_document.h"
#include "shell/result_codes.h"
#include "view3d/render_request.h"

namespace {

enum : int32_t { kLoadRequest = 100, kRenderBandRequest = 101, kReleaseRequest = 102 };

// The runtime is released once it was asked to load, whatever happened after.
class ReleaseAfterLoad {
public:
    ReleaseAfterLoad(RequestSender send, Render3DRequest* block) : send_(send), block_(block) {}
    ~ReleaseAfterLoad() { send_(kReleaseRequest, block_); }
    ReleaseAfterLoad(const ReleaseAfterLoad&) = delete;
    ReleaseAfterLoad& operator=(const ReleaseAfterLoad&) = delete;

private:
    RequestSender send_;
    Render3DRequest* block_;
};

void RenderBands(PluginGlobals* globals, Render3DRequest& block, RequestSender send) {
    FormatParamBlock* params = globals->params;
    const int32_t width = params->imageWidth;
    const int32_t height = params->imageHeight;
    BandPlanner planner(globals->rowsPerChunk);
    for (int32_t y = 0;;) {
        // With height 20, rowsPerChunk 16 and quick bands, the rows go 1, 2, 4, 8 and then 5,
        // since 20 - 15 caps the last. At y == height this gives 0 and the loop ends.
        const int32_t rows = std::min({planner.rows(), int32_t{globals->rowsPerChunk}, height - y});
        if (rows <= 0) return;
        const auto started = std::chrono::steady_clock::now();
        if (UserCancelled(params)) {
            globals->result = kResultCancelled;
            return;
        }
        PixelBufferRecord& target = block.renderTarget;
        target.pixels = globals->bandBuffer;
        target.rowBytes = params->rowBytes;
        target.top = y;
        target.left = 0;
        target.bottom = y + rows;
        target.right = width;
        for (int i = 0; i < 4; ++i) target.planeMap[i] = static_cast<uint16_t>(params->planeMap[i]);
        block.hardwareRendering = 0;
        send(kRenderBandRequest, &block);

        for (int32_t i = 0; i < rows; ++i) {
            SetBandRect(globals, y + i, 0, y + i + 1, width);
            // Each band starts again at the top of the buffer, so the offset uses i, while the
            // rectangle uses the image row y + i.
            params->rowData = globals->bandBuffer + static_cast<size_t>(i) * static_cast<size_t>(params->rowBytes);
            // A row the host refuses ends the render with its error.
            const int16_t advanced = params->advance();
            if (advanced != 0) {
                globals->result = advanced;
                return;
            }
        }
        params->reportProgress(y + rows, height);
        y += rows;
        planner.Took(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
}

}  // namespace

void RenderPreview(PluginGlobals* globals, Handle sceneHandle, RequestSender send) {
    FormatParamBlock* params = globals->params;
    if (!EnsureBandBuffer(globals)) return;
    // Four bytes a pixel: a width of 1024 needs rowBytes of at least 4096, or neighbouring rows
    // would overlap in the buffer.
    if (params->rowBytes < static_cast<int32_t>(params->imageWidth) * 4) {
        globals->result = kResultFileFailed;
        return;
    }

    Render3DRequest block;
    // Zeroing leaves wrapper null, so the test after the load can tell that nothing was set there.
    std::memset(&block, 0, sizeof block);
    block.pathHandle = params->pathHandle;
    block.sceneDescriptor = sceneHandle;
    block.basicSuite = params->basicSuite;
    block.time = 0.0;
    block.halfResolution = 0;
    block.renderTarget.width = params->imageWidth;
    block.renderTarget.height = params->imageHeight;

    send(kLoadRequest, &block);
    // Declared after the block, so it is destroyed first and the release request still gets a live
    // block.
    ReleaseAfterLoad release(send, &block);
    if (block.wrapper == nullptr) {
        globals->result = kResultFileFailed;
        return;
    }
    RenderBands(globals, block, send);
}
