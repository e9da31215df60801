#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/showcase_scene.h"

namespace {

using showcase::Pixel;
using showcase::Rgb;

const Rgb kBackground{26, 51, 153};
const Rgb kLine{255, 230, 0};

// Points of the showcase scene that tell the modes apart.
const rt::Vec3 kCrease{0.5, 0.0, 0.5};        // between the cube's right and front faces
const rt::Vec3 kSilhouette{-0.5, 0.0, 0.5};   // the front face's left edge, against the wall
const rt::Vec3 kHiddenCorner{-0.5, -0.5, -0.5};
const rt::Vec3 kWallSeam{0.0, 1.4, -1.2};     // where two quads of the flat wall meet
const rt::Vec3 kWallInside{-1.2, 1.0, -1.2};  // inside one quad of the wall, beside the cube

rt::RenderSettings ModeSettings(int32_t mode) {
    rt::RenderSettings settings = showcase::Settings();
    settings.renderMode = mode;
    settings.fillColor = {1, 0, 1};
    settings.lineColor = {1, 0.9, 0};
    settings.lineWidth = 3;
    settings.modeOpacity = 0.5;
    settings.creaseDegrees = 80;
    return settings;
}

struct Shot {
    renders::Picture picture;
    rt::RenderSettings settings;
    Rgb At(rt::Vec3 world) const { return showcase::At(picture, showcase::Project(settings, world)); }
    Rgb Face(int face) const { return showcase::Face(picture, settings, face); }
    int Count(const Rgb& c) const {
        int n = 0;
        for (int32_t y = 0; y < picture.height; ++y)
            for (int32_t x = 0; x < picture.width; ++x) n += showcase::At(picture, Pixel{x, y}) == c;
        return n;
    }
    bool Line(rt::Vec3 world) const { return At(world) == kLine; }
};

Shot Take(const rt::RenderSettings& settings, const rt::Model& model = showcase::Model()) {
    return {showcase::Render(model, settings), settings};
}
Shot Take(int32_t mode, const rt::Model& model = showcase::Model()) { return Take(ModeSettings(mode), model); }

// The default picture, and the default picture of the scene without its texture.
const Shot& Default() {
    static const Shot shot = Take(rt::kRenderDefault);
    return shot;
}
const Shot& Untextured() {
    static const Shot shot = [] {
        rt::Model model = showcase::Model();
        for (rt::Material& m : model.materials) m.diffuseMap.texture = -1;
        return Take(rt::kRenderDefault, model);
    }();
    return shot;
}

bool Between(const Rgb& c, const Rgb& a, const Rgb& b) {
    auto in = [](int v, int x, int y) { return v > std::min(x, y) && v < std::max(x, y); };
    auto channel = [&](int v, int x, int y) { return x == y ? v == x : in(v, x, y); };
    return channel(c.r, a.r, b.r) && channel(c.g, a.g, b.g) && channel(c.b, a.b, b.b);
}

void FacesAre(const Shot& shot, const Shot& reference) {
    for (int f = 0; f < 3; ++f) EXPECT_TRUE(shot.Face(f) == reference.Face(f)) << "face " << f;
}

void FacesShowBackground(const Shot& shot) {
    for (int f = 0; f < 3; ++f) EXPECT_TRUE(shot.Face(f) == kBackground) << "face " << f;
    EXPECT_TRUE(shot.At(kWallInside) == kBackground);
}

struct ModeCase {
    int32_t mode;
    const char* name;
    std::function<void(const Shot&)> check;
};

const ModeCase kModes[] = {
    {rt::kRenderDefault, "Default", [](const Shot& s) {
         EXPECT_EQ(s.Count(kLine), 0);
         EXPECT_FALSE(s.At(kWallInside) == Untextured().At(kWallInside));  // textured
         FacesAre(s, Untextured());
     }},
    {rt::kRenderBoundingBox, "BoundingBox", [](const Shot& s) {
         // Only the box's edges: line colour over background, nothing else.
         int lines = s.Count(kLine);
         EXPECT_GT(lines, 300);
         EXPECT_EQ(lines + s.Count(kBackground), s.picture.width * s.picture.height);
     }},
    {rt::kRenderTransparentBoundingBox, "TransparentBoundingBox", [](const Shot& s) {
         // The background shows through the box's faces, tinted by the fill colour.
         EXPECT_EQ(s.Count(kLine), 0);
         EXPECT_TRUE(Between(s.Face(2), kBackground, Rgb{255, 0, 255}));
         EXPECT_TRUE(Between(s.At(kWallInside), kBackground, Rgb{255, 0, 255}));
     }},
    {rt::kRenderTransparentBoundingBoxOutline, "TransparentBoundingBoxOutline", [](const Shot& s) {
         EXPECT_GT(s.Count(kLine), 300);
         EXPECT_TRUE(Between(s.Face(2), kBackground, Rgb{255, 0, 255}));
     }},
    {rt::kRenderVertices, "Vertices", [](const Shot& s) {
         // Points at the corners, background everywhere else.
         EXPECT_TRUE(s.Line({0.5, 0.5, 0.5}));
         EXPECT_TRUE(s.Line(kHiddenCorner));
         EXPECT_TRUE(s.Line({-1.7, -1.7, -1.2}));
         FacesShowBackground(s);
         EXPECT_FALSE(s.Line(kCrease));
         EXPECT_LT(s.Count(kLine), 200);
     }},
    {rt::kRenderShadedVertices, "ShadedVertices", [](const Shot& s) {
         // The points take the light: the file's green light.
         Rgb corner = s.At({0.5, 0.5, 0.5});
         EXPECT_GT(corner.g, corner.r + 30);
         EXPECT_FALSE(corner == kBackground);
         EXPECT_EQ(s.Count(kLine), 0);
         FacesShowBackground(s);
     }},
    {rt::kRenderWireframe, "Wireframe", [](const Shot& s) {
         // Every edge, also those behind the cube, and no face.
         EXPECT_TRUE(s.Line(kCrease));
         EXPECT_TRUE(s.Line(kHiddenCorner));
         EXPECT_TRUE(s.Line(kWallSeam));
         EXPECT_EQ(s.Count(kLine) + s.Count(kBackground), s.picture.width * s.picture.height);
     }},
    {rt::kRenderShadedWireframe, "ShadedWireframe", [](const Shot& s) {
         // The default picture with its visible edges drawn over it.
         FacesAre(s, Default());
         EXPECT_TRUE(s.At(kWallInside) == Default().At(kWallInside));
         EXPECT_TRUE(s.Line(kCrease));
         EXPECT_TRUE(s.Line(kWallSeam));
         EXPECT_FALSE(s.Line(kHiddenCorner));
     }},
    {rt::kRenderSolid, "Solid", [](const Shot& s) {
         // The lit colours of the materials, without the texture.
         EXPECT_EQ(s.picture.bytes, Untextured().picture.bytes);
     }},
    {rt::kRenderTransparent, "Transparent", [](const Shot& s) {
         // The background shows through the model at half opacity.
         EXPECT_TRUE(Between(s.At(kWallInside), kBackground, Default().At(kWallInside)));
         EXPECT_FALSE(s.Face(2) == Default().Face(2));
         EXPECT_EQ(s.Count(kLine), 0);
     }},
    {rt::kRenderSolidWireframe, "SolidWireframe", [](const Shot& s) {
         FacesAre(s, Untextured());
         EXPECT_TRUE(s.At(kWallInside) == Untextured().At(kWallInside));
         EXPECT_TRUE(s.Line(kCrease));
         EXPECT_TRUE(s.Line(kWallSeam));
         EXPECT_FALSE(s.Line(kHiddenCorner));
     }},
    {rt::kRenderTransparentWireframe, "TransparentWireframe", [](const Shot& s) {
         EXPECT_TRUE(Between(s.At(kWallInside), kBackground, Default().At(kWallInside)));
         EXPECT_TRUE(s.Line(kHiddenCorner));  // seen through the cube
         EXPECT_TRUE(s.Line(kCrease));
     }},
    {rt::kRenderLineIllustration, "LineIllustration", [](const Shot& s) {
         // Outline and creases on the background; not the seam of the flat wall, nothing hidden.
         FacesShowBackground(s);
         EXPECT_TRUE(s.Line(kCrease));
         EXPECT_TRUE(s.Line(kSilhouette));
         EXPECT_TRUE(s.Line({-1.7, 0.0, -1.2}));
         EXPECT_FALSE(s.Line(kWallSeam));
         EXPECT_FALSE(s.Line(kHiddenCorner));
     }},
    {rt::kRenderSolidOutline, "SolidOutline", [](const Shot& s) {
         // The solid picture with the outline only: not the crease inside it.
         FacesAre(s, Untextured());
         EXPECT_TRUE(s.Line(kSilhouette));
         EXPECT_FALSE(s.Line(kCrease));
         EXPECT_FALSE(s.Line(kWallSeam));
     }},
    {rt::kRenderShadedIllustration, "ShadedIllustration", [](const Shot& s) {
         FacesAre(s, Default());
         EXPECT_TRUE(s.At(kWallInside) == Default().At(kWallInside));
         EXPECT_TRUE(s.Line(kCrease));
         EXPECT_TRUE(s.Line(kSilhouette));
         EXPECT_FALSE(s.Line(kWallSeam));
     }},
    {rt::kRenderHiddenWireframe, "HiddenWireframe", [](const Shot& s) {
         // Every visible edge on the background; the faces hide what lies behind them.
         FacesShowBackground(s);
         EXPECT_TRUE(s.Line(kCrease));
         EXPECT_TRUE(s.Line(kWallSeam));
         EXPECT_FALSE(s.Line(kHiddenCorner));
     }},
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class RenderModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RenderModeTest, PictureShowsWhatTheModeIsNamedFor) {
    GetParam().check(Take(GetParam().mode));
}

INSTANTIATE_TEST_SUITE_P(Modes, RenderModeTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(RenderModesTest, NoTwoModesGiveTheSamePicture) {
    std::vector<Shot> shots;
    for (const ModeCase& mode : kModes) {
        shots.push_back(Take(mode.mode));
        for (size_t i = 0; i + 1 < shots.size(); ++i)
            EXPECT_FALSE(shots[i].picture.bytes == shots.back().picture.bytes) << kModes[i].name << " and " << mode.name;
    }
}

int Distance(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(RenderModesTest, ValuesSetLineWidthPointSizeOpacityAndCreaseAngle) {
    auto with = [](int32_t mode, auto change) {
        rt::RenderSettings settings = ModeSettings(mode);
        change(settings);
        return Take(settings);
    };
    auto width = [](double w) { return [w](rt::RenderSettings& s) { s.lineWidth = w; }; };
    EXPECT_GT(with(rt::kRenderWireframe, width(4)).Count(kLine), with(rt::kRenderWireframe, width(1)).Count(kLine) * 5 / 2);
    EXPECT_GT(with(rt::kRenderVertices, width(6)).Count(kLine), with(rt::kRenderVertices, width(2)).Count(kLine) * 4);

    Rgb opaque = Default().At(kWallInside);
    auto opacity = [&](double o) {
        return with(rt::kRenderTransparent, [o](rt::RenderSettings& s) { s.modeOpacity = o; }).At(kWallInside);
    };
    EXPECT_LT(Distance(opacity(0.8), opaque), Distance(opacity(0.2), opaque));
    EXPECT_LT(Distance(opacity(0.2), kBackground), Distance(opacity(0.8), kBackground));
    EXPECT_TRUE(opacity(0) == kBackground);

    // The cube's edges meet at 90 degrees: creases under a limit of 80, not under one of 100.
    Shot blunt = with(rt::kRenderLineIllustration, [](rt::RenderSettings& s) { s.creaseDegrees = 100; });
    EXPECT_FALSE(blunt.Line(kCrease));
    EXPECT_TRUE(blunt.Line(kSilhouette));
}

TEST(RenderModesTest, NothingHidesTheEdgesOfAFaceSeenAtAGrazingAngle) {
    // A lone square tilted nearly edge-on: every edge is in sight, so hiding edges behind faces
    // must leave all of them, line for line as the plain wireframe has them.
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMaterial(scene.get(), {1, 1, 1}, kShadingLambert);
    const double c = std::cos(80 * renders::kPi / 180), s = std::sin(80 * renders::kPi / 180);
    scenes::AddMesh(scene.get(), {{-1, -c, -s}, {1, -c, -s}, {1, c, s}, {-1, c, s}}, {{0, 1, 2, 3}}, 0);
    rt::Model model = rt::CopyScene(*scene);
    for (int32_t mode : {rt::kRenderLineIllustration, rt::kRenderHiddenWireframe, rt::kRenderSolidWireframe}) {
        rt::RenderSettings settings = ModeSettings(mode);
        settings.view.cameraToWorld = rt::LookAt({0, 0, 4}, {0, 0, 0}, 0);
        rt::RenderSettings wire = settings;
        wire.renderMode = rt::kRenderWireframe;
        EXPECT_EQ(Take(settings, model).Count(kLine), Take(wire, model).Count(kLine)) << mode;
    }
}

TEST(RenderModesTest, UnknownModesDrawAsTheDefault) {
    for (int32_t mode : {-1, 16, 1000}) EXPECT_EQ(Take(mode).picture.bytes, Default().picture.bytes) << mode;
}

}  // namespace
