// The about box, shown for selector 0 while the data slot is empty.
#pragma once

#include <cstdint>

#include "shell/format_param_block.h"

// The layout resource of the about box.
constexpr int32_t kAboutLayoutId = 16000;

void ShowAboutBox(const AboutRecord* about);
