#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/runtime/render_helpers.h"
#include "tests/runtime/scene_builder.h"

namespace {

using renders::Picture;

const int32_t kSize = 32;

// Constant-shaded squares facing the eye: (colour, transparency, z) each, in scene order.
struct Layer {
    rt::Vec3 color;
    double transparency;
    double z;
};

rt::Model Layers(const std::vector<Layer>& layers, const char* opacityMap = nullptr) {
    scenes::ScenePtr scene = scenes::NewScene();
    for (size_t i = 0; i < layers.size(); ++i) {
        MaterialRecord* m = scenes::AddMaterial(scene.get(), layers[i].color, kShadingConstant);
        m->transparency = layers[i].transparency;
        if (opacityMap != nullptr) {
            std::strcpy(m->maps[kMapTransparency].imagePath, opacityMap);
            m->maps[kMapTransparency].amount = 1;
            m->maps[kMapTransparency].scaleU = m->maps[kMapTransparency].scaleV = 1;
        }
        scenes::AddSquare(scene.get(), 1.0 + 0.1 * i, layers[i].z, static_cast<int32_t>(i));
    }
    return rt::CopyScene(*scene);
}

rt::RenderSettings Over(double red, double green, double blue, double alpha) {
    rt::RenderSettings settings = renders::FrontView(kSize);
    settings.background[0] = red;
    settings.background[1] = green;
    settings.background[2] = blue;
    settings.background[3] = alpha;
    return settings;
}

// Red, green, blue and alpha of the middle pixel.
std::array<int, 4> Middle(const Picture& p) {
    const uint8_t* c = p.At(kSize / 2, kSize / 2);
    return {c[2], c[1], c[0], c[3]};
}

TEST(TransparencyTest, BackgroundShowsThroughATransparentMaterial) {
    rt::Model model = Layers({{{1, 0, 0}, 0.25, 0}});
    // Three quarters red over blue.
    EXPECT_EQ(Middle(renders::Render(model, Over(0, 0, 1, 1))), (std::array<int, 4>{191, 0, 64, 255}));
    // Over a clear background the pixel keeps the colour and takes the opacity as its alpha.
    EXPECT_EQ(Middle(renders::Render(model, Over(0, 0, 0, 0))), (std::array<int, 4>{255, 0, 0, 191}));
    // Where nothing is drawn the background stays as it is.
    Picture p = renders::Render(model, Over(0, 0, 1, 0.5));
    const uint8_t* corner = p.At(0, 0);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[3], 128);
}

TEST(TransparencyTest, SurfacesBlendFarthestFirstWhateverTheirOrderInTheScene) {
    // Half green in front of half red, over black: green half, red a quarter.
    Layer red{{1, 0, 0}, 0.5, -0.5}, green{{0, 1, 0}, 0.5, 0.5};
    Picture redFirst = renders::Render(Layers({red, green}), Over(0, 0, 0, 1));
    Picture greenFirst = renders::Render(Layers({green, red}), Over(0, 0, 0, 1));
    EXPECT_EQ(Middle(redFirst), (std::array<int, 4>{64, 128, 0, 255}));
    EXPECT_EQ(Middle(greenFirst), Middle(redFirst));
    // An opaque surface in front hides what lies behind it; one behind shows through.
    Layer wall{{0, 0, 1}, 0, 0};
    EXPECT_EQ(Middle(renders::Render(Layers({red, {{0, 0, 1}, 0, 0.8}}), Over(0, 0, 0, 1))),
              (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(Middle(renders::Render(Layers({wall, green}), Over(0, 0, 0, 1))), (std::array<int, 4>{0, 128, 128, 255}));
}

TEST(TransparencyTest, TransparencyValuesAtTheEnds) {
    struct Case {
        double transparency;
        std::array<int, 4> middle;
    } cases[] = {
        {0.0, {255, 0, 0, 255}},
        {0.5, {128, 0, 128, 255}},
        {-3.0, {255, 0, 0, 255}},                    // out of range: opaque
        {1.0, {255, 0, 0, 255}},                     // none could see it: written the other way round
        {std::nan(""), {255, 0, 0, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Middle(renders::Render(Layers({{{1, 0, 0}, c.transparency, 0}}), Over(0, 0, 1, 1))), c.middle)
            << c.transparency;
}

TEST(TransparencyTest, OpacityMapAlphaCutsTheSurface) {
    // Left half of the image clear, right half opaque.
    rt::Image image;
    image.width = 8;
    image.height = 1;
    for (int i = 0; i < 8; ++i) image.rgba.insert(image.rgba.end(), {255, 255, 255, static_cast<uint8_t>(i < 4 ? 0 : 255)});
    rt::Model model = Layers({{{1, 0, 0}, 0, 0}}, "cut.png");
    rt::RenderSettings settings = Over(0, 0, 1, 1);
    Picture p = renders::Render(model, settings, 0, [&](int32_t) { return &image; });
    // The square spans columns 10 to 22.
    const uint8_t* left = p.At(10, kSize / 2);
    const uint8_t* right = p.At(21, kSize / 2);
    EXPECT_LT(left[2], 40);
    EXPECT_GT(left[0], 215);
    EXPECT_GT(right[2], 215);
    EXPECT_LT(right[0], 40);
    // Without the image the map leaves the surface as it is.
    EXPECT_EQ(Middle(renders::Render(model, settings, 0, [](int32_t) { return nullptr; })),
              (std::array<int, 4>{255, 0, 0, 255}));
}

TEST(TransparencyTest, SeeThroughSurfacesAreTheSameInBands) {
    rt::Model model = Layers({{{1, 0, 0}, 0.5, -0.5}, {{0, 1, 0}, 0.3, 0.2}, {{0, 0, 1}, 0.6, 0.6}});
    rt::RenderSettings settings = Over(0.2, 0.2, 0.2, 0.4);
    Picture whole = renders::Render(model, settings);
    for (int32_t rows : {1, 5}) EXPECT_TRUE(renders::Render(model, settings, rows).bytes == whole.bytes) << rows;
}

}  // namespace
