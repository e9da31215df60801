#include <gtest/gtest.h>

#include <cmath>

#include "view3d/pose_math.h"

namespace {

PoseRecord Pose(double tx, double ty, double tz, double rx, double ry, double rz) {
    PoseRecord pose{};
    pose.translationX = tx;
    pose.translationY = ty;
    pose.translationZ = tz;
    pose.rotationX = rx;
    pose.rotationY = ry;
    pose.rotationZ = rz;
    return pose;
}

void ExpectMatrixNear(const Matrix4& actual, const double (&expected)[16], double tolerance = 1e-12) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected[i], tolerance) << "element " << i;
}

struct ToMatrixCase {
    const char* name;
    PoseRecord pose;
    double matrix[16];
};

class PoseToMatrixTable : public testing::TestWithParam<ToMatrixCase> {};

TEST_P(PoseToMatrixTable, GivesTheMatrix) {
    Matrix4 matrix;
    PoseToMatrix(GetParam().pose, matrix);
    ExpectMatrixNear(matrix, GetParam().matrix);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PoseToMatrixTable,
    testing::Values(ToMatrixCase{"Zero", Pose(0, 0, 0, 0, 0, 0), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                    ToMatrixCase{"Translation", Pose(1, 2, 3, 0, 0, 0), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
                    ToMatrixCase{"Z90", Pose(0, 0, 0, 0, 0, 90), {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                    ToMatrixCase{"X90", Pose(0, 0, 0, 90, 0, 0), {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
                    ToMatrixCase{"Y90", Pose(0, 0, 0, 0, 90, 0), {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}}),
    [](const testing::TestParamInfo<ToMatrixCase>& info) { return std::string(info.param.name); });

TEST(PoseMath, UpperBlockIsTheThreeAxisRotations) {
    const PoseRecord pose = Pose(0, 0, 0, 17, -33, 71);
    Matrix4 x, y, z, xy, xyz, matrix;
    x.SetRotationX(-pose.rotationX * kDegreesToRadians);
    y.SetRotationY(pose.rotationY * kDegreesToRadians);
    z.SetRotationZ(-pose.rotationZ * kDegreesToRadians);
    xy.SetProduct(x, y);
    xyz.SetProduct(xy, z);
    PoseToMatrix(pose, matrix);
    double expected[16];
    for (int i = 0; i < 16; ++i) expected[i] = xyz.m[i];
    ExpectMatrixNear(matrix, expected);
}

struct RoundTripCase {
    const char* name;
    PoseRecord in;
    PoseRecord out;
};

class MatrixToPoseTable : public testing::TestWithParam<RoundTripCase> {};

TEST_P(MatrixToPoseTable, ReturnsThePose) {
    Matrix4 matrix;
    PoseToMatrix(GetParam().in, matrix);
    PoseRecord pose = Pose(9, 9, 9, 9, 9, 9);
    pose.poseExtra[0] = 0x77;
    MatrixToPose(matrix, pose);
    const PoseRecord& e = GetParam().out;
    EXPECT_NEAR(pose.translationX, e.translationX, 1e-9);
    EXPECT_NEAR(pose.translationY, e.translationY, 1e-9);
    EXPECT_NEAR(pose.translationZ, e.translationZ, 1e-9);
    EXPECT_NEAR(pose.rotationX, e.rotationX, 1e-6);
    EXPECT_NEAR(pose.rotationY, e.rotationY, 1e-6);
    EXPECT_NEAR(pose.rotationZ, e.rotationZ, 1e-6);
    EXPECT_EQ(pose.poseExtra[0], 0x77);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixToPoseTable,
    testing::Values(RoundTripCase{"Plain", Pose(0, 0, 0, 10, 20, 30), Pose(0, 0, 0, 10, 20, 30)},
                    RoundTripCase{"UpFoldsXIntoZ", Pose(1, 2, 3, 20, 90, 30), Pose(1, 2, 3, 0, 90, 10)},
                    RoundTripCase{"DownAddsXToZ", Pose(1, 2, 3, 20, -90, 30), Pose(1, 2, 3, 0, -90, 50)},
                    RoundTripCase{"Equivalent", Pose(0, 0, 0, 170, 100, -30), Pose(0, 0, 0, -10, 80, 150)}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// Rotation Y within about 0.29 degrees of 90: the X angle is folded into Z; just outside, it is not.
TEST(PoseMath, FoldsOnlyWithinTheCosineLimit) {
    for (const double cosine : {0.005 * (1 - 1e-9), 0.005 * (1 + 1e-6)}) {
        Matrix4 matrix;
        matrix.SetIdentity();
        matrix.m[2] = -std::sqrt(1.0 - cosine * cosine);
        matrix.m[0] = 0.004;
        matrix.m[1] = -0.003;
        matrix.m[6] = -0.003;
        matrix.m[10] = 0.004;
        matrix.m[4] = 0.5;
        matrix.m[5] = 0.5;
        PoseRecord pose{};
        MatrixToPose(matrix, pose);
        const bool folded = std::fabs(std::cos(pose.rotationY * kDegreesToRadians)) <= 0.005;
        SCOPED_TRACE(cosine);
        if (folded) {
            EXPECT_EQ(pose.rotationX, 0.0);
            EXPECT_NEAR(pose.rotationZ, 45.0, 1e-9);
        } else {
            EXPECT_NEAR(pose.rotationX, std::atan2(0.003, 0.004) * kRadiansToDegrees, 1e-9);
        }
        EXPECT_EQ(folded, cosine < 0.005);
    }
}

TEST(PoseMath, ASineJustOutsideItsRangeIsClamped) {
    Matrix4 matrix;
    matrix.SetIdentity();
    matrix.m[0] = 0.0;
    matrix.m[2] = -1.0000000000000002;  // rounding in a runtime's matrix
    matrix.m[4] = 1.0;
    matrix.m[5] = 0.0;
    PoseRecord pose{};
    MatrixToPose(matrix, pose);
    EXPECT_DOUBLE_EQ(pose.rotationY, 90.0);
    EXPECT_FALSE(std::isnan(pose.rotationX));
    EXPECT_DOUBLE_EQ(pose.rotationZ, 90.0);
}

TEST(PoseMath, ProductAppliesTheLeftOperandFirstAndMayWriteOverAnOperand) {
    Matrix4 translate, rotate, product;
    translate.SetIdentity();
    translate.m[12] = 1.0;
    rotate.SetRotationZ(std::acos(-1.0) / 2);
    MultiplyMatrix4(translate, rotate, product);
    // (0,0,0) moved to (1,0,0), then turned a quarter about Z: (0,1,0) with row vectors.
    EXPECT_NEAR(product.m[12], 0.0, 1e-15);
    EXPECT_NEAR(product.m[13], 1.0, 1e-15);
    Matrix4 inPlace = translate;
    MultiplyMatrix4(inPlace, rotate, inPlace);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(inPlace.m[i], product.m[i]);
}

}  // namespace
