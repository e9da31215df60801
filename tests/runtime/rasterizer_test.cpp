#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "runtime/render_model.h"
#include "tests/runtime/render_helpers.h"
#include "tests/runtime/scene_builder.h"

namespace {

using renders::FrontView;
using renders::Picture;
using renders::Render;

const int32_t kSize = 32;

// True where the pixel holds geometry (alpha 255 over a clear background).
bool Covered(const Picture& p, int32_t x, int32_t y) { return p.At(x, y)[3] == 255; }

int Brightness(const Picture& p, int32_t x, int32_t y) { return p.At(x, y)[0] + p.At(x, y)[1] + p.At(x, y)[2]; }

rt::Model SquareModel(int32_t shading = kShadingLambert, rt::Vec3 color = {1, 1, 1}) {
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMaterial(scene.get(), color, shading);
    scenes::AddSquare(scene.get(), 1.0, 0.0, 0);
    return rt::CopyScene(*scene);
}

TEST(RasterizerTest, SquareInFrontCoversTheCentreNotTheCorners) {
    Picture p = Render(SquareModel(), FrontView(kSize));
    EXPECT_TRUE(Covered(p, kSize / 2, kSize / 2));
    EXPECT_TRUE(Covered(p, kSize / 2 - 1, kSize / 2 - 1));
    for (auto [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}})
        EXPECT_FALSE(Covered(p, x, y)) << x << "," << y;
    EXPECT_GT(Brightness(p, kSize / 2, kSize / 2), 100);
}

TEST(RasterizerTest, BackgroundTakesItsColourAndAlpha) {
    rt::RenderSettings settings = FrontView(kSize);
    settings.background[0] = 1.0;
    settings.background[1] = 0.5;
    settings.background[2] = 0.0;
    settings.background[3] = 0.2;
    Picture p = Render(SquareModel(), settings);
    const uint8_t* corner = p.At(0, 0);
    EXPECT_EQ(corner[0], 0);    // blue
    EXPECT_EQ(corner[1], 128);  // green
    EXPECT_EQ(corner[2], 255);  // red
    EXPECT_EQ(corner[3], 51);
}

TEST(RasterizerTest, PixelsAreBlueGreenRedAlpha) {
    rt::Model model = SquareModel(kShadingConstant, {1.0, 0.0, 0.25});
    Picture p = Render(model, FrontView(kSize));
    const uint8_t* centre = p.At(kSize / 2, kSize / 2);
    EXPECT_EQ(centre[0], 64);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[2], 255);
    EXPECT_EQ(centre[3], 255);
}

TEST(RasterizerTest, LightBehindTheSurfaceLeavesItDark) {
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMaterial(scene.get(), {1, 1, 1}, kShadingLambert);
    MeshRecord* square = scenes::AddSquare(scene.get(), 1.0, 0.0, 0);
    square->meshFlags = kMeshSingleSided;
    square->faces[0].faceFlags = kFaceFlagsSingleSided;
    scenes::AddLight(scene.get(), kLightDirectional, {0, 0, -5}, {0, 0, 0});
    rt::Model behind = rt::CopyScene(*scene);
    scene->lights->positionZ = 5;
    rt::Model front = rt::CopyScene(*scene);

    Picture dark = Render(behind, FrontView(kSize));
    Picture lit = Render(front, FrontView(kSize));
    ASSERT_TRUE(Covered(dark, kSize / 2, kSize / 2));
    EXPECT_LT(Brightness(dark, kSize / 2, kSize / 2), 10);
    EXPECT_GT(Brightness(lit, kSize / 2, kSize / 2), 700);
}

TEST(RasterizerTest, WireframeLeavesTheInteriorAsBackground) {
    rt::RenderSettings settings = FrontView(kSize);
    settings.renderMode = rt::kRenderWireframe;
    settings.lineColor = {1, 1, 1};
    settings.background[3] = 1.0;
    Picture p = Render(SquareModel(), settings);
    EXPECT_EQ(Brightness(p, kSize / 2, kSize / 2), 0);
    // The square spans about 0.4 of the image; its left edge crosses the middle row there.
    int edgePixels = 0;
    for (int32_t x = 0; x < kSize / 2; ++x) edgePixels += Brightness(p, x, kSize / 2) == 3 * 255;
    EXPECT_GE(edgePixels, 1);
    EXPECT_LE(edgePixels, 2);
}

