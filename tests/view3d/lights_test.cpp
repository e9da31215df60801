/*
 * Checks how the wrapper turns light settings into a position, an orientation matrix and the
 * records it sends to the runtime. Two parameterised suites compare the geometry with worked
 * values on a bare wrapper, with no runtime involved. The Lights tests go through the fake runtime
 * instead: they call the wrapper, then inspect the property writes it recorded or the answers it
 * was given to report. The last test covers the list of scheme names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "view3d/light_schemes.h"
#include "wrapper_fixture.h"

namespace {

LightSettings Settings(int16_t axisMode, double angle1, double angle2, double distance, uint8_t flipped = 0) {
    LightSettings settings{};
    settings.axisMode = axisMode;
    settings.lightAngle1 = angle1;
    settings.lightAngle2 = angle2;
    settings.distance = distance;
    settings.flipped = flipped;
    return settings;
}

// Load bounds with the given diagonal, along x.
void SetLoadDiagonal(RuntimeWrapper& wrapper, double diagonal) {
    // Only x is set, so the diagonal equals the argument as long as the y and z bounds span
    // nothing.
    wrapper.loadMin[0] = 0;
    wrapper.loadMax[0] = diagonal;
}

// The expected positions fit a radius of half the diagonal times distance / 100: diagonal 4 at
// distance 100 gives 2, and diagonal 2 at distance 200 also gives 2.
struct SphereCase {
    const char* name;
    LightSettings settings;
    double diagonal;
    double position[3];
};

class LightSphere : public testing::TestWithParam<SphereCase> {};

TEST_P(LightSphere, PlacesTheLight) {
    RuntimeWrapper wrapper;
    SetLoadDiagonal(wrapper, GetParam().diagonal);
    // Starts away from the expected values, so an axis left unwritten fails, even in the case that
    // expects all zeros.
    double position[3] = {9, 9, 9};
    wrapper.PlaceLightOnSphere(position, GetParam().settings, GetParam().settings.distance);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(position[axis], GetParam().position[axis], 1e-12) << axis;
}

// With radius 2, an angle of 30 degrees gives 2 * cos 30 = 1.732..., this root, and 2 * sin 30 =
// 1.
const double kRoot3 = std::sqrt(3.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, LightSphere,
    testing::Values(SphereCase{"Mode1Straight", Settings(1, 0, 0, 100), 4, {0, 2, 0}},
                    SphereCase{"Mode2Angle1", Settings(2, 30, 0, 200), 2, {0, -1, kRoot3}},
                    SphereCase{"Mode2Angle1Sixty", Settings(2, 60, 0, 200), 2, {0, -kRoot3, 1}},
                    // Past 90 degrees the same sine turns u and h over.
                    SphereCase{"Mode2Angle1OneTwenty", Settings(2, 120, 0, 200), 2, {0, -kRoot3, -1}},
                    SphereCase{"Mode0Angle2", Settings(0, 0, 30, 200), 2, {kRoot3, 1, 0}},
                    SphereCase{"Mode1Angle1", Settings(1, 30, 0, 200), 2, {0, kRoot3, 1}},
                    SphereCase{"NoDistance", Settings(2, 30, 40, 0), 2, {0, 0, 0}},
                    SphereCase{"UnknownModeAsMode2", Settings(5, 30, 0, 200), 2, {0, -1, kRoot3}}),
    [](const testing::TestParamInfo<SphereCase>& info) { return std::string(info.param.name); });

// The light's position is expected in elements 12 to 14 of the matrix. Cases with distance 0 leave
// it at zero and so show the rotation alone.
struct OrientationCase {
    const char* name;
    LightSettings settings;
    double diagonal;
    double matrix[16];
};

class LightOrientation : public testing::TestWithParam<OrientationCase> {};

TEST_P(LightOrientation, BuildsTheMatrix) {
    RuntimeWrapper wrapper;
    SetLoadDiagonal(wrapper, GetParam().diagonal);
    wrapper.lightSettings = GetParam().settings;
    // Takes its input from the wrapper's stored settings and load bounds, so both must be set
    // before the call.
    wrapper.ComputeLightOrientation();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(wrapper.lightOrientation.m[i], GetParam().matrix[i], 1e-12) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LightOrientation,
    testing::Values(
        OrientationCase{"Mode1", Settings(1, 0, 0, 100), 4, {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 2, 0, 1}},
        OrientationCase{"Mode2", Settings(2, 0, 0, 0), 4, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        OrientationCase{"Mode2Flipped", Settings(2, 0, 0, 0, 1), 4, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}},
        // Mode 0 turns by half the angle: 180 degrees give a quarter turn about Y.
        OrientationCase{"Mode0HalvesItsAngles", Settings(0, 180, 0, 0), 4,
                        {0, -1, 0, 0, -1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}},
        OrientationCase{"UnknownModeOnlyPlaces", Settings(7, 30, 0, 200), 2,
                        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 1.7320508075688772, 1}}),
    [](const testing::TestParamInfo<OrientationCase>& info) { return std::string(info.param.name); });

using Lights = WithFakeRuntime;

// Plants 99 in the computed matrix as a marker: if it survives the second SetLights, nothing was
// recomputed. The two recorded writes show that the settings are sent to the runtime regardless.
TEST_F(Lights, RecomputesOnlyOnChangeButWritesEveryTime) {
    SetLoadDiagonal(*wrapper, 4);
    LightSettings settings = Settings(1, 0, 0, 100);
    settings.lightFactor = 0.5;
    wrapper->SetLights(settings);
    // Diagonal 4 halved, at distance 100, places the light 2 along y.
    EXPECT_EQ(wrapper->lightOrientation.m[13], 2.0);
    wrapper->lightOrientation.m[13] = 99;  // a recompute would overwrite it
    settings.lightSettingsExtra[0] = 1;     // not compared
    wrapper->SetLights(settings);
    EXPECT_EQ(wrapper->lightOrientation.m[13], 99.0);
    EXPECT_EQ(wrapper->lightSettings.lightSettingsExtra[0], 0) << "the old extra bytes stay";
    EXPECT_EQ(fake->WritesOf(PropLights).size(), 2u);
}

// NaN compares unequal to itself, so even identical settings count as changed and the marker is
// overwritten on each call. Zero and negative zero compare equal and do not count as a change.
TEST_F(Lights, ANotANumberAlwaysDiffers) {
    LightSettings settings = Settings(2, 0, 0, std::nan(""));
    EXPECT_TRUE(LightSettingsDiffer(settings, settings));
    LightSettings zero = Settings(2, 0, 0, 0.0), negativeZero = Settings(2, 0, 0, -0.0);
    EXPECT_FALSE(LightSettingsDiffer(zero, negativeZero));
    wrapper->SetLights(settings);
    wrapper->lightOrientation.m[0] = 99;
    wrapper->SetLights(settings);
    EXPECT_NE(wrapper->lightOrientation.m[0], 99.0);
}

TEST_F(Lights, SendsTheSettingsWithTheLightMatrix) {
    SetLoadDiagonal(*wrapper, 4);
    LightSettings settings = Settings(1, 0, 0, 100);
    for (int i = 0; i < 6; ++i) settings.lightValues[i] = i + 0.5;
    settings.lightFactor = 0.25;
    // Neither 0 nor 1, to show that the flag is reduced to 1 in the record.
    settings.lightFlag1 = 5;
    // Expected back as 0 below, so this flag is not simply copied into the record.
    settings.lightFlag3 = 1;
    settings.lightFlag4 = 0;
    // Ends up in element 12 of the sent matrix, next to the light's own offset of 2 in element 13.
    wrapper->currentPose.translationX = 3;
    wrapper->SetLights(settings);
    const auto record = fake->WritesOf(PropLights).at(0).As<RuntimeLightRecord>();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(record.lightValues[i], i + 0.5);
    EXPECT_EQ(record.lightFactor, 0.25);
    EXPECT_EQ(record.lightFlag1, 1);
    EXPECT_EQ(record.lightFlag3, 0);
    EXPECT_EQ(record.lightFlag4, 0);
    EXPECT_EQ(record.lightMode, 2);
    EXPECT_EQ(record.lightAngle1, 0.0);
    // The orientation, then the model's translation.
    EXPECT_NEAR(record.lightMatrix[6], -1.0, 1e-15);
    EXPECT_EQ(record.lightMatrix[12], 3.0);
    EXPECT_EQ(record.lightMatrix[13], 2.0);
}

// Reading takes three steps: a write with lightFlag1 set, the read, then a write with the flag
// cleared. The fake's reported record does not react to the writes, so the test controls exactly
// what the read sees.
TEST_F(Lights, ReadsWithTheQueryFlagAroundTheRead) {
    RuntimeLightRecord reported;
    reported.SetDefaults();
    reported.lightAngle1 = 12;
    reported.lightAngle2 = 34;
    reported.lightFactor = 0.6;
    // Has a 1 in each 16-bit half; the test expects axisMode 1 and flipped 1 out of it.
    reported.lightMode = 0x10001;
    reported.lightFlag2 = 1;
    reported.lightFlag3 = 0;
    reported.lightFlag4 = 1;
    reported.lightValues[5] = 7;
    fake->Report(PropLights, reported);
    LightSettings settings{};
    // Distance and lightFlag1 start non-zero to show that GetLights resets them, while the extra
    // byte must survive the call.
    settings.distance = 50;
    settings.lightFlag1 = 1;
    settings.lightSettingsExtra[513] = 0x42;
    wrapper->GetLights(settings);
    const auto writes = fake->WritesOf(PropLights);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].As<RuntimeLightRecord>().lightFlag1, 1);
    // Differs from the reported 0.6, so the first write is not built from the runtime's answer.
    // The second one is: it carries the reported angle of 12.
    EXPECT_EQ(writes[0].As<RuntimeLightRecord>().lightFactor, 0.351);
    EXPECT_EQ(writes[1].As<RuntimeLightRecord>().lightFlag1, 0);
    EXPECT_EQ(writes[1].As<RuntimeLightRecord>().lightAngle1, 12.0);
    EXPECT_EQ(settings.distance, 0.0);
    EXPECT_EQ(settings.lightFlag1, 0);
    EXPECT_EQ(settings.lightAngle1, 12.0);
    EXPECT_EQ(settings.lightAngle2, 34.0);
    EXPECT_EQ(settings.lightFactor, 0.6);
    EXPECT_EQ(settings.axisMode, 1);
    EXPECT_EQ(settings.flipped, 1);
    EXPECT_EQ(settings.lightFlag3, 0);
    EXPECT_EQ(settings.lightFlag4, 1);
    EXPECT_EQ(settings.lightValues[5], 7.0);
    EXPECT_EQ(settings.lightSettingsExtra[513], 0x42);
}

TEST_F(Lights, SchemesWriteTheirModeValue) {
    // The values skip 0: index 1 writes -1 and index 2 writes 1.
    const int32_t expected[12] = {-2, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (uint32_t index = 0; index < 12; ++index) wrapper->SetLightScheme(index);
    // The first index past the end and the largest possible one must write nothing, which is why
    // 12 writes are expected from 14 calls.
    wrapper->SetLightScheme(12);
    wrapper->SetLightScheme(0xFFFFFFFFu);
    const auto writes = fake->WritesOf(PropLightMode);
    ASSERT_EQ(writes.size(), 12u);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(writes[i].As<int32_t>(), expected[i]) << i;
}

TEST(LightSchemeNames, ListsTwelveCopies) {
    char16_t** names = nullptr;
    ASSERT_EQ(ListLightSchemeNames(&names), 12);
    EXPECT_EQ(std::u16string(names[0]), u"$$$/Zorvane3DPlugin/LightScheme/LightsFromFile=Lights From File");
    EXPECT_EQ(std::u16string(names[11]), u"$$$/Zorvane3DPlugin/LightScheme/SingleLightFromEye=Single Light From Eye");
    // The caller frees the list, passing the same count it was given.
    FreeNameList(names, 12);
}

}  // namespace
