#include <gtest/gtest.h>

#include "tests/runtime/render_helpers.h"
#include "tests/runtime/scene_builder.h"

namespace {

// A floor from just below the eye out to 100000 units: a depth range fitted to its size must
// still keep the floor's near end, since depth is kept as plain distance.
TEST(DepthRangeTest, AVastSceneKeepsItsNearEnd) {
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMesh(scene.get(), {{-50, -1, -0.5}, {50, -1, -0.5}, {50, -1, -100000}, {-50, -1, -100000}},
                    {{0, 1, 2, 3}});
    rt::Model model = rt::CopyScene(*scene);
    rt::RenderSettings settings = renders::FrontView(64);
    settings.view.cameraToWorld = rt::Mat4{};  // at the origin, looking down -Z
    settings.background[3] = 0;
    for (bool fixed : {false, true}) {
        settings.view.explicitDepth = fixed;
        settings.view.nearDistance = -50;  // as a range fitted around the whole floor comes out
        settings.view.farDistance = 200000;
        renders::Picture picture = renders::Render(model, settings);
        // The floor 2.5 units ahead lies at the bottom rows, 1000 units ahead just below the middle.
        EXPECT_EQ(picture.At(32, 62)[3], 255) << (fixed ? "fixed range" : "fitted range");
        EXPECT_EQ(picture.At(32, 33)[3], 255);
        EXPECT_EQ(picture.At(32, 30)[3], 0) << "above the horizon";
    }
}

}  // namespace
