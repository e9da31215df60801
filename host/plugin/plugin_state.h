// State the support library keeps for the host's controls.
#pragma once

#include <cstdint>
#include <string>

namespace plugin {

// Fails the Nth call from the moment it is armed.
struct Countdown {
    int32_t remaining = 0;
    int16_t code = 0;
    void Arm(int32_t n, int16_t failCode) {
        remaining = n > 0 ? n : 0;
        code = failCode;
    }
    // The injected error for this call, or 0.
    int16_t Next() { return remaining > 0 && --remaining == 0 ? code : 0; }
};

void Log(const std::string& line);
void ResetDialogs();
void ResetFiles();

}  // namespace plugin