TEST(RasterizerTest, SingleSidedFacesSeenFromBehindAreCulled) {
    scenes::ScenePtr scene = scenes::NewScene();
    MaterialRecord* material = scenes::AddMaterial(scene.get(), {1, 1, 1}, kShadingLambert);
    material->twoSided = 0;
    MeshRecord* square = scenes::AddSquare(scene.get(), 1.0, 0.0, 0);
    square->meshFlags = kMeshSingleSided;
    square->faces[0].faceFlags = kFaceFlagsSingleSided;
    rt::Model model = rt::CopyScene(*scene);
    rt::RenderSettings settings = FrontView(kSize);
    EXPECT_TRUE(Covered(Render(model, settings), kSize / 2, kSize / 2));
    settings.view.cameraToWorld = rt::LookAt({0, 0, -3}, {0, 0, 0}, 0);
    EXPECT_FALSE(Covered(Render(model, settings), kSize / 2, kSize / 2));
    // The face bit makes it two-sided again.
    scene->meshes->faces[0].faceFlags = kFaceFlagsTwoSided;
    EXPECT_TRUE(Covered(Render(rt::CopyScene(*scene), settings), kSize / 2, kSize / 2));
}

TEST(RasterizerTest, NearerSurfaceHidesTheFartherOne) {
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMaterial(scene.get(), {1, 0, 0}, kShadingConstant);
    scenes::AddMaterial(scene.get(), {0, 0, 1}, kShadingConstant);
    scenes::AddSquare(scene.get(), 1.0, 0.5, 0);  // nearer, red, drawn first
    scenes::AddSquare(scene.get(), 2.0, 0.0, 1);  // farther, blue
    Picture p = Render(rt::CopyScene(*scene), FrontView(kSize));
    EXPECT_EQ(p.At(kSize / 2, kSize / 2)[2], 255);
    EXPECT_EQ(p.At(kSize / 2, kSize / 2)[0], 0);
}

TEST(RasterizerTest, SurfaceThroughTheEyePlaneIsClippedAtNear) {
    // A floor reaching from in front of the camera to behind it.
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMaterial(scene.get(), {1, 1, 1}, kShadingConstant);
    scenes::AddMesh(scene.get(), {{-1, -0.5, 10}, {1, -0.5, 10}, {1, -0.5, -10}, {-1, -0.5, -10}}, {{0, 1, 2, 3}}, 0);
    rt::Model model = rt::CopyScene(*scene);
    rt::RenderSettings settings = FrontView(kSize);
    settings.view.explicitDepth = true;
    settings.view.nearDistance = 0.1;
    settings.view.farDistance = 100;
    Picture p = Render(model, settings);
    EXPECT_TRUE(Covered(p, kSize / 2, kSize - 1));  // the floor below the eye
    EXPECT_FALSE(Covered(p, kSize / 2, 0));          // nothing above the horizon
}

TEST(RasterizerTest, FloorCutByTheNearPlaneFarOutHasNoSpecksNorSeams) {
    // A floor fanned around a point in front of an eye just above it, some of its rim behind the
    // eye: the near plane, standing close, cuts those faces at points far beyond the image. The
    // floor is one layer: no pixel inside it is left out, none is drawn twice.
    const int32_t kPixels = 128, kSpokes = 11;
    for (int variant = 0; variant < 24; ++variant) {
        scenes::ScenePtr scene = scenes::NewScene();
        scenes::AddMaterial(scene.get(), {1, 1, 1}, kShadingConstant);
        std::vector<rt::Vec3> points = {{0.1 * std::sin(variant), -0.5, -1}};
        std::vector<std::vector<int32_t>> faces;
        for (int s = 0; s < kSpokes; ++s) {
            double angle = 2 * renders::kPi * (s + 0.35 * std::sin(3.1 * s + variant)) / kSpokes;
            points.push_back({points[0].x + 6 * std::cos(angle), -0.5, points[0].z + 6 * std::sin(angle)});
            faces.push_back({0, 1 + s, 1 + (s + 1) % kSpokes});
        }
        scenes::AddMesh(scene.get(), points, faces, 0);
        rt::Model model = rt::CopyScene(*scene);
        rt::RenderSettings settings = FrontView(kPixels);
        settings.view.explicitDepth = true;
        settings.view.nearDistance = 1e-4;
        settings.view.farDistance = 100;
        for (double opacity : {1.0, 0.5}) {
            model.materials[0].opacity = opacity;
            Picture p = Render(model, settings);
            uint8_t layer = p.At(kPixels / 2, kPixels - 1)[3];
            int specks = 0, twice = 0;
            for (int32_t y = 1; y + 1 < kPixels; ++y)
                for (int32_t x = 1; x + 1 < kPixels; ++x) {
                    uint8_t alpha = p.At(x, y)[3];
                    twice += alpha != 0 && alpha != layer;
                    specks += alpha == 0 && p.At(x - 1, y)[3] != 0 && p.At(x + 1, y)[3] != 0 &&
                              p.At(x, y - 1)[3] != 0 && p.At(x, y + 1)[3] != 0;
                }
            EXPECT_EQ(specks, 0) << "variant " << variant << ", opacity " << opacity;
            EXPECT_EQ(twice, 0) << "variant " << variant << ", opacity " << opacity;
        }
    }
}

