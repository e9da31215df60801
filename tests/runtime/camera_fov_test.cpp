#include <limits>

#include "tests/runtime/instance_fixture.h"

namespace {

const double kDegree = 3.14159265358979323846 / 180;

// The record's lens spans the camera's width; the image's shorter side gets the camera's height.
TEST_F(InstanceTest, TheFileCamerasHeightSpansTheImage) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double lens, aspectRatio, fovDegrees;
    } cases[] = {
        {60, 1.5, 40}, {30, 1, 30}, {30, 0, 30}, {30, -2, 30}, {30, kNaN, 30}, {40, 0.5, 80},
        {120, 0.5, 45},  // no field of view at all: the default
    };
    for (const Case& c : cases) {
        scenes::ScenePtr scene = scenes::NewScene();
        scenes::AddSquare(scene.get(), 1.0);
        CameraRecord* camera = NewCameraRecord(scene.get());
        camera->positionZ = 5;
        camera->targetZ = 4;
        camera->lens = c.lens;
        camera->aspectRatio = c.aspectRatio;
        ASSERT_TRUE(LoadCell(scene.get()));
        RuntimeCameraRecord record;
        ASSERT_EQ(v_->GetProperty(instance_, PropCamera, &record, 0), 1);
        EXPECT_NEAR(record.fovRadians, c.fovDegrees * kDegree, 1e-12) << c.lens << " at " << c.aspectRatio;
    }
}

}  // namespace
