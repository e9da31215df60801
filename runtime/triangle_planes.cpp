/*
 * Fits a plane to each quantity's three corner values, solving its slopes from the corner
 * differences and one shared inverse of twice the signed area.
 */
#include "runtime/triangle_planes.h"

#include <cmath>

namespace rt {

bool TrianglePlanes::Set(const ScreenTriangle& t, const double (&x)[3], const double (&y)[3], bool attributes) {
    double x1 = x[1] - x[0], y1 = y[1] - y[0], x2 = x[2] - x[0], y2 = y[2] - y[0];
    double area = x1 * y2 - y1 * x2;
    if (!(area != 0) || !std::isfinite(area)) return false;
    double inverse = 1 / area;
    x0 = x[0];
    y0 = y[0];
    auto plane = [&](double v0, double v1, double v2) {
        double d1 = v1 - v0, d2 = v2 - v0;
        // With edges (2, 0) and (0, 4) the area is 8, and values 1, 5, 9 give a = 2, b = 2, c = 1.
        return Plane{(d1 * y2 - d2 * y1) * inverse, (d2 * x1 - d1 * x2) * inverse, v0};
    };
    q = plane(t.v[0].q, t.v[1].q, t.v[2].q);
    depthQ = plane(t.v[0].depthQ, t.v[1].depthQ, t.v[2].depthQ);
    if (!attributes) return true;
    for (int k = 0; k < 3; ++k) normal[k] = plane(t.v[0].normal[k], t.v[1].normal[k], t.v[2].normal[k]);
    for (int k = 0; k < 2; ++k) uv[k] = plane(t.v[0].uv[k], t.v[1].uv[k], t.v[2].uv[k]);
    return true;
}

}  // namespace rt