TEST(RasterizerTest, FacesSharingAnEdgeThroughTheNearPlaneAreCutAtOnePoint) {
    // Two faces on either side of an edge from behind the eye to in front of it, each its own
    // mesh and material: both must cut the edge at the same point, to the last bit, or the
    // pixels along it may be drawn by neither.
    for (int variant = 0; variant < 16; ++variant) {
        double wobble = std::sin(7.3 * variant);
        rt::Vec3 behind{0.3 + 0.2 * wobble, -0.4, 3.2 + 0.5 * std::cos(5.1 * variant)};
        rt::Vec3 front{-0.1 * wobble, -0.3, 1 + 0.3 * wobble};
        scenes::ScenePtr scene = scenes::NewScene();
        scenes::AddMaterial(scene.get(), {1, 1, 1}, kShadingConstant);
        scenes::AddMaterial(scene.get(), {1, 1, 1}, kShadingConstant);
        scenes::AddMesh(scene.get(), {behind, front, {-0.8, -0.45, 0.5 + 0.1 * wobble}}, {{0, 1, 2}}, 0);
        scenes::AddMesh(scene.get(), {front, behind, {0.9, -0.35, 0.4 - 0.1 * wobble}}, {{0, 1, 2}}, 1);
        rt::Model model = rt::CopyScene(*scene);
        rt::RenderSettings settings = FrontView(kSize);
        settings.view.explicitDepth = true;
        settings.view.nearDistance = 0.1;
        settings.view.farDistance = 100;
        rt::FrameGeometry frame = rt::BuildFrame(model, settings, rt::ComputeBounds(model, settings.modelMatrix));
        std::set<std::pair<double, double>> corners[2];
        for (const rt::ScreenTriangle& t : frame.triangles)
            for (const rt::ScreenVertex& v : t.v) corners[t.material].insert({v.x, v.y});
        int shared = 0;
        for (const auto& corner : corners[0]) shared += corners[1].count(corner) != 0;
        EXPECT_EQ(shared, 2) << "variant " << variant;  // the front corner and the cut
    }
}

TEST(RasterizerTest, OrthographicViewKeepsSizeWithDistance) {
    rt::Model model = SquareModel();
    rt::RenderSettings settings = FrontView(kSize);
    settings.view.orthographic = true;
    settings.view.inverseZoom = 0.5;  // the image spans two units: the square half of it
    auto width = [&](double distance) {
        settings.view.cameraToWorld = rt::LookAt({0, 0, distance}, {0, 0, 0}, 0);
        Picture p = Render(model, settings);
        int covered = 0;
        for (int32_t x = 0; x < kSize; ++x) covered += Covered(p, x, kSize / 2);
        return covered;
    };
    EXPECT_EQ(width(3), kSize / 2);
    EXPECT_EQ(width(30), kSize / 2);
}

