#include "runtime/reach_clip.h"

#include <cmath>

#include "runtime/snapped_coverage.h"

namespace rt {
namespace {

struct Point {
    double c[2];  // x, y
};

// a + t (b - a) for t in [0, 1], in halves so no difference overflows.
double Between(double a, double b, double t) {
    double half = a * 0.5 + t * (b * 0.5 - a * 0.5);
    return half + half;
}

// Where the segment from p to q, one end on each side, meets the line where coordinate `axis` is
// `bound`: found from the lesser end (by x, then y) whichever end is p.
Point Crossing(const Point& p, const Point& q, int axis, double bound) {
    bool pFirst = p.c[0] < q.c[0] || (p.c[0] == q.c[0] && p.c[1] < q.c[1]);
    const Point& a = pFirst ? p : q;
    const Point& b = pFirst ? q : p;
    double t = (bound * 0.5 - a.c[axis] * 0.5) / (b.c[axis] * 0.5 - a.c[axis] * 0.5);
    Point at;
    at.c[axis] = bound;
    at.c[1 - axis] = Between(a.c[1 - axis], b.c[1 - axis], t);
    return at;
}

// Keeps the part of the polygon where side * coordinate `axis` <= reach (one side of the square).
int ClipSide(const Point* in, int count, int axis, double side, Point* out) {
    const double bound = side * SnappedCoverage::kReach;
    auto inside = [&](const Point& p) { return side * p.c[axis] <= SnappedCoverage::kReach; };
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Point& p = in[i];
        const Point& q = in[(i + 1) % count];
        if (inside(p)) out[kept++] = p;
        if (inside(p) != inside(q)) out[kept++] = Crossing(p, q, axis, bound);
    }
    return kept;
}

double ClampToReach(double value) {
    const double reach = SnappedCoverage::kReach;
    return value < -reach ? -reach : value > reach ? reach : value;
}

}  // namespace

bool ClipToReach(const ScreenTriangle& t, ReachPolygon& polygon) {
    polygon.count = 0;
    Point a[ReachPolygon::kMost], b[ReachPolygon::kMost];
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(t.v[i].x) || !std::isfinite(t.v[i].y)) return false;
        a[i] = {{t.v[i].x, t.v[i].y}};
    }
    int count = ClipSide(a, 3, 0, 1, b);
    count = ClipSide(b, count, 0, -1, a);
    count = ClipSide(a, count, 1, 1, b);
    count = ClipSide(b, count, 1, -1, a);
    // A crossing's other coordinate may stray past a side by rounding.
    for (int i = 0; i < count; ++i) {
        polygon.x[i] = ClampToReach(a[i].c[0]);
        polygon.y[i] = ClampToReach(a[i].c[1]);
    }
    polygon.count = count;
    return true;
}

}  // namespace rt
