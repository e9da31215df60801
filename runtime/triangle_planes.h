// What a triangle carries across its pixels, as planes over the image: each value is
// c + a * (x - x0) + b * (y - y0) at the point (x, y), (x0, y0) the triangle's first corner.
#pragma once

#include "runtime/rasterizer.h"

namespace rt {

// Left unset until Set: a face's planes are made for every face drawn.
struct Plane {
    double a, b, c;
    double At(double dx, double dy) const { return c + a * dx + b * dy; }
};

struct TrianglePlanes {
    double x0, y0;
    Plane q, depthQ;   // the perspective weight and the view distance times it
    Plane normal[3];   // times the weight; set with attributes only
    Plane uv[2];       // times the weight; set with attributes only

    // From the triangle's corners at the given positions; false when they enclose no area.
    // `attributes`: the normal and texture planes too.
    bool Set(const ScreenTriangle& t, const double (&x)[3], const double (&y)[3], bool attributes);
    // From its own corners.
    bool Set(const ScreenTriangle& t, bool attributes) {
        return Set(t, {t.v[0].x, t.v[1].x, t.v[2].x}, {t.v[0].y, t.v[1].y, t.v[2].y}, attributes);
    }
};

}  // namespace rt
