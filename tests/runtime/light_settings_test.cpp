// The light record as the view service sends it: its matrix turns and places the rig, the
// factor lifts every lit surface, the fourth flag switches highlights.
#include <cmath>

#include "tests/runtime/instance_fixture.h"
#include "tests/runtime/showcase_scene.h"

namespace {

const int32_t kSize = 48;

class LightSettingsTest : public InstanceTest {
protected:
    void SetUp() override {
        InstanceTest::SetUp();
        scene_ = showcase::Scene();
        ASSERT_TRUE(LoadCell(scene_.get()));
        RuntimeBounds bounds{};
        ASSERT_EQ(v_->GetProperty(instance_, PropBounds, &bounds, 0), 1);
        for (int i = 0; i < 3; ++i) centre_[i] = (bounds.boundsMax[i] + bounds.boundsMin[i]) / 2;
    }

    // The record the view service sends for a rig turned by `rotation` (3 x 3, row-major) and
    // placed `offset` away from the scene's centre.
    RuntimeLightRecord Record(const double (&rotation)[9] = kIdentity, rt::Vec3 offset = {}) {
        RuntimeLightRecord record;
        record.SetDefaults();
        record.lightValues[0] = 1.0;
        record.lightFactor = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) record.lightMatrix[i * 4 + j] = rotation[i * 3 + j];
        record.lightMatrix[12] = centre_[0] + offset.x;
        record.lightMatrix[13] = centre_[1] + offset.y;
        record.lightMatrix[14] = centre_[2] + offset.z;
        record.lightFlag1 = 0;
        record.lightFlag3 = 0;
        return record;
    }

    std::vector<uint8_t> Draw(int32_t lightMode, const RuntimeLightRecord& record) {
        v_->SetProperty(instance_, PropLightMode, &lightMode);
        v_->SetProperty(instance_, PropLights, &record);
        return RenderImage(kSize, kSize);
    }

    static int Largest(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int largest = 0;
        for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
        return largest;
    }

    static constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static constexpr double kQuarterTurnY[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    scenes::ScenePtr scene_;
    double centre_[3] = {0, 0, 0};
};

TEST_F(LightSettingsTest, MatrixTurnsTheRig) {
    std::vector<uint8_t> white = Draw(rt::kWhiteLights, Record());
    EXPECT_GT(Largest(white, Draw(rt::kWhiteLights, Record(kQuarterTurnY))), 40);
    // Lights on every axis look the same after a quarter turn.
    std::vector<uint8_t> cube = Draw(rt::kCubeLights, Record());
    EXPECT_LE(Largest(cube, Draw(rt::kCubeLights, Record(kQuarterTurnY))), 1);
    // The light at the eye does not turn with the rig.
    EXPECT_EQ(Draw(rt::kLightFromEye, Record()), Draw(rt::kLightFromEye, Record(kQuarterTurnY)));
}

TEST_F(LightSettingsTest, MatrixTurnsTheFilesLightsAboutTheCentre) {
    std::vector<uint8_t> file = Draw(rt::kLightsFromFile, Record());
    EXPECT_GT(Largest(file, Draw(rt::kLightsFromFile, Record(kQuarterTurnY))), 40);
}

TEST_F(LightSettingsTest, LightsFollowTheModelWithOrWithoutANewRecord) {
    std::vector<uint8_t> stillHard = Draw(rt::kHardLights, Record());
    std::vector<uint8_t> still = Draw(rt::kLightsFromFile, Record());
    // Model and camera moved alike: with the lights along, the picture stays.
    const rt::Vec3 shift{3, -1, 2};
    double moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, shift.x, shift.y, shift.z, 1};
    ASSERT_EQ(v_->SetNodeMatrix(instance_, v_->GetRootNode(instance_), 9, moved, 0), 1);
    RuntimeCameraRecord camera;
    ASSERT_EQ(v_->GetProperty(instance_, PropCamera, &camera, 0), 1);
    camera.cameraMatrix[12] += shift.x;
    camera.cameraMatrix[13] += shift.y;
    camera.cameraMatrix[14] += shift.z;
    v_->SetProperty(instance_, PropCamera, &camera);
    EXPECT_LE(Largest(still, RenderImage(kSize, kSize)), 1);
    // The record the view service sends for the moved model changes nothing either.
    EXPECT_LE(Largest(still, Draw(rt::kLightsFromFile, Record(kIdentity, shift))), 1);
    EXPECT_LE(Largest(stillHard, Draw(rt::kHardLights, Record(kIdentity, shift))), 1);
}

TEST_F(LightSettingsTest, DistanceFromTheCentrePutsTheRigOnASphere) {
    std::vector<uint8_t> directional = Draw(rt::kHardLights, Record());
    // Close by, the key light's angle changes across the cube; far off, it is the directional one.
    rt::Vec3 key = rt::Normalize({0.12, 0.2, 1.0});
    std::vector<uint8_t> near = Draw(rt::kHardLights, Record(kIdentity, key * 1.2));
    EXPECT_GT(Largest(directional, near), 30);
    std::vector<uint8_t> far = Draw(rt::kHardLights, Record(kIdentity, key * 1e5));
    EXPECT_LE(Largest(directional, far), 2);
}

TEST_F(LightSettingsTest, FactorLiftsEveryLitSurface) {
    std::vector<uint8_t> plain = Draw(rt::kNightLights, Record());
    RuntimeLightRecord lifted = Record();
    lifted.lightFactor = 0.5;
    std::vector<uint8_t> brighter = Draw(rt::kNightLights, lifted);
    int raised = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i % 4 == 3 || plain[i + 3 - i % 4] != 255 || plain[i] == 255) continue;  // background, alpha, full
        EXPECT_GE(brighter[i], plain[i]);
        raised += brighter[i] > plain[i] + 20;
    }
    EXPECT_GT(raised, 1000);
}

TEST_F(LightSettingsTest, FourthFlagSwitchesHighlights) {
    std::vector<uint8_t> glossy = Draw(rt::kWhiteLights, Record());
    RuntimeLightRecord matte = Record();
    matte.lightFlag4 = 0;
    std::vector<uint8_t> dull = Draw(rt::kWhiteLights, matte);
    // The glossy wall loses its highlight, the matte cube in the middle stays as it was.
    EXPECT_GT(Largest(glossy, dull), 20);
    size_t middle = (kSize / 2 * kSize + kSize / 2) * 4;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(glossy[middle + k], dull[middle + k]);
    for (size_t i = 0; i < glossy.size(); ++i) EXPECT_LE(dull[i], glossy[i]);
}

}  // namespace
