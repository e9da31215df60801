// Fails the Nth call from the moment it is armed: the host's failure injection.
#pragma once

#include <cstdint>

namespace host {

struct FailCountdown {
    int32_t remaining = 0;
    int16_t code = 0;

    // n <= 0 disarms.
    void Arm(int32_t n, int16_t failCode = 0) {
        remaining = n > 0 ? n : 0;
        code = failCode;
    }
    // Whether this call is the one to fail.
    bool Fires() { return remaining > 0 && --remaining == 0; }
    // The injected error for this call, or 0.
    int16_t Next() { return Fires() ? code : 0; }
};

}  // namespace host
