/*
 * Keeps one locked host buffer for reading an image in bands, and sets the rectangle a band
 * covers. EnsureBandBuffer reuses the buffer or replaces it and then fixes rowsPerChunk; its
 * failures are left in the globals' result. FreeBandBuffer clears the state, so calling it again
 * does nothing more.
 */
#include <algorithm>

#include "shell/read_document.h"
#include "shell/result_codes.h"

namespace {

// The most a band buffer holds: a preview's 1024 rows of 1024 pixels.
constexpr int32_t kMaxBandBytes = 1024 * 4096;
// Also keeps the row count within the 16 bits of rowsPerChunk.
constexpr int32_t kMaxBandRows = 1024;

}  // namespace

void SetBandRect(PluginGlobals* globals, int32_t top, int32_t left, int32_t bottom, int32_t right) {
    FormatParamBlock* params = globals->params;
    // Both words must be nonzero for the 32-bit rectangle; otherwise the coordinates are narrowed
    // to 16 bits.
    if (params->wideCoordinates[0] != 0 && params->wideCoordinates[1] != 0) {
        params->bandRect32 = Rect32{top, left, bottom, right};
    } else {
        params->bandRect16 = Rect16{static_cast<int16_t>(top), static_cast<int16_t>(left),
                                    static_cast<int16_t>(bottom), static_cast<int16_t>(right)};
    }
}

bool EnsureBandBuffer(PluginGlobals* globals) {
    FormatParamBlock* params = globals->params;
    // A buffer left by another read may be too small for these rows: it is replaced.
    const int64_t wanted = int64_t{globals->rowsPerChunk} * params->rowBytes;
    if (globals->bandBuffer != nullptr && wanted > 0 && wanted <= globals->bandBufferBytes) return true;
    FreeBandBuffer(globals);
    if (params->rowBytes <= 0 || params->rowBytes > kMaxBandBytes || params->bufferSuite == nullptr) {
        globals->result = kResultFileFailed;
        return false;
    }
    // Rows of 10000 bytes give 4194304 / 10000 = 419 rows; rows of 3000 bytes would give 1398 and
    // are cut to 1024.
    const int32_t rows = std::clamp(kMaxBandBytes / params->rowBytes, int32_t{1}, kMaxBandRows);
    BufferID id = 0;
    const int16_t allocated = params->bufferSuite->allocate(rows * params->rowBytes, &id);
    if (allocated != 0 || id == 0) {
        globals->result = allocated != 0 ? allocated : kResultFileFailed;
        return false;
    }
    globals->bufferId = id;
    globals->bandBufferBytes = rows * params->rowBytes;
    globals->bandBuffer = static_cast<uint8_t*>(params->bufferSuite->lock(id, 1));
    // The id is already stored, so FreeBandBuffer can return the buffer; with no pointer it skips
    // the unlock.
    if (globals->bandBuffer == nullptr) {
        FreeBandBuffer(globals);
        globals->result = kResultFileFailed;
        return false;
    }
    globals->rowsPerChunk = static_cast<int16_t>(rows);
    return true;
}

void FreeBandBuffer(PluginGlobals* globals) {
    const BufferSuite* suite = globals->params->bufferSuite;
    if (globals->bufferId != 0 && suite != nullptr) {
        if (globals->bandBuffer != nullptr) suite->unlock(globals->bufferId);
        suite->free(globals->bufferId);
    }
    globals->bufferId = 0;
    globals->bandBuffer = nullptr;
    globals->bandBufferBytes = 0;
}
