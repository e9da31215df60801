// 4 x 4 single-precision matrices in the scene records' convention: row-major, row vectors,
// translation in elements 12 to 14. A point p goes to the world as (p, 1) x M, so a parent's
// matrix comes last in a product: world = local x parentWorld.
#pragma once

namespace kit {

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Matrix44 {
    float m[16];
    static Matrix44 Identity();
    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
};

Vector3 Add(const Vector3& a, const Vector3& b);
Vector3 Subtract(const Vector3& a, const Vector3& b);
Vector3 Scale(const Vector3& a, float s);
Vector3 Cross(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
float Length(const Vector3& a);
// The unit vector along a, or a itself when it has no length.
Vector3 Normalize(const Vector3& a);
bool IsEquivalent(const Vector3& a, const Vector3& b);

// a x b: a acts first on a row vector.
Matrix44 Multiply(const Matrix44& a, const Matrix44& b);
Vector3 TransformPoint(const Matrix44& m, const Vector3& p);
Vector3 TransformVector(const Matrix44& m, const Vector3& v);
Vector3 Translation(const Matrix44& m);

Matrix44 TranslationMatrix(const Vector3& t);
Matrix44 ScaleMatrix(const Vector3& s);
// Right-handed turn by `degrees` about `axis` (normalised here; no turn for a zero axis).
Matrix44 RotationMatrix(const Vector3& axis, float degrees);
// Camera-to-parent placement: origin at the eye, local -Z toward the target, +Y toward up.
// Degenerate input (eye at the target, up along the view) still gives a finite orthonormal frame.
Matrix44 LookAtMatrix(const Vector3& eye, const Vector3& target, const Vector3& up);
// COLLADA skew: points along `rotateAxis` lean `degrees` toward the translation axis `aroundAxis`.
Matrix44 SkewMatrix(float degrees, const Vector3& rotateAxis, const Vector3& aroundAxis);

// COLLADA matrix text (16 values, row-major, column vectors) to and from kit storage.
Matrix44 FromColladaOrder(const float values[16]);
void ToColladaOrder(const Matrix44& m, float values[16]);

// Euler angles in radians: a point turns first about Z, then Y, then X.
Matrix44 EulerToMatrix(const Vector3& radians);
// Translation, positive per-axis scale (column lengths) and Euler angles in the convention of
// EulerToMatrix. Shear is removed by orthonormalising in X, Y, Z order; a mirror is dropped.
void Decompose(const Matrix44& m, Vector3& scale, Vector3& radians, Vector3& translation);

}  // namespace kit

namespace kit {
struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};
}  // namespace kit
