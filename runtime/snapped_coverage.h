// Which pixel centres a triangle covers. Its corners are snapped to a grid of 1/256 pixel, so
// every edge function is an exact integer: a pixel's coverage follows from its own position in
// the full image, whichever rectangle draws it, and two faces sharing an edge cover each pixel
// centre on it exactly once (the face on whose top or left side it lies).
#pragma once

#include <cmath>
#include <cstdint>

#include "runtime/rasterizer.h"

namespace rt {

class SnappedCoverage {
public:
    static constexpr int kSubpixelBits = 8;
    // Corners farther than this many pixels from the image's origin, in x or y, have no exact
    // snapped form. A power of two: the square's sides lie on the snapping grid.
    static constexpr double kReach = 1 << 21;

    // False when a corner lies out of reach; the triangle then covers nothing here.
    bool Set(const ScreenTriangle& t);
    bool Set(const double (&x)[3], const double (&y)[3]);
    // The snapped corners enclose no area.
    bool Empty() const { return empty_; }
    // The pixels whose centres the snapped corners' box holds: [x0, x1) x [y0, y1).
    const int32_t (&Box() const)[4] { return box_; }
    // The snapped corners, in pixels.
    double X(int i) const { return static_cast<double>(x_[i]) / (1 << kSubpixelBits); }
    double Y(int i) const { return static_cast<double>(y_[i]) / (1 << kSubpixelBits); }

    // Calls visit(x, y) for each covered pixel of the rectangle [x0, x1) x [y0, y1), row by row.
    template <typename Visit>
    void ForEach(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Visit& visit) const;

private:
    // Snaps the corners that corner(i, x, y) gives, then readies the edges.
    template <typename Corner>
    bool SetFrom(const Corner& corner);

    // Of one edge: value = stepX * x + stepY * y + at00 at the centre of pixel (x, y), less one
    // where the edge does not own its own pixels; a pixel is inside where it is >= 0 for all three.
    struct Edge {
        int64_t stepX, stepY, atFrom;  // atFrom: the value at pixel (fromX, fromY)
        int32_t fromX, fromY;
        int64_t At(int32_t x, int32_t y) const { return atFrom + stepX * (x - fromX) + stepY * (y - fromY); }
    };
    // Square blocks of this many pixels: each of a small face's rows is found once, and the values
    // across a block stay small enough for doubles to hold exactly.
    static const int32_t kBlock = 32;

    template <typename Visit>
    void Block(int32_t x, int32_t y, int32_t w, int32_t h, const Visit& visit) const;

    // Of a row of w pixels where an edge's value is `value` at the first and grows by step > 0
    // from pixel to pixel: the first pixel where it is >= 0, w where none is. Guessed from the
    // step's inverse, then settled by the exact values.
    static int32_t FirstInside(double value, double step, double perStep, int32_t w) {
        if (value >= 0) return 0;
        double guess = -value * perStep;
        int32_t i = guess >= w ? w : static_cast<int32_t>(guess);
        while (i < w && value + i * step < 0) ++i;
        while (i > 0 && value + (i - 1) * step >= 0) --i;
        return i;
    }
    // The same where the value falls by -step > 0: one past the last pixel where it is >= 0.
    static int32_t EndInside(double value, double step, double perStep, int32_t w) {
        if (value < 0) return 0;
        double guess = value * perStep;
        int32_t i = guess >= w - 1 ? w - 1 : static_cast<int32_t>(guess);
        while (i >= 0 && value + i * step < 0) --i;
        while (i + 1 < w && value + (i + 1) * step >= 0) ++i;
        return i + 1;
    }

    int32_t x_[3], y_[3];  // in grid units: within 2^29, their differences within 2^30
    Edge edge_[3];
    int32_t box_[4];  // the pixels whose centres the snapped corners' box holds: [x0, x1) x [y0, y1)
    bool empty_ = true;
};

template <typename Visit>
void SnappedCoverage::ForEach(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Visit& visit) const {
    if (empty_) return;
    x0 = x0 > box_[0] ? x0 : box_[0];
    y0 = y0 > box_[1] ? y0 : box_[1];
    x1 = x1 < box_[2] ? x1 : box_[2];
    y1 = y1 < box_[3] ? y1 : box_[3];
    for (int32_t by = y0; by < y1; by += kBlock)
        for (int32_t bx = x0; bx < x1; bx += kBlock)
            Block(bx, by, x1 - bx < kBlock ? x1 - bx : kBlock, y1 - by < kBlock ? y1 - by : kBlock, visit);
}

template <typename Visit>
void SnappedCoverage::Block(int32_t x, int32_t y, int32_t w, int32_t h, const Visit& visit) const {
    // Per edge, its least and greatest value over the block's pixel centres decide: none inside,
    // all inside, or some. Where some, its values lie within the block's span of steps, below
    // 2^44, so doubles step them exactly.
    int64_t at[3];
    for (int e = 0; e < 3; ++e) at[e] = edge_[e].At(x, y);
    if (w <= 2 && h <= 2) {
        // The faces of a fine mesh: their few pixels are tested one by one.
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) {
                bool inside = true;
                for (int e = 0; e < 3; ++e) inside = inside && at[e] + edge_[e].stepX * i + edge_[e].stepY * j >= 0;
                if (inside) visit(x + i, y + j);
            }
        return;
    }
    double start[3], stepX[3], stepY[3], perStepX[3];
    bool partial = false;
    for (int e = 0; e < 3; ++e) {
        const Edge& edge = edge_[e];
        int64_t dx = edge.stepX * (w - 1), dy = edge.stepY * (h - 1);
        int64_t most = at[e] + (dx > 0 ? dx : 0) + (dy > 0 ? dy : 0);
        if (most < 0) return;
        int64_t least = at[e] + (dx < 0 ? dx : 0) + (dy < 0 ? dy : 0);
        if (least >= 0) {
            start[e] = 0;
            stepX[e] = stepY[e] = 0;
            continue;
        }
        partial = true;
        start[e] = static_cast<double>(at[e]);
        stepX[e] = static_cast<double>(edge.stepX);
        stepY[e] = static_cast<double>(edge.stepY);
        perStepX[e] = edge.stepX != 0 ? 1 / std::fabs(stepX[e]) : 0.0;
    }
    for (int32_t j = 0; j < h; ++j) {
        // A row's covered pixels are one run: each edge bounds it on one side.
        int32_t first = 0, end = w;
        for (int e = 0; e < 3 && partial && first < end; ++e) {
            double value = start[e] + stepY[e] * j;
            if (stepX[e] > 0) {
                int32_t from = FirstInside(value, stepX[e], perStepX[e], w);
                first = from > first ? from : first;
            } else if (stepX[e] < 0) {
                int32_t to = EndInside(value, stepX[e], perStepX[e], w);
                end = to < end ? to : end;
            } else if (value < 0) {
                end = first;
            }
        }
        for (int32_t i = first; i < end; ++i) visit(x + i, y + j);
    }
}

}  // namespace rt
