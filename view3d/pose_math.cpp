/*
 * Converts between poses in degrees and row-vector matrices, and supplies the products and
 * single-axis rotations to build them from. PoseToMatrix and MatrixToPose share one angle
 * convention, so a change of sign or order in one must be made in the other.
 */
#include "view3d/pose_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void Matrix4::SetIdentity() {
    std::memset(m, 0, sizeof m);
    m[0] = m[5] = m[10] = m[15] = 1.0;
}

void Matrix4::SetProduct(const Matrix4& a, const Matrix4& b) { MultiplyMatrix4(a, b, *this); }

namespace {

// The identity turned by (c, s) in the plane of axes a and b.
void SetPlaneRotation(Matrix4& matrix, int a, int b, double c, double s) {
    matrix.SetIdentity();
    matrix.m[a * 4 + a] = c;
    matrix.m[a * 4 + b] = s;
    matrix.m[b * 4 + a] = -s;
    matrix.m[b * 4 + b] = c;
}

}  // namespace

void Matrix4::SetRotationX(double radians) { SetPlaneRotation(*this, 1, 2, std::cos(radians), std::sin(radians)); }
// The sine is negated because the plane is given as axes 0 and 2, which puts it in m[2] and m[8]
// with the opposite sign to the other two rotations.
void Matrix4::SetRotationY(double radians) { SetPlaneRotation(*this, 0, 2, std::cos(radians), -std::sin(radians)); }
void Matrix4::SetRotationZ(double radians) { SetPlaneRotation(*this, 0, 1, std::cos(radians), std::sin(radians)); }

void MultiplyMatrix4(const Matrix4& a, const Matrix4& b, Matrix4& output) {
    // Into a temporary first, so that an operand may also be the output.
    Matrix4 product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            product.m[i * 4 + j] = a.m[i * 4 + 0] * b.m[0 * 4 + j] + a.m[i * 4 + 1] * b.m[1 * 4 + j] +
                                   a.m[i * 4 + 2] * b.m[2 * 4 + j] + a.m[i * 4 + 3] * b.m[3 * 4 + j];
        }
    }
    output = product;
}

// The rotation part equals SetRotationX(-x), SetRotationY(y) and SetRotationZ(-z) multiplied in
// that order, so X turns first.
void PoseToMatrix(const PoseRecord& pose, Matrix4& matrix) {
    const double x = pose.rotationX * kDegreesToRadians;
    const double y = pose.rotationY * kDegreesToRadians;
    const double z = pose.rotationZ * kDegreesToRadians;
    const double a = std::cos(x), d = std::sin(x);
    const double b = std::cos(y), e = std::sin(y);
    const double c = std::cos(z), f = std::sin(z);
    double* m = matrix.m;
    m[0] = c * b;
    m[1] = -f * b;
    m[2] = -e;
    m[3] = 0.0;
    m[4] = f * a - c * e * d;
    m[5] = f * e * d + c * a;
    m[6] = -b * d;
    m[7] = 0.0;
    m[8] = c * e * a + f * d;
    m[9] = c * d - f * e * a;
    m[10] = b * a;
    m[11] = 0.0;
    m[12] = pose.translationX;
    m[13] = pose.translationY;
    m[14] = pose.translationZ;
    m[15] = 1.0;
}

// Expects a rotation part without scale. Y comes back within -90 to 90, so a pose with Y = 120
// returns as Y = 60 with X and Z changed to match.
void MatrixToPose(const Matrix4& matrix, PoseRecord& pose) {
    const double* m = matrix.m;
    // A runtime matrix may carry |m2| a rounding step above 1; asin would give NaN there.
    const double ry = -std::asin(std::clamp(m[2], -1.0, 1.0));
    const double c = std::cos(ry);
    pose.rotationY = ry * kRadiansToDegrees;
    if (std::fabs(c) > 0.005) {
        pose.rotationX = std::atan2(-m[6] / c, m[10] / c) * kRadiansToDegrees;
        pose.rotationZ = std::atan2(-m[1] / c, m[0] / c) * kRadiansToDegrees;
    } else {
        // Near Y = 90 or -90 the X and Z turns share an axis and only their combination can be
        // recovered, so Z takes it all: X = 30, Y = 90, Z = 50 comes back as X = 0, Z = 20.
        pose.rotationX = 0.0;
        pose.rotationZ = std::atan2(m[4], m[5]) * kRadiansToDegrees;
    }
    pose.translationX = m[12];
    pose.translationY = m[13];
    pose.translationZ = m[14];
}
