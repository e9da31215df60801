/*
 * Renders the showcase scene under each light mode and checks the colours of three cube faces
 * against what sets that mode apart. The table pairs a mode with a check; the parameterised test
 * renders a picture, samples it into three colours and hands them to that check. Two further tests
 * compare modes with each other: one moves the eye to see which face is brightest, the other
 * compares whole pictures byte by byte.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/showcase_scene.h"

namespace {

using showcase::Face;
using showcase::Rgb;

struct Faces {
    Rgb face[3];
    // Returns a reference into `face`, so callers can turn its address into a face index; it lives
    // no longer than this object. On a tie the lowest index wins.
    const Rgb& Brightest() const {
        return *std::max_element(face, face + 3, [](const Rgb& a, const Rgb& b) { return a.Sum() < b.Sum(); });
    }
    const Rgb& Darkest() const {
        return *std::min_element(face, face + 3, [](const Rgb& a, const Rgb& b) { return a.Sum() < b.Sum(); });
    }
};

Faces FacesOf(const renders::Picture& p, const rt::RenderSettings& settings) {
    Faces f;
    for (int i = 0; i < 3; ++i) f.face[i] = Face(p, settings, i);
    return f;
}

// Compares neighbouring channels only, so red and blue may lie up to 4 apart: 100, 102, 104 still
// passes.
bool Neutral(const Rgb& c) { return std::abs(c.r - c.g) <= 2 && std::abs(c.g - c.b) <= 2; }

struct SchemeCase {
    int32_t mode;
    const char* name;
    std::function<void(const Faces&)> check;
};

const SchemeCase kSchemes[] = {
    {rt::kLightsFromFile, "LightsFromFile", [](const Faces& f) {
         // The scene's one light is green.
         const Rgb& lit = f.Brightest();
         EXPECT_GT(lit.g, lit.r + 60);
         EXPECT_GT(lit.g, lit.b + 40);
     }},
    {rt::kNoLights, "NoLights", [](const Faces& f) {
         // Ambient and emission only: the cube is flat and black.
         for (const Rgb& c : f.face) EXPECT_TRUE(c == f.face[0] && c.Sum() < 30);
     }},
    {rt::kWhiteLights, "WhiteLights", [](const Faces& f) {
         for (const Rgb& c : f.face) EXPECT_TRUE(Neutral(c));
         EXPECT_GT(f.Brightest().g, 120);
         EXPECT_GT(f.Brightest().Sum() - f.Darkest().Sum(), 60);  // shaded, not flat
     }},
    {rt::kDayLights, "DayLights", [](const Faces& f) {
         // A warm sun, and a cool sky on some face.
         EXPECT_GT(f.Brightest().r, f.Brightest().b + 25);
         EXPECT_TRUE(std::any_of(f.face, f.face + 3, [](const Rgb& c) { return c.b > c.r + 10; }));
     }},
    {rt::kHardLights, "HardLights", [](const Faces& f) {
         // One strong key, hardly any fill.
         EXPECT_GT(f.Brightest().g, 200);
         EXPECT_LT(f.Darkest().g, 40);
     }},
    {rt::kPrimaryColorLights, "PrimaryColorLights", [](const Faces& f) {
         // Each primary leads on some face.
         auto leads = [&](int Rgb::*channel) {
             return std::any_of(f.face, f.face + 3, [&](const Rgb& c) {
                 // Multiplying by the comparison zeroes the channel under test, leaving the larger
                 // of the other two. For red, (130, 50, 20) gives 2 * 50 + 10 = 110, and 130
                 // passes.
                 return c.*channel > 2 * std::max({c.r * (channel != &Rgb::r), c.g * (channel != &Rgb::g),
                                                   c.b * (channel != &Rgb::b)}) + 10;
             });
         };
         EXPECT_TRUE(leads(&Rgb::r));
         EXPECT_TRUE(leads(&Rgb::g));
         EXPECT_TRUE(leads(&Rgb::b));
     }},
    {rt::kNightLights, "NightLights", [](const Faces& f) {
         const Rgb& lit = f.Brightest();
         EXPECT_LT(lit.b, 110);
         EXPECT_GT(lit.b, lit.r + 20);
         EXPECT_GT(lit.b, lit.g + 10);
     }},
    {rt::kBlueLights, "BlueLights", [](const Faces& f) {
         // Blue must beat all of red plus half of green: (20, 60, 55) passes, as 20 + 30 = 50.
         for (const Rgb& c : f.face) EXPECT_GT(c.b, c.r + c.g / 2) << c.r << " " << c.g << " " << c.b;
         EXPECT_GT(f.Brightest().b, 150);
     }},
    {rt::kRedLights, "RedLights", [](const Faces& f) {
         for (const Rgb& c : f.face) EXPECT_GT(c.r, c.g + c.b / 2) << c.r << " " << c.g << " " << c.b;
         EXPECT_GT(f.Brightest().r, 150);
     }},
    {rt::kCubeLights, "CubeLights", [](const Faces& f) {
         // A light on each axis: every face of the cube gets the same light.
         for (const Rgb& c : f.face) {
             // Face 0 is the reference, so the other two may differ from each other by 2.
             EXPECT_NEAR(c.g, f.face[0].g, 1);
             EXPECT_TRUE(Neutral(c));
             EXPECT_GT(c.g, 80);
         }
     }},
    {rt::kCadLights, "CadOptimizedLights", [](const Faces& f) {
         // Even: every face reads, none is more than half again as bright as another.
         for (const Rgb& c : f.face) EXPECT_TRUE(Neutral(c));
         EXPECT_GT(f.Darkest().g, 100);
         // With a darkest sum of 400 the brightest must stay below 600; the next check rules out
         // equal sums, which would mean a flat cube.
         EXPECT_LT(f.Brightest().Sum(), f.Darkest().Sum() * 3 / 2);
         EXPECT_GT(f.Brightest().Sum(), f.Darkest().Sum());
     }},
    {rt::kLightFromEye, "SingleLightFromEye", [](const Faces& f) {
         // White, brightest on the face that looks most towards the eye.
         for (const Rgb& c : f.face) EXPECT_TRUE(Neutral(c));
         // Compares addresses, not colours: a tie with an earlier face would return that one, so
         // face 2 must be strictly the brightest.
         EXPECT_EQ(&f.Brightest(), &f.face[2]);
     }},
};

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const SchemeCase& c, std::ostream* out) { *out << c.name; }

class LightSchemeTest : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(LightSchemeTest, PictureShowsWhatTheSchemeIsNamedFor) {
    rt::Model model = showcase::Model();
    rt::RenderSettings settings = showcase::Settings();
    settings.lightMode = GetParam().mode;
    renders::Picture p = showcase::Render(model, settings);
    Faces f = FacesOf(p, settings);
    GetParam().check(f);
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Schemes, LightSchemeTest, ::testing::ValuesIn(kSchemes),
                         [](const ::testing::TestParamInfo<SchemeCase>& info) { return std::string(info.param.name); });

TEST(LightSchemesTest, LightFromEyeFollowsTheCameraWhereTheRigsStay) {
    rt::Model model = showcase::Model();
    // From high above, the top face looks most towards the eye.
    const rt::Vec3 above{0.6, 3.4, 0.9};
    auto brightest = [&](int32_t mode, rt::Vec3 eye) {
        rt::RenderSettings settings = showcase::Settings(eye);
        settings.lightMode = mode;
        Faces f = FacesOf(showcase::Render(model, settings), settings);
        // The subtraction gives the face's index, 0 to 2, taken while `f` is still alive.
        return &f.Brightest() - f.face;
    };
    EXPECT_EQ(brightest(rt::kLightFromEye, showcase::kEye), 2);
    EXPECT_EQ(brightest(rt::kLightFromEye, above), 1);
    // The same two eyes leave the white rig's brightest face at 2, while the eye light's moves
    // from 2 to 1.
    EXPECT_EQ(brightest(rt::kWhiteLights, showcase::kEye), 2);
    EXPECT_EQ(brightest(rt::kWhiteLights, above), 2);
}

TEST(LightSchemesTest, NoTwoSchemesGiveTheSamePicture) {
    rt::Model model = showcase::Model();
    std::vector<renders::Picture> pictures;
    for (const SchemeCase& scheme : kSchemes) {
        rt::RenderSettings settings = showcase::Settings();
        settings.lightMode = scheme.mode;
        pictures.push_back(showcase::Render(model, settings));
        // Stops short of the picture just added, so it meets each earlier one once: 12 schemes
        // make 66 pairs. Pictures are added in table order, which lets `i` index `kSchemes` too.
        for (size_t i = 0; i + 1 < pictures.size(); ++i)
            EXPECT_FALSE(pictures[i].bytes == pictures.back().bytes) << kSchemes[i].name << " and " << scheme.name;
    }
}

}  // namespace
