// What a band shows when the wrapper has no scene: 255 in the first byte of every four.
#pragma once

#include <cstdint>
#include <vector>

inline bool IsNoScenePattern(const std::vector<uint8_t>& pixels) {
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] != (i % 4 == 0 ? 255 : 0)) return false;
    }
    return true;
}
