/*
 * Draws the same model whole and in horizontal bands and demands pictures equal to the byte, in
 * both projections and in sixteen render modes. BuildFrame prepares the geometry for a view once,
 * and RenderRegion then fills one region of the picture from it, so the bands of a picture can
 * share one frame. Further tests reuse a frame across different models and sizes, and check that
 * drawing leaves the bytes around its target alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "runtime/render_model.h"
#include "tests/runtime/render_helpers.h"
#include "tests/runtime/scene_builder.h"

namespace {

using renders::Picture;
using renders::Render;

// A scene with every kind of pixel: lit and textured faces, edges meeting inside the image,
// a face through the near plane, and background.
rt::Model BusyModel() {
    scenes::ScenePtr scene = scenes::NewScene();
    scene->ambientRed = scene->ambientGreen = scene->ambientBlue = 0.1;
    MaterialRecord* textured = scenes::AddMaterial(scene.get(), {0.8, 0.7, 0.2}, kShadingPhong);
    textured->specularRed = textured->specularGreen = textured->specularBlue = 1;
    // The pixels come from the callback that the tests pass to Render, which answers any index
    // with the checker image.
    std::strcpy(textured->maps[kMapDiffuse].imagePath, "checker.png");
    textured->maps[kMapDiffuse].scaleU = 3;
    textured->maps[kMapDiffuse].scaleV = 2;
    scenes::AddMaterial(scene.get(), {0.2, 0.4, 0.9}, kShadingBlinn);
    scenes::AddSquare(scene.get(), 1.5, 0.0, 0);
    // The second triangle shares an edge with the first and runs out to z = 4, so the two faces
    // meet inside the picture while one of them leaves the view in depth.
    scenes::AddMesh(scene.get(), {{-1.2, -0.9, 0.4}, {0.9, -0.3, -0.6}, {0.1, 1.1, 0.3}, {2.5, 0.2, 4.0}},
                    {{0, 1, 2}, {1, 3, 2}}, 1);
    scenes::AddLight(scene.get(), kLightPoint, {1, 1, 2}, {0, 0, 0});
    LightRecord* spot = scenes::AddLight(scene.get(), kLightSpot, {-1, 0.5, 1.5}, {0, 0, 0});
    spot->colorGreen = 0.5;
    return rt::CopyScene(*scene);
}

// Four by four opaque pixels. Red is 230 where column plus row is odd and 20 elsewhere, with green
// its complement, so neighbours differ strongly and a sample taken one texel off changes the
// bytes.
rt::Image Checker() {
    rt::Image image;
    image.width = image.height = 4;
    for (int i = 0; i < 16; ++i) {
        uint8_t v = ((i % 4) + (i / 4)) % 2 ? 230 : 20;
        image.rgba.insert(image.rgba.end(), {v, static_cast<uint8_t>(255 - v), 128, 255});
    }
    return image;
}

// The parameter chooses the projection, true for orthographic. The plain TESTs below share the
// suite name but not this fixture.
class BandTest : public ::testing::TestWithParam<bool> {};

TEST_P(BandTest, WholeImageAndBandsOfOneSevenAndSixtyFourRowsAreTheSame) {
    rt::Model model = BusyModel();
    rt::Image checker = Checker();
    rt::RenderSettings settings = renders::FrontView(0);
    settings.viewport = {150, 130, 0, 0, 150, 130};
    settings.view.orthographic = GetParam();
    settings.view.inverseZoom = 0.3;
    settings.view.explicitDepth = true;
    settings.view.nearDistance = 2.0;  // cuts the far corner of the second mesh
    settings.view.farDistance = 50;
    settings.background[3] = 1;
    // The callback returns a pointer to the local image, which therefore has to outlive the Render
    // calls.
    auto textures = [&](int32_t) { return &checker; };
    Picture whole = Render(model, settings, 0, textures);
    int covered = 0;
    for (size_t i = 3; i < whole.bytes.size(); i += 4) covered += whole.bytes[i] == 255;
    ASSERT_GT(covered, 1000);
    // The 130 rows do not divide evenly by 7 or 64, so the last band is shorter: 18 bands of 7
    // leave 4 rows, and two of 64 leave 2.
    for (int32_t rows : {1, 7, 64}) {
        Picture banded = Render(model, settings, rows, textures);
        EXPECT_TRUE(banded.bytes == whole.bytes) << "bands of " << rows;
    }
    settings.renderMode = rt::kRenderWireframe;
    // Lines this wide can straddle the edge between two bands, and each band has to draw its own
    // share.
    settings.lineWidth = 2.5;
    EXPECT_TRUE(Render(model, settings, 7, textures).bytes == Render(model, settings, 0, textures).bytes);
}

TEST_P(BandTest, EveryRenderModeIsTheSameInBands) {
    rt::Model model = BusyModel();
    rt::Image checker = Checker();
    auto textures = [&](int32_t) { return &checker; };
    rt::RenderSettings settings = renders::FrontView(0);
    settings.viewport = {90, 70, 0, 0, 90, 70};
    settings.view.orthographic = GetParam();
    settings.view.inverseZoom = 0.3;
    settings.background[2] = 0.5;
    // A half-transparent background makes blending show in the bytes, including the alpha.
    settings.background[3] = 0.5;
    settings.lineWidth = 2.5;
    for (int32_t mode = 0; mode < 16; ++mode) {
        settings.renderMode = mode;
        Picture whole = Render(model, settings, 0, textures);
        for (int32_t rows : {1, 13}) EXPECT_TRUE(Render(model, settings, rows, textures).bytes == whole.bytes) << "mode " << mode << ", bands of " << rows;
    }
}

INSTANTIATE_TEST_SUITE_P(Projections, BandTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Orthographic" : "Perspective";
                         });

// A frame's lists and scratch are kept from one frame to the next: a frame drawn after others,
// of other sizes, modes and models, in bands or whole, comes out as a fresh one does.
TEST(BandTest, FramesDrawnOneAfterAnotherAreTheSameAsFreshOnes) {
    rt::Model busy = BusyModel();
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMaterial(scene.get(), {0.3, 0.9, 0.5}, kShadingLambert);
    scenes::AddMesh(scene.get(), {{-2, -2, 0}, {2, -1.5, -1}, {0.5, 2, 0.5}}, {{0, 1, 2}}, 0);
    rt::Model big = rt::CopyScene(*scene);
    struct Step {
        const rt::Model* model;
        int32_t width, height, mode, bandRows;
    };
    const Step kSteps[] = {{&big, 150, 130, rt::kRenderDefault, 0},     {&busy, 60, 40, rt::kRenderDefault, 0},
                           {&busy, 150, 130, rt::kRenderHiddenWireframe, 7}, {&big, 200, 90, rt::kRenderTransparent, 0},
                           {&busy, 150, 130, rt::kRenderDefault, 13},   {&big, 40, 170, rt::kRenderSolidOutline, 0},
                           {&busy, 150, 130, rt::kRenderDefault, 0}};
    // Declared outside the loop on purpose: each step builds into the lists the step before it
    // left behind, so stale entries from a larger picture or another model would show.
    rt::FrameGeometry frame;
    for (const Step& step : kSteps) {
        rt::RenderSettings settings = renders::FrontView(0);
        settings.viewport = {step.width, step.height, 0, 0, step.width, step.height};
        settings.renderMode = step.mode;
        settings.background[3] = 1;
        Picture fresh = Render(*step.model, settings, step.bandRows);
        Picture kept = fresh;
        // The copy supplies only the size. Overwriting its bytes makes a pixel that no band writes
        // differ from the fresh picture instead of matching by accident.
        std::fill(kept.bytes.begin(), kept.bytes.end(), 0xCD);
        // Built once with the full viewport, before the loop narrows it to a band.
        rt::BuildFrame(*step.model, settings, rt::ComputeBounds(*step.model, settings.modelMatrix), frame);
        int32_t bandRows = step.bandRows > 0 ? step.bandRows : step.height;
        for (int32_t top = 0; top < step.height; top += bandRows) {
            int32_t rows = std::min(bandRows, step.height - top);
            // The first two numbers stay the size of the whole picture, and the rest give the
            // band's corner and size. The target starts at the band's own first row, so row 0 of
            // the target is row `top` of the picture.
            settings.viewport = {step.width, step.height, 0, top, step.width, rows};
            uint8_t* first = &kept.bytes[static_cast<size_t>(top) * step.width * 4];
            rt::TargetImage target{step.width, rows, step.width * 4, first};
            rt::RenderRegion(frame, *step.model, settings, {}, target);
        }
        EXPECT_TRUE(kept.bytes == fresh.bytes) << step.width << " x " << step.height << ", mode " << step.mode;
    }
}

TEST(BandTest, NothingIsWrittenOutsideTheBandOrTheImage) {
    rt::Model model = BusyModel();
    rt::RenderSettings settings = renders::FrontView(40);
    // A band of rows 10..19 and columns 5..29 into an image of 20 x 8 pixels with padded rows.
    settings.viewport = {40, 40, 5, 10, 25, 10};
    // Each row has 80 bytes of pixels and 12 of padding. The band is 25 x 10, larger than the
    // image in both directions, so columns and rows both have to be clipped.
    const int32_t rowBytes = 20 * 4 + 12;
    // The image starts 32 bytes in, which leaves 32 guard bytes before it and 32 after its last
    // row.
    std::vector<uint8_t> buffer(rowBytes * 8 + 64, 0xAB);
    rt::TargetImage target{20, 8, rowBytes, buffer.data() + 32};
    rt::FrameGeometry frame = rt::BuildFrame(model, settings, rt::ComputeBounds(model, settings.modelMatrix));
    rt::RenderRegion(frame, model, settings, {}, target);
    for (size_t i = 0; i < buffer.size(); ++i) {
        // The test for i >= 32 comes first because i - 32 is unsigned and would wrap below that.
        // Byte 112 is the first padding byte of row 0.
        bool inside = i >= 32 && i < 32 + 8u * rowBytes && (i - 32) % rowBytes < 80;
        if (!inside) {
            ASSERT_EQ(buffer[i], 0xAB) << "byte " << i;
        }
    }
    // Refused outright: rows shorter than the band's width.
    std::vector<uint8_t> narrow(16 * 8, 0xAB);
    // A row of 20 pixels needs 80 bytes and this one has 16, so no byte may change.
    rt::TargetImage tooNarrow{20, 8, 16, narrow.data()};
    rt::RenderRegion(frame, model, settings, {}, tooNarrow);
    for (uint8_t b : narrow) ASSERT_EQ(b, 0xAB);
}

}  // namespace
