// The part of a face within the snapped grid's reach, for faces with corners beyond it (the near
// plane's cuts leave such corners where the eye stands close to a large face). Where an edge
// crosses a side of the square, the point is found from the edge's two ends taken in one order,
// whichever way the face runs along it, so faces sharing the edge cut it at the same point and
// their snapped edges stay shared.
#pragma once

#include "runtime/rasterizer.h"

namespace rt {

struct ReachPolygon {
    // Seven in exact arithmetic (the three corners, one more for each side of the square); each
    // side at most doubles the count, should rounding bend the polygon where an edge grazes it.
    static const int kMost = 3 << 4;
    int count = 0;
    double x[kMost], y[kMost];  // in the face's own winding
};

// The face's corners cut to the square [-SnappedCoverage::kReach, kReach]^2, whose sides lie on
// the snapping grid. False, and no corners, where a corner is not finite.
bool ClipToReach(const ScreenTriangle& t, ReachPolygon& polygon);

}  // namespace rt
