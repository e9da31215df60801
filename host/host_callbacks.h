// The procedures the host puts into the parameter block. They take no context, so they work on
// the one CallbackState made current by the host session.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/format_param_block.h"

namespace host {

// The document image that advance fills, four planes per pixel in plane order.
struct HostImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> rowsSeen;  // one flag per row
};

struct CallbackState {
    const FormatParamBlock* block = nullptr;

    // Scripts: 0 means never.
    int32_t cancelAtAbortCall = 0;  // abortTest answers true from this call on
    int32_t failNewHandleAt = 0;    // this newHandle call answers null
    int32_t failAdvanceAt = 0;      // this advance call answers advanceError
    int16_t advanceError = -1;

    // Logs.
    int32_t abortCalls = 0;
    int32_t newHandleCalls = 0;
    int32_t advanceCalls = 0;
    std::vector<std::pair<int32_t, int32_t>> progress;
    HostImage image;
    // Rows the host refused, and why.
    std::vector<std::string> problems;
};

// The state the procedures below work on; null makes them answer as a host with no document.
void SetCurrentCallbacks(CallbackState* state);

// newHandle fills its handles with this byte.
constexpr uint8_t kFreshHandleByte = 0xCD;

uint8_t HOSTCALL HostAbortTest();
void HOSTCALL HostReportProgress(int32_t done, int32_t total);
Handle HOSTCALL HostNewHandle(int32_t size);
int16_t HOSTCALL HostAdvance();

}  // namespace host
