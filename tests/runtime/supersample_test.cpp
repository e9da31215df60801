/*
 * Checks pictures drawn with 2 x 2 samples a pixel, byte for byte. The fixture tests go through a
 * runtime instance and compare its hardware pictures with software ones, whole and in bands. The
 * remaining tests call the resolve functions directly: they scale the settings, build one frame
 * from them and draw bands of it into buffers whose bytes they can inspect. They also cover sizes
 * too large to double and targets smaller than the band.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "runtime/supersample_resolve.h"
#include "tests/runtime/instance_fixture.h"
#include "tests/runtime/render_helpers.h"

namespace {

const int32_t kSize = 32;

// A lit white triangle whose slanted edges cross pixels part way.
scenes::ScenePtr Triangle() {
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMaterial(scene.get(), {1, 1, 1}, kShadingLambert);
    scenes::AddMesh(scene.get(), {{-1, -0.8, 0}, {1.1, -0.5, 0}, {-0.2, 1, 0}}, {{0, 1, 2}}, 0);
    return scene;
}

// Counts pixels whose fourth byte, the alpha, is neither 0 nor 255. Such values appear where a
// shape covers only some of a pixel's samples, so a single-sampled picture gives 0.
int32_t PartlyCovered(const std::vector<uint8_t>& image) {
    int32_t count = 0;
    for (size_t i = 3; i < image.size(); i += 4) count += image[i] != 0 && image[i] != 255;
    return count;
}

// Loads the triangle before each test. The scene is held in a member so that its records outlive
// the load and last as long as the test.
class SupersampleTest : public InstanceTest {
protected:
    void SetUp() override {
        InstanceTest::SetUp();
        scene_ = Triangle();
        ASSERT_TRUE(LoadCell(scene_.get()));
    }
    scenes::ScenePtr scene_;
};

TEST_F(SupersampleTest, TheHardwareRendererIsTheMeanOfFourSamplesAPixel) {
    std::vector<uint8_t> software = RenderImage(kSize, kSize);
    std::vector<uint8_t> hardware = RenderImage(kSize, kSize, 0, true);
    EXPECT_EQ(PartlyCovered(software), 0);
    EXPECT_GT(PartlyCovered(hardware), kSize / 2) << "edges are smoothed";
    // Each pixel is the rounded mean of the 2 x 2 block of the picture drawn twice as large.
    std::vector<uint8_t> large = RenderImage(2 * kSize, 2 * kSize);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            for (int32_t c = 0; c < 4; ++c) {
                int sum = 0;
                // s walks the block row by row: s / 2 is the row and s % 2 the column. For pixel
                // (3, 5) and s = 2 that is row 11, column 6 of the large picture.
                for (int32_t s = 0; s < 4; ++s)
                    sum += large[((2 * y + s / 2) * 2 * kSize + 2 * x + s % 2) * 4 + c];
                // Adding 2 before dividing by 4 rounds to the nearest value, with halves going up:
                // samples 0, 0, 255, 255 sum to 510 and give 128, not 127.
                ASSERT_EQ(hardware[(y * kSize + x) * 4 + c], (sum + 2) / 4) << x << ", " << y << " byte " << c;
            }
}

TEST_F(SupersampleTest, SupersampledBandsAreAlikeAndTheSameEachTime) {
    std::vector<uint8_t> whole = RenderImage(kSize, kSize, 0, true);
    // Seven does not divide 32, so the last band has 4 rows; 64 is more than the picture has, so
    // one band holds everything.
    for (int32_t rows : {1, 7, 64}) EXPECT_TRUE(RenderImage(kSize, kSize, rows, true) == whole) << rows;
    EXPECT_TRUE(RenderImage(kSize, kSize, 0, true) == whole);
}

TEST_F(SupersampleTest, SoftwareStaysSingleSampled) {
    std::vector<uint8_t> software = RenderImage(kSize, kSize);
    RendererInfo info{};
    ASSERT_EQ(v_->GetRendererInfo(instance_, 1, &info), 1);
    ASSERT_EQ(info.software, 1);
    // Once the renderer that reports itself as software is selected, asking for the hardware
    // picture still gives the single-sampled one.
    v_->SelectRenderer(instance_, info.id);
    EXPECT_TRUE(RenderImage(kSize, kSize, 0, true) == software);
    EXPECT_TRUE(RenderImage(kSize, kSize, 3, false) == software);
}

// Textured, lit faces and a face through the near plane, in both projections and as edges.
TEST(SupersampleResolveTest, BandsOfOneSevenAndSixtyFourRowsResolveAlike) {
    scenes::ScenePtr scene = Triangle();
    // The path only gives the material a texture. No file is opened, as the lookup below answers
    // every index with the checker.
    std::strcpy(scenes::AddMaterial(scene.get(), {0.9, 0.5, 0.1}, kShadingPhong)->maps[kMapDiffuse].imagePath, "c.png");
    scenes::AddSquare(scene.get(), 1.6, -0.3, 1);
    scenes::AddMesh(scene.get(), {{-1, 0.6, 4}, {1, 0.9, -2}, {0.3, -1, 1}}, {{0, 1, 2}});
    scenes::AddLight(scene.get(), kLightPoint, {1, 1, 2}, {0, 0, 0});
    rt::Model model = rt::CopyScene(*scene);
    rt::Image checker;
    checker.width = checker.height = 2;
    checker.rgba = {250, 10, 10, 255, 10, 250, 10, 255, 10, 10, 250, 255, 200, 200, 200, 255};
    rt::TextureLookup textures = [&](int32_t) { return &checker; };
    for (bool orthographic : {false, true})
        for (int32_t mode : {rt::kRenderDefault, rt::kRenderWireframe}) {
            // The size passed here does not matter, because the next line replaces the viewport:
            // full width and height, then x, y, width and height of the part to draw.
            rt::RenderSettings settings = renders::FrontView(0);
            settings.viewport = {70, 50, 0, 0, 70, 50};
            settings.view.orthographic = orthographic;
            settings.view.inverseZoom = 0.35;
            settings.renderMode = mode;
            settings.lineWidth = 1.5;
            rt::RenderSettings scaled = rt::Supersampled(settings, 2);
            // Built once from the whole scaled viewport and shared by the bands, so they differ
            // only in the rows they draw.
            rt::FrameGeometry frame = rt::BuildFrame(model, scaled, rt::ComputeBounds(model, scaled.modelMatrix));
            auto render = [&](int32_t rows) {
                // Filled with 0xCD so that a row missed by one band height shows up as a
                // difference from the whole picture.
                std::vector<uint8_t> pixels(70 * 50 * 4, 0xCD);
                for (int32_t top = 0; top < 50; top += rows) {
                    // The last band may be shorter: with 7 rows a band, top = 49 leaves 1 row.
                    int32_t n = std::min(rows, 50 - top);
                    rt::RenderSettings band = rt::Supersampled(settings, 2);
                    // The band is measured in sample rows, the target in pixel rows. For top = 7
                    // and n = 7 the band starts at 14 and is 14 high, while the target starts at
                    // row 7.
                    band.viewport.y = 2 * top;
                    band.viewport.height = 2 * n;
                    rt::TargetImage target{70, n, 70 * 4, &pixels[static_cast<size_t>(top) * 70 * 4]};
                    rt::RenderSupersampled(frame, model, band, textures, target, 2);
                }
                return pixels;
            };
            std::vector<uint8_t> whole = render(50);
            EXPECT_GT(PartlyCovered(whole), 0);
            for (int32_t rows : {1, 7, 64})
                EXPECT_TRUE(render(rows) == whole) << rows << " rows, mode " << mode << (orthographic ? ", orthographic" : "");
        }
}

TEST(SupersampleResolveTest, FactorsThatWouldOverflowFallBackToOne) {
    // 1073741824, the smallest value whose double no longer fits in 32 signed bits.
    const int32_t big = std::numeric_limits<int32_t>::max() / 2 + 1;
    // The case with x = big - 10 fails only on its right edge: doubled, x is 2147483628 and the
    // width 40, which both fit, but their sum is past 2147483647.
    struct Case {
        rt::Viewport viewport;
        int32_t factor;
    } cases[] = {
        {{100, 100, 0, 0, 100, 100}, 2},
        {{big, 100, 0, 0, 100, 100}, 1},
        {{100, big, 0, 0, 100, 100}, 1},
        {{100, 100, big - 10, 0, 20, 100}, 1},
        {{100, 100, 0, 0, 100, big}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::SampleFactor(c.viewport, 2), c.factor);
    EXPECT_EQ(rt::SampleFactor(cases[0].viewport, 1), 1);
}

TEST(SupersampleResolveTest, NothingIsWrittenOutsideTheBandOrTheImage) {
    scenes::ScenePtr scene = Triangle();
    rt::Model model = rt::CopyScene(*scene);
    rt::RenderSettings settings = renders::FrontView(40);
    // The band is 25 x 10 pixels and the target below 20 x 8, so the drawing has to be cut off on
    // the right and at the bottom.
    settings.viewport = {40, 40, 5, 10, 25, 10};
    rt::RenderSettings scaled = rt::Supersampled(settings, 2);
    rt::FrameGeometry frame = rt::BuildFrame(model, scaled, rt::ComputeBounds(model, scaled.modelMatrix));
    // Rows 10..19 and columns 5..29 into an image of 20 x 8 pixels with padded rows.
    const int32_t rowBytes = 20 * 4 + 12;
    // Eight rows of 92 bytes with 32 guard bytes on either side, all set to a known value.
    std::vector<uint8_t> buffer(rowBytes * 8 + 64, 0xAB);
    rt::TargetImage target{20, 8, rowBytes, buffer.data() + 32};
    rt::RenderSupersampled(frame, model, scaled, {}, target, 2);
    int32_t drawn = 0;
    for (size_t i = 0; i < buffer.size(); ++i) {
        // Inside means past the leading guard and within the first 80 bytes of a row. Byte 112 is
        // offset 80 of the first row, so it is padding and must stay 0xAB.
        bool inside = i >= 32 && i < 32 + 8u * rowBytes && (i - 32) % rowBytes < 80;
        if (!inside) {
            ASSERT_EQ(buffer[i], 0xAB) << "byte " << i;
        }
        drawn += inside && buffer[i] != 0xAB;
    }
    // Without this the loop would also pass if nothing had been drawn at all.
    EXPECT_GT(drawn, 0);
    // A row of 20 pixels needs 80 bytes but the target claims 16, so the call must leave the whole
    // buffer alone.
    std::vector<uint8_t> narrow(16 * 8, 0xAB);
    rt::TargetImage tooNarrow{20, 8, 16, narrow.data()};
    rt::RenderSupersampled(frame, model, scaled, {}, tooNarrow, 2);
    for (uint8_t b : narrow) ASSERT_EQ(b, 0xAB);
}

}  // namespace
