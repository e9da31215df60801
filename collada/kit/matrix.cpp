/*
 * Vector and 4x4 matrix arithmetic, with builders for the transforms and a split back into scale,
 * angles and translation. Matrices are 16 floats applied to row vectors: translation sits in
 * elements 12 to 14, and in Multiply(a, b) the effect of `a` comes first. FromColladaOrder and
 * ToColladaOrder transpose at the border, since the format's matrices are meant for column
 * vectors. RotationMatrix and SkewMatrix take degrees, whereas EulerToMatrix and Decompose work in
 * radians.
 */
#include "collada/kit/matrix.h"

#include <algorithm>
#include <cmath>

#include "collada/kit/kit_types.h"

namespace kit {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

Vector3 Column(const Matrix44& m, int c) { return {m[c], m[4 + c], m[8 + c]}; }

void SetColumn(Matrix44& m, int c, const Vector3& v) {
    m[c] = v.x;
    m[4 + c] = v.y;
    m[8 + c] = v.z;
}

// A unit vector not parallel to `v` (which must be a unit vector).
Vector3 AnyPerpendicularUp(const Vector3& v) {
    Vector3 candidate{0.0f, 1.0f, 0.0f};
    // Within about 2.6 degrees of the Y axis (cosine above 0.999) a cross product with Y would be
    // nearly zero, so Z is taken.
    if (std::fabs(Dot(candidate, v)) > 0.999f) candidate = {0.0f, 0.0f, 1.0f};
    return candidate;
}

}  // namespace