TEST(RasterizerTest, PerspectiveInterpolationFollowsTheSurface) {
    // A textured floor receding from the camera: the texture's halves meet at the floor's middle,
    // which perspective puts above the image's centre row of the floor's span.
    scenes::ScenePtr scene = scenes::NewScene();
    MaterialRecord* material = scenes::AddMaterial(scene.get(), {1, 1, 1}, kShadingConstant);
    std::strcpy(material->maps[kMapDiffuse].imagePath, "halves.png");
    MeshRecord* floor =
        scenes::AddMesh(scene.get(), {{-1, -1, 1}, {1, -1, 1}, {1, -1, -3}, {-1, -1, -3}}, {{0, 1, 2, 3}}, 0);
    floor->texcoordCount = 4;
    floor->texcoords = scenes::Array<double>(8);
    const double uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 8; ++i) floor->texcoords[i] = uv[i];
    rt::Model model = rt::CopyScene(*scene);
    rt::Image halves;  // bottom row black (v < 0.5), top row white
    halves.width = 1;
    halves.height = 2;
    halves.rgba = {255, 255, 255, 255, 0, 0, 0, 255};
    rt::RenderSettings settings = FrontView(64);
    settings.view.cameraToWorld = rt::LookAt({0, 0, 3}, {0, -1, 0}, 0);
    Picture p = Render(model, settings, 0, [&](int32_t) { return &halves; });
    // Along the middle column: the first covered row from the bottom and the last from the top.
    int32_t bottom = -1, top = -1, change = -1;
    for (int32_t y = 63; y >= 0; --y) {
        if (!Covered(p, 32, y)) continue;
        if (bottom < 0) bottom = y;
        top = y;
        if (change < 0 && Brightness(p, 32, y) > 3 * 128) change = y;
    }
    ASSERT_GE(bottom, 0);
    ASSERT_GT(change, 0);
    double middle = (top + bottom) / 2.0;
    EXPECT_LT(change, middle - 2);  // affine interpolation would put it at the middle
}

TEST(RasterizerTest, CoordinatesThatOverflowDrawNothing) {
    scenes::ScenePtr scene = scenes::NewScene();
    MeshRecord* mesh = scenes::AddMesh(scene.get(), {{-1e300, -1e300, 0}, {1e300, -1e300, 0}, {0, 1e300, 1e300}},
                                       {{0, 1, 2}});
    mesh->hasMatrix = 1;
    for (int i = 0; i < 16; ++i) mesh->matrix[i] = i % 5 == 0 ? 1e300 : 0.0;
    mesh->matrix[15] = 1;
    rt::Model model = rt::CopyScene(*scene);
    for (int32_t mode : {rt::kRenderDefault, rt::kRenderWireframe}) {
        rt::RenderSettings settings = FrontView(kSize);
        settings.renderMode = mode;
        Picture p = Render(model, settings);
        for (size_t i = 3; i < p.bytes.size(); i += 4) ASSERT_EQ(p.bytes[i], 0) << mode;
    }
}

// A frame built into one that held another model or mode draws exactly as a frame built afresh,
// whatever its drawing memory held before.
TEST(RasterizerTest, AFrameBuiltIntoAnOldOneDrawsAsAFreshOne) {
    scenes::ScenePtr two = scenes::NewScene();
    scenes::AddMaterial(two.get(), {0.2, 0.9, 0.4}, kShadingPhong);
    scenes::AddSquare(two.get(), 1.0, 0.0, 0);
    scenes::AddSquare(two.get(), 0.5, 0.3, 0);
    const rt::Model models[] = {SquareModel(), rt::CopyScene(*two)};
    const int32_t modes[] = {rt::kRenderDefault, rt::kRenderTransparentWireframe, rt::kRenderShadedVertices,
                             rt::kRenderHiddenWireframe, rt::kRenderWireframe};
    rt::FrameGeometry kept;
    for (int pass = 0; pass < 2; ++pass)
        for (const rt::Model& model : models)
            for (int32_t mode : modes) {
                rt::RenderSettings settings = FrontView(kSize);
                settings.renderMode = mode;
                rt::Bounds bounds = rt::ComputeBounds(model, settings.modelMatrix);
                rt::BuildFrame(model, settings, bounds, kept);
                std::vector<uint8_t> reused(kSize * kSize * 4), fresh(kSize * kSize * 4);
                rt::RenderRegion(kept, model, settings, {}, {kSize, kSize, kSize * 4, reused.data()});
                rt::RenderRegion(rt::BuildFrame(model, settings, bounds), model, settings, {},
                                 {kSize, kSize, kSize * 4, fresh.data()});
                EXPECT_EQ(reused, fresh) << "mode " << mode << ", " << model.meshes.size() << " meshes";
            }
}

}  // namespace
