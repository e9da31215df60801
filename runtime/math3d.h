// Small vector and matrix helpers. Matrices are row-major with row vectors (p' = p * M), the
// translation in elements 12 to 14, as the scene records keep them.
#pragma once

#include <cmath>

namespace rt {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline bool IsFinite(Vec3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// The unit vector along `a`, or the zero vector when `a` has no length.
inline Vec3 Normalize(Vec3 a) {
    double length = Length(a);
    return length > 0 ? a * (1.0 / length) : Vec3{};
}

struct Mat4 {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

inline Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = sum;
        }
    return r;
}

inline Vec3 TransformPoint(Vec3 p, const Mat4& t) {
    const double* m = t.m;
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

inline Vec3 TransformDirection(Vec3 d, const Mat4& t) {
    const double* m = t.m;
    return {d.x * m[0] + d.y * m[4] + d.z * m[8], d.x * m[1] + d.y * m[5] + d.z * m[9],
            d.x * m[2] + d.y * m[6] + d.z * m[10]};
}

inline bool IsFinite(const Mat4& t) {
    for (double v : t.m)
        if (!std::isfinite(v)) return false;
    return true;
}

// False when `a` is singular or not finite; `inverse` is untouched then.
bool Invert(const Mat4& a, Mat4& inverse);

// The matrix that carries normals with `a`: the transposed inverse of its 3x3 part.
Mat4 NormalMatrix(const Mat4& a);

}  // namespace rt
