#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "runtime/lighting.h"
#include "tests/runtime/scene_builder.h"

namespace {

// A white Lambert surface at the origin facing +Z, seen from +Z, lit by one file light.
double Brightness(const LightRecord& record, rt::Vec3 at = {0, 0, 0}, int32_t shading = kShadingLambert,
                  double ambientShare = 0) {
    scenes::ScenePtr scene = scenes::NewScene();
    LightRecord* light = NewLightRecord(scene.get());
    *light = record;  // the only light: no next
    rt::Model model = rt::CopyScene(*scene);
    model.materials.push_back(rt::Material{});
    rt::Material& m = model.materials.back();
    m.diffuse = {1, 1, 1};
    m.ambient = {0, 0, 0};
    m.shading = shading;
    rt::RenderSettings settings;
    settings.ambientFraction = ambientShare;
    rt::FrameLights lights = rt::PrepareLights(model, settings);
    rt::SurfacePoint point;
    point.position = at;
    point.normal = {0, 0, 1};
    point.toEye = {0, 0, 1};
    point.diffuse = m.diffuse;
    point.material = &m;
    return rt::ShadePoint(point, lights, model, settings).x;
}

LightRecord Light(int32_t type, rt::Vec3 position, rt::Vec3 target) {
    LightRecord light{};
    light.type = type;
    light.positionX = position.x;
    light.positionY = position.y;
    light.positionZ = position.z;
    light.targetX = target.x;
    light.targetY = target.y;
    light.targetZ = target.z;
    light.colorRed = light.colorGreen = light.colorBlue = 1;
    light.multiplier = 1;
    return light;
}

TEST(LightingTest, PointLightFadesBetweenItsRangesOnlyWhenAttenuated) {
    LightRecord point = Light(kLightPoint, {0, 0, 1}, {0, 0, 0});
    point.innerRange = 2;
    point.outerRange = 12;
    EXPECT_NEAR(Brightness(point), 1.0, 1e-9);  // facing, no attenuation
    point.attenuationOn = 1;
    EXPECT_NEAR(Brightness(point), 1.0, 1e-9);  // nearer than the inner range: full
    point.positionZ = 12;                        // at the outer range: a tenth
    EXPECT_NEAR(Brightness(point), 0.1, 1e-9);
    point.positionZ = 7;  // halfway: 1 / (1 + 4.5)
    EXPECT_NEAR(Brightness(point), 1 / 5.5, 1e-9);
    point.outerRange = 2;  // no range between them: no fading
    EXPECT_NEAR(Brightness(point), 1.0, 1e-9);
}

TEST(LightingTest, SpotLightsItsConeAndFadesBetweenHotspotAndFalloff) {
    // From 1 unit above the surface, looking straight down at the origin.
    LightRecord spot = Light(kLightSpot, {0, 0, 1}, {0, 0, 0});
    spot.hotspot = 40;  // full angles
    spot.falloff = 60;
    auto at = [&](double degrees) {
        double x = std::tan(degrees * 3.14159265358979323846 / 180);
        rt::Vec3 p{x, 0, 0};
        double cosine = 1 / std::sqrt(1 + x * x);  // the surface's lambert term there
        return Brightness(spot, p) / cosine;
    };
    EXPECT_NEAR(at(0), 1.0, 1e-9);
    EXPECT_NEAR(at(19), 1.0, 1e-9);
    double between = at(25);
    EXPECT_GT(between, 0.05);
    EXPECT_LT(between, 0.95);
    EXPECT_EQ(at(31), 0.0);
    // The two angles in either order give the same cone.
    std::swap(spot.hotspot, spot.falloff);
    EXPECT_NEAR(at(25), between, 1e-12);
}

TEST(LightingTest, DirectionalLightFollowsTargetMinusPositionAndItsColour) {
    LightRecord sun = Light(kLightDirectional, {0, 0, 10}, {0, 0, 0});
    sun.colorRed = 0.5;
    sun.multiplier = 2;
    EXPECT_NEAR(Brightness(sun), 1.0, 1e-9);
    sun.positionX = 10;  // 45 degrees: cos 45
    sun.positionZ = 10;
    EXPECT_NEAR(Brightness(sun), std::sqrt(0.5), 1e-9);
    sun.positionZ = -10;  // from behind
    EXPECT_EQ(Brightness(sun), 0.0);
}

TEST(LightingTest, TheAmbientShareFillsOnlyWhatTheLightsLeave) {
    // A surface facing the light shows its own colour, never more, so its shading still reads.
    LightRecord sun = Light(kLightDirectional, {0, 0, 10}, {0, 0, 0});
    EXPECT_NEAR(Brightness(sun, {}, kShadingLambert, 0.35), 1.0, 1e-9);
    sun.positionX = 10 * std::sqrt(3.0);  // 60 degrees: half the light
    EXPECT_NEAR(Brightness(sun, {}, kShadingLambert, 0.35), 0.35 + 0.65 * 0.5, 1e-9);
    sun.positionX = 0;  // from behind: the ambient share alone
    sun.positionZ = -10;
    EXPECT_NEAR(Brightness(sun, {}, kShadingLambert, 0.35), 0.35, 1e-9);
}

TEST(LightingTest, AFilesLightsPastTheMostAreDroppedFaintestFirst) {
    scenes::ScenePtr scene = scenes::NewScene();
    const size_t count = rt::kMostFileLights + 6;
    for (size_t i = 0; i < count; ++i) {
        LightRecord* light = NewLightRecord(scene.get());
        LightRecord* next = light->next;
        *light = Light(kLightDirectional, {0, 0, 10}, {0, 0, 0});
        light->next = next;
        // The last light is the brightest; six of the faint ones are fainter still.
        light->multiplier = i + 1 == count ? 1.0 : i < 6 ? 0.001 : 0.01;
    }
    rt::Model model = rt::CopyScene(*scene);
    ASSERT_EQ(model.lights.size(), count);
    rt::FrameLights lights = rt::PrepareLights(model, rt::RenderSettings{});
    ASSERT_EQ(lights.lights.size(), rt::kMostFileLights);
    EXPECT_EQ(lights.lights.front().color.x, 1.0);
    for (const rt::PreparedLight& light : lights.lights) EXPECT_NE(light.color.x, 0.001);
}

TEST(LightingTest, ShadingModelsDifferInTheirHighlight) {
    // A light at the mirror direction of the eye: Phong and Blinn add a highlight, Lambert none,
    // constant ignores the light.
    LightRecord sun = Light(kLightDirectional, {0, 0, 10}, {0, 0, 0});
    double lambert = Brightness(sun, {}, kShadingLambert);
    EXPECT_GT(Brightness(sun, {}, kShadingPhong), lambert);
    EXPECT_GT(Brightness(sun, {}, kShadingBlinn), lambert);
    sun.positionZ = -10;
    EXPECT_EQ(Brightness(sun, {}, kShadingConstant), 1.0);  // diffuse colour, unlit
}

}  // namespace
