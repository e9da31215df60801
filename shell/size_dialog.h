// The size dialog: its layout, controls and the exported dialog procedures.
#pragma once

#include <cstdint>

#include "platform/dialog_layer.h"

#if defined(_WIN32)
// Exported under their plain names by the module's definition file.
#define DIALOG_EXPORT extern "C"
#else
#define DIALOG_EXPORT extern "C" __attribute__((visibility("default")))
#endif

constexpr int32_t kSizeLayoutId = 16001;
constexpr int32_t kWidthEditId = 20001;
constexpr int32_t kHeightEditId = 20002;
constexpr int32_t kCenterOverOwner = 0x103;

DIALOG_EXPORT intptr_t DIALOGCALL DAEProc(platform::Window window, uint32_t message, uintptr_t wParam,
                                          intptr_t lParam);
DIALOG_EXPORT intptr_t DIALOGCALL DAEAdvancedProc(platform::Window window, uint32_t message, uintptr_t wParam,
                                                  intptr_t lParam);
