// Poses (a translation and three angles in degrees) and the 4x4 matrices the runtime takes.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

struct PoseRecord {
    double translationX;
    double translationY;
    double translationZ;
    double rotationX;  // degrees
    double rotationY;
    double rotationZ;
    uint8_t poseExtra[128];  // carried with the record, never read
};
static_assert(offsetof(PoseRecord, translationX) == 0);
static_assert(offsetof(PoseRecord, translationY) == 8);
static_assert(offsetof(PoseRecord, translationZ) == 16);
static_assert(offsetof(PoseRecord, rotationX) == 24);
static_assert(offsetof(PoseRecord, rotationY) == 32);
static_assert(offsetof(PoseRecord, rotationZ) == 40);
static_assert(offsetof(PoseRecord, poseExtra) == 48);
static_assert(sizeof(PoseRecord) == 176);

// Row-major, used with row vectors (p x M): the translation lies in elements 12, 13 and 14, and
// A x B applies A first.
struct Matrix4 {
    double m[16];

    void SetIdentity();
    void SetProduct(const Matrix4& a, const Matrix4& b);
    void SetRotationX(double radians);
    void SetRotationY(double radians);
    void SetRotationZ(double radians);
};
static_assert(offsetof(Matrix4, m) == 0);
static_assert(sizeof(Matrix4) == 128);

#pragma pack(pop)

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;

// output = a x b; the output may be one of the operands.
void MultiplyMatrix4(const Matrix4& a, const Matrix4& b, Matrix4& output);

void PoseToMatrix(const PoseRecord& pose, Matrix4& matrix);
// Writes the six doubles of the pose; poseExtra stays.
void MatrixToPose(const Matrix4& matrix, PoseRecord& pose);
