#include "runtime/snapped_coverage.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

const int32_t kUnit = 1 << SnappedCoverage::kSubpixelBits;

// The pixel holding a coordinate in grid units (the shift rounds down).
int32_t PixelOf(int32_t a) { return a >> SnappedCoverage::kSubpixelBits; }

// The pixels whose centres lie in [lo, hi], in grid units: [first, last).
void Span(int32_t lo, int32_t hi, int32_t& first, int32_t& last) {
    first = PixelOf(lo - kUnit / 2 + kUnit - 1);
    last = PixelOf(hi - kUnit / 2) + 1;
}

// floor(value * unit + 1/2), for |value| within the reach: within int32, whose conversion is
// cheap where floor and 64-bit conversions are library calls.
int32_t Snap(double value) {
    double scaled = value * kUnit + 0.5;
    int32_t truncated = static_cast<int32_t>(scaled);
    return truncated - (truncated > scaled ? 1 : 0);
}

}  // namespace

bool SnappedCoverage::Set(const ScreenTriangle& t) {
    return SetFrom([&](int i, double& x, double& y) { x = t.v[i].x, y = t.v[i].y; });
}

bool SnappedCoverage::Set(const double (&x)[3], const double (&y)[3]) {
    return SetFrom([&](int i, double& cornerX, double& cornerY) { cornerX = x[i], cornerY = y[i]; });
}

template <typename Corner>
bool SnappedCoverage::SetFrom(const Corner& corner) {
    empty_ = true;
    for (int i = 0; i < 3; ++i) {
        double x, y;
        corner(i, x, y);
        if (!(std::fabs(x) <= kReach && std::fabs(y) <= kReach)) return false;
        x_[i] = Snap(x);
        y_[i] = Snap(y);
    }
    // Most faces of a fine mesh hold no pixel centre at all.
    int32_t lo[2] = {std::min({x_[0], x_[1], x_[2]}), std::min({y_[0], y_[1], y_[2]})};
    int32_t hi[2] = {std::max({x_[0], x_[1], x_[2]}), std::max({y_[0], y_[1], y_[2]})};
    Span(lo[0], hi[0], box_[0], box_[2]);
    Span(lo[1], hi[1], box_[1], box_[3]);
    if (box_[0] >= box_[2] || box_[1] >= box_[3]) return true;
    int64_t area = int64_t{x_[1] - x_[0]} * (y_[2] - y_[0]) - int64_t{y_[1] - y_[0]} * (x_[2] - x_[0]);
    if (area == 0) return true;
    // Corners ordered so the inside is where every edge function is positive.
    int order[3] = {0, area > 0 ? 1 : 2, area > 0 ? 2 : 1};
    // The edges' values are kept at the first corner's pixel, which keeps them small.
    int32_t pixelX = PixelOf(x_[0]), pixelY = PixelOf(y_[0]);
    for (int e = 0; e < 3; ++e) {
        int a = order[(e + 1) % 3], b = order[(e + 2) % 3];
        int32_t dx = x_[b] - x_[a], dy = y_[b] - y_[a];
        Edge& edge = edge_[e];
        edge.stepX = -int64_t{dy} * kUnit;
        edge.stepY = int64_t{dx} * kUnit;
        edge.fromX = pixelX;
        edge.fromY = pixelY;
        int32_t cx = pixelX * kUnit + kUnit / 2, cy = pixelY * kUnit + kUnit / 2;
        // A pixel centre on the edge belongs to the face on whose top or left side it lies.
        bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        edge.atFrom = int64_t{dx} * (cy - y_[a]) - int64_t{dy} * (cx - x_[a]) - (topLeft ? 0 : 1);
    }
    empty_ = false;
    return true;
}

}  // namespace rt
