#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "wrapper_fixture.h"

namespace {

using Camera = WithFakeRuntime;

RuntimeCameraRecord ReportedCamera(double fovRadians, double inverseZoom, int32_t projection) {
    RuntimeCameraRecord camera;
    camera.SetDefaults();
    camera.fovRadians = fovRadians;
    camera.inverseZoom = inverseZoom;
    camera.projection = projection;
    camera.cameraMatrix[14] = 10.0;
    return camera;
}

struct GetCase {
    const char* name;
    double fovRadians;
    double inverseZoom;
    int32_t projection;
    double fieldOfView;
    double zoom;
    uint8_t orthographic;
};

class GetCameraTable : public WithFakeRuntime, public testing::WithParamInterface<GetCase> {};

TEST_P(GetCameraTable, ConvertsTheRuntimesRecord) {
    const GetCase& c = GetParam();
    fake->Report(PropCamera, ReportedCamera(c.fovRadians, c.inverseZoom, c.projection));
    PoseRecord pose{};
    pose.poseExtra[5] = 9;
    double fieldOfView = 0, zoom = -1;
    uint8_t orthographic = 7;
    wrapper->GetCamera(&pose, &fieldOfView, &zoom, &orthographic);
    EXPECT_NEAR(fieldOfView, c.fieldOfView, 1e-4);
    EXPECT_DOUBLE_EQ(zoom, c.zoom);
    EXPECT_EQ(orthographic, c.orthographic);
    EXPECT_EQ(pose.translationZ, 10.0);
    EXPECT_EQ(pose.poseExtra[5], 9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetCameraTable,
    testing::Values(GetCase{"Perspective", 0.5, 4.0, 0, 28.6479, 0.25, 0}, GetCase{"Orthographic", 0.5, 4.0, 1, 28.6479, 0.25, 1},
                    GetCase{"OtherProjection", 0.5, 4.0, 2, 28.6479, 0.25, 0},
                    // No zoom is reported as 0, never as an infinity.
                    GetCase{"ZeroInverseZoom", 0.5, 0.0, 0, 28.6479, 0.0, 0},
                    GetCase{"InfiniteInverseZoom", 0.5, std::numeric_limits<double>::infinity(), 0, 28.6479, 0.0, 0}),
    [](const testing::TestParamInfo<GetCase>& info) { return std::string(info.param.name); });

TEST_F(Camera, AnyOutputMayBeNullAndDefaultsStandForASilentRuntime) {
    double fieldOfView = 0;
    wrapper->GetCamera(nullptr, &fieldOfView, nullptr, nullptr);
    EXPECT_NEAR(fieldOfView, 1.5 * 57.29577951308232, 1e-12);
}

TEST(CameraWithoutInstance, WritesNothing) {
    FakeRuntimeLibrary library;
    library.present = false;
    RuntimeWrapper wrapper;
    wrapper.AcquireRuntime();
    double fieldOfView = 42.0;
    wrapper.GetCamera(nullptr, &fieldOfView, nullptr, nullptr);
    EXPECT_EQ(fieldOfView, 42.0);
    wrapper.SetCamera(nullptr, 30, 1, 0);  // nothing to reach
}

struct SetCase {
    const char* name;
    double eyeZ;
    double fieldOfView;
    uint8_t orthographic;
    double nearDistance;
    double farDistance;
    double targetDistance;
    double fovRadians;
};

class SetCameraTable : public WithFakeRuntime, public testing::WithParamInterface<SetCase> {};

// The bounds: centre at the origin, diagonal 4.
TEST_P(SetCameraTable, FitsNearAndFarToTheBounds) {
    const SetCase& c = GetParam();
    fake->Report(PropBounds, Bounds(2, 0, 0, -2, 0, 0));
    fake->Report(PropCamera, ReportedCamera(0.5, 4.0, 0));
    PoseRecord pose{};
    pose.translationZ = c.eyeZ;
    pose.rotationY = 30;
    wrapper->SetCamera(&pose, c.fieldOfView, 2.0, c.orthographic);
    const auto writes = fake->WritesOf(PropCamera);
    ASSERT_EQ(writes.size(), 1u);
    const auto camera = writes[0].As<RuntimeCameraRecord>();
    EXPECT_NEAR(camera.nearDistance, c.nearDistance, 1e-4);
    EXPECT_DOUBLE_EQ(camera.farDistance, c.farDistance);
    EXPECT_DOUBLE_EQ(camera.targetDistance, c.targetDistance);
    EXPECT_DOUBLE_EQ(camera.fovRadians, c.fovRadians);
    EXPECT_EQ(camera.projection, c.orthographic);
    EXPECT_EQ(camera.inverseZoom, 0.5);
    EXPECT_EQ(camera.runtime152, 3);
    EXPECT_EQ(camera.runtime184, 1);
    EXPECT_EQ(camera.runtime132, -1) << "the runtime's own fields go back as read";
    Matrix4 expected;
    PoseToMatrix(pose, expected);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(camera.cameraMatrix[i], expected.m[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetCameraTable,
    testing::Values(SetCase{"Perspective", 10, 90, 0, 3.0711, 14, 10, 1.5707963267948966},
                    SetCase{"Orthographic", 10, 90, 1, 6, 14, 10, 1.5707963267948966},
                    SetCase{"EyeInsideGivesANegativeNear", 1, 90, 0, std::cos(0.7853981633974483) - 4, 5, 1,
                            1.5707963267948966},
                    SetCase{"NoFieldOfViewKeepsTheRuntimes", 10, -1, 0, std::cos(-0.5 * 0.017453292519943295) * 10 - 4, 14,
                            10, 0.5}),
    [](const testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

TEST_F(Camera, WithoutAPoseTheRuntimesCameraStays) {
    fake->Report(PropBounds, Bounds(2, 0, 0, -2, 0, 0));
    fake->Report(PropCamera, ReportedCamera(0.5, 4.0, 1));
    wrapper->SetCamera(nullptr, -1.0, 1.0, 0);
    const auto camera = fake->WritesOf(PropCamera).at(0).As<RuntimeCameraRecord>();
    EXPECT_EQ(camera.projection, 1) << "the runtime's projection replaces the argument";
    EXPECT_DOUBLE_EQ(camera.nearDistance, 6.0);
    EXPECT_DOUBLE_EQ(camera.inverseZoom, 4.0);
    EXPECT_EQ(camera.fovRadians, 0.5);
    EXPECT_EQ(camera.cameraMatrix[14], 10.0);
}

TEST_F(Camera, AZoomOfZeroOrNotFiniteKeepsTheRuntimesInverse) {
    fake->Report(PropCamera, ReportedCamera(0.5, 4.0, 0));
    PoseRecord pose{};
    for (const double zoom : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        wrapper->SetCamera(&pose, 30, zoom, 0);
        EXPECT_EQ(fake->WritesOf(PropCamera).back().As<RuntimeCameraRecord>().inverseZoom, 4.0) << zoom;
    }
}

}  // namespace
