// Result codes the module answers through the result word.
#pragma once

#include <cstdint>

constexpr int16_t kResultOk = 0;
constexpr int16_t kResultDialogSupportFailed = -30900;
constexpr int16_t kResultOutOfMemory = -108;
constexpr int16_t kResultCancelled = -128;
constexpr int16_t kResultFileFailed = static_cast<int16_t>(0x88DB);
constexpr int16_t kResultException = static_cast<int16_t>(0x88DC);