Matrix44 Matrix44::Identity() {
    Matrix44 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 Subtract(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 Scale(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const Vector3& a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back unchanged, which avoids a division by zero but means the result does
// not always have length one.
Vector3 Normalize(const Vector3& a) {
    float length = Length(a);
    return length > 0.0f ? Scale(a, 1.0f / length) : a;
}
bool IsEquivalent(const Vector3& a, const Vector3& b) {
    return IsEquivalent(a.x, b.x) && IsEquivalent(a.y, b.y) && IsEquivalent(a.z, b.z);
}

Matrix44 Multiply(const Matrix44& a, const Matrix44& b) {
    Matrix44 r{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[row * 4 + k] * b[k * 4 + col];
            r[row * 4 + col] = sum;
        }
    return r;
}

Vector3 TransformPoint(const Matrix44& m, const Vector3& p) {
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

// Leaves out elements 12 to 14, so a direction is turned and scaled but not moved.
Vector3 TransformVector(const Matrix44& m, const Vector3& v) {
    return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
            v.x * m[2] + v.y * m[6] + v.z * m[10]};
}

Vector3 Translation(const Matrix44& m) { return {m[12], m[13], m[14]}; }

Matrix44 TranslationMatrix(const Vector3& t) {
    Matrix44 r = Matrix44::Identity();
    r[12] = t.x;
    r[13] = t.y;
    r[14] = t.z;
    return r;
}

Matrix44 ScaleMatrix(const Vector3& s) {
    Matrix44 r = Matrix44::Identity();
    r[0] = s.x;
    r[5] = s.y;
    r[10] = s.z;
    return r;
}

Matrix44 RotationMatrix(const Vector3& axis, float degrees) {
    Matrix44 r = Matrix44::Identity();
    float length = Length(axis);
    // Written as a negated test so that a NaN length also gives the identity.
    if (!(length > 0.0f)) return r;
    Vector3 a = Scale(axis, 1.0f / length);
    float angle = degrees * kDegreesToRadians;
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    // The column-vector rotation matrix, stored transposed for row vectors.
    r[0] = t * a.x * a.x + c;
    r[1] = t * a.x * a.y + s * a.z;
    r[2] = t * a.x * a.z - s * a.y;
    r[4] = t * a.x * a.y - s * a.z;
    r[5] = t * a.y * a.y + c;
    r[6] = t * a.y * a.z + s * a.x;
    r[8] = t * a.x * a.z + s * a.y;
    r[9] = t * a.y * a.z - s * a.x;
    r[10] = t * a.z * a.z + c;
    return r;
}

// Builds the matrix that places the viewer, not its inverse: the rows hold the side, up and
// backward directions and then the eye, so local -Z points at the target. An eye at (0, 0, 5)
// looking at the origin with Y up gets no rotation, just the translation.
Matrix44 LookAtMatrix(const Vector3& eye, const Vector3& target, const Vector3& up) {
    Vector3 back = Subtract(eye, target);
    back = Length(back) > 0.0f ? Normalize(back) : Vector3{0.0f, 0.0f, 1.0f};
    Vector3 side = Cross(up, back);
    // An `up` that is zero or parallel to the view gives no side direction, so another one is
    // substituted.
    if (!(Length(side) > 1e-6f)) side = Cross(AnyPerpendicularUp(back), back);
    side = Normalize(side);
    Vector3 realUp = Cross(back, side);
    Matrix44 r = Matrix44::Identity();
    r[0] = side.x, r[1] = side.y, r[2] = side.z;
    r[4] = realUp.x, r[5] = realUp.y, r[6] = realUp.z;
    r[8] = back.x, r[9] = back.y, r[10] = back.z;
    r[12] = eye.x, r[13] = eye.y, r[14] = eye.z;
    return r;
}

Matrix44 SkewMatrix(float degrees, const Vector3& rotateAxis, const Vector3& aroundAxis) {
    // Points move along the translation axis `aroundAxis` in proportion to their distance along
    // the rotation axis (column vectors: M = I + tan(angle) * a * r^T).
    Vector3 r = Normalize(rotateAxis);
    Vector3 a = Normalize(aroundAxis);
    // At 45 degrees, with rotateAxis Y and aroundAxis X, t is 1 and m[4] becomes 1, so (0, 2, 0)
    // moves to (2, 2, 0).
    float t = std::tan(degrees * kDegreesToRadians);
    Matrix44 m = Matrix44::Identity();
    const float rv[3] = {r.x, r.y, r.z};
    const float av[3] = {a.x, a.y, a.z};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m[col * 4 + row] += t * av[row] * rv[col];
    return m;
}

// The x translation, at values[3] in the document's order, lands in r[12].
Matrix44 FromColladaOrder(const float values[16]) {
    Matrix44 r{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r[col * 4 + row] = values[row * 4 + col];
    return r;
}

void ToColladaOrder(const Matrix44& m, float values[16]) {
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) values[row * 4 + col] = m[col * 4 + row];
}

// A row vector meets rz first, so it turns about Z, then Y, then X. Decompose solves for exactly
// this order, so the two must change together.
Matrix44 EulerToMatrix(const Vector3& radians) {
    float cx = std::cos(radians.x), sx = std::sin(radians.x);
    float cy = std::cos(radians.y), sy = std::sin(radians.y);
    float cz = std::cos(radians.z), sz = std::sin(radians.z);
    Matrix44 rx = Matrix44::Identity(), ry = Matrix44::Identity(), rz = Matrix44::Identity();
    rx[5] = cx, rx[6] = sx, rx[9] = -sx, rx[10] = cx;
    ry[0] = cy, ry[2] = -sy, ry[8] = sy, ry[10] = cy;
    rz[0] = cz, rz[1] = sz, rz[4] = -sz, rz[5] = cz;
    return Multiply(Multiply(rz, ry), rx);
}

// Scale is taken from the lengths of the columns, which makes it the factor applied after the
// rotation: without shear or mirroring, the matrix is the Euler rotation times ScaleMatrix(scale),
// then the translation.
void Decompose(const Matrix44& m, Vector3& scale, Vector3& radians, Vector3& translation) {
    translation = Translation(m);
    Vector3 x = Column(m, 0), y = Column(m, 1), z = Column(m, 2);
    scale = {Length(x), Length(y), Length(z)};
    // Gram-Schmidt in X, Y, Z order; a missing axis is made from the others.
    x = scale.x > 0.0f ? Scale(x, 1.0f / scale.x) : Vector3{1.0f, 0.0f, 0.0f};
    y = Subtract(y, Scale(x, Dot(x, y)));
    y = Length(y) > 1e-6f ? Normalize(y) : Normalize(Cross(AnyPerpendicularUp(x), x));
    Vector3 zOrtho = Subtract(Subtract(z, Scale(x, Dot(x, z))), Scale(y, Dot(y, z)));
    Vector3 right = Cross(x, y);
    z = Length(zOrtho) > 1e-6f ? Normalize(zOrtho) : right;
    if (Dot(z, right) < 0.0f) z = Scale(z, -1.0f);  // a mirror cannot be told as Euler angles
    Matrix44 r = Matrix44::Identity();
    SetColumn(r, 0, x);
    SetColumn(r, 1, y);
    SetColumn(r, 2, z);
    // Rounding can push the value just past 1, where asin gives NaN.
    float e8 = std::clamp(r[8], -1.0f, 1.0f);
    radians.y = std::asin(e8);
    // Element 8 is sin(y); elements 9, 10, 4 and 0 share the factor cos(y), which cancels inside
    // atan2.
    if (std::fabs(e8) < 0.99999f) {
        radians.x = std::atan2(-r[9], r[10]);
        radians.z = std::atan2(-r[4], r[0]);
    } else {
        // With Y near 90 degrees cos(y) vanishes and X and Z turn about the same axis, so X is set
        // to 0 and Z takes the whole turn.
        radians.x = 0.0f;
        radians.z = std::atan2(r[1], r[5]);
    }
}

}  // namespace kit
