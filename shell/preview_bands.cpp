#include "shell/preview_bands.h"

#include <algorithm>
#include <cmath>

BandPlanner::BandPlanner(int32_t mostRows) : most_(std::clamp(mostRows, int32_t{1}, kMostRows)) {}

void BandPlanner::Took(double seconds) {
    if (seconds > kTargetSeconds) {
        // As many rows as the last band's pace fits into the target, at least one.
        const double fitting = std::floor(rows_ * kTargetSeconds / seconds);
        rows_ = std::max(int32_t{1}, static_cast<int32_t>(fitting));
    } else if (seconds < kTargetSeconds / 2) {
        rows_ = std::min(most_, rows_ * 2);
    }
}
