#include "shell/plugin_library.h"
#include "shell/read_document.h"
#include "shell/result_codes.h"
#include "shell/selector_handlers.h"
#include "shell/size_options.h"

namespace {

constexpr int32_t kPreviewSide = 1024;
constexpr int32_t kBytesPerPixel = 4;
constexpr int32_t kSeventyTwoDpi = 0x00480000;
constexpr int16_t kPreviewPlaneMap[4] = {2, 1, 0, 3};

void SetImageFormat(FormatParamBlock* params) {
    params->colorMode = 3;
    params->bitsPerChannel = 8;
    params->planeCount = 4;
    params->firstPlane = 0;
    params->lastPlane = 3;
    params->columnBytes = kBytesPerPixel;
    params->planeBytes = 1;
    for (int i = 0; i < 4; ++i) params->planeMap[i] = kPreviewPlaneMap[i];
    params->resolution[0] = params->resolution[1] = kSeventyTwoDpi;
}

}  // namespace

void ReadStart(PluginGlobals* globals) {
    FormatParamBlock* params = globals->params;
    // A buffer an earlier read left behind (no read finish came) is of no use to this one.
    FreeBandBuffer(globals);
    if (params->sizeOptionsHandle == nullptr && EnsureSizeOptions(globals) != 0) return;
    SizeOptions* options = SizeOptionsOf(globals);
    if (options == nullptr) {
        globals->result = kResultOutOfMemory;
        return;
    }

    const auto fileRef = static_cast<int16_t>(params->fileRef);
    SetFPos(fileRef, 2, 0);
    int32_t fileSize = 0;
    globals->result = GetFPos(fileRef, &fileSize);
    // A size from an earlier document must not stand in for one that cannot be had.
    globals->fileSize = globals->result == 0 ? fileSize : 0;

    SetImageFormat(params);
    globals->rowsPerChunk = kPreviewSide;
    params->reportProgress(0, 1024);

    // The host's proposal counts only as a size an image may have.
    if (IsImageSide(params->requestedWidth)) options->width = params->requestedWidth;
    if (IsImageSide(params->requestedHeight)) options->height = params->requestedHeight;

    if (params->previewOnly == 0) {
        // A file that cannot be measured cannot be read: no size is asked for it, and the
        // position's error stands.
        if (globals->result == 0 && (!IsImageSide(options->width) || !IsImageSide(options->height)))
            AskImageSize(globals);
        if (globals->result != 0) return;
        params->rowBytes = options->width * kBytesPerPixel;
    } else {
        options->width = options->height = kPreviewSide;
        params->rowBytes = kPreviewSide * kBytesPerPixel;
        globals->result = params->bufferSuite->allocate(kPreviewSide * params->rowBytes, &globals->bufferId);
        if (globals->result != 0) globals->bufferId = 0;
        if (globals->bufferId != 0) globals->bandBufferBytes = kPreviewSide * params->rowBytes;
    }

    params->reportProgress(1, 1024);
    if (UserCancelled(params)) {
        globals->result = kResultCancelled;
        // Not left for a read finish that may never come.
        FreeBandBuffer(globals);
        return;
    }

    params->imageWidth = static_cast<int16_t>(options->width);
    params->imageHeight = static_cast<int16_t>(options->height);
    params->imageWidth32 = options->width;
    params->imageHeight32 = options->height;
    params->rowData = nullptr;

    if (globals->result == 0 && globals->bufferId != 0) {
        globals->bandBuffer = static_cast<uint8_t*>(params->bufferSuite->lock(globals->bufferId, 1));
        if (globals->bandBuffer == nullptr) globals->result = kResultFileFailed;
    }
    if (globals->result != 0) FreeBandBuffer(globals);

    params->requestBlock = reinterpret_cast<void*>(kNoRequestBlockValue);
}
