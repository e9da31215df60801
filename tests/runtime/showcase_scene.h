// One lit, textured scene for the light-scheme and render-mode tables: a grey cube in front of a
// textured, glossy wall, a green file light, seen from above and to the right so that three
// faces of the cube show.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/runtime/render_helpers.h"
#include "tests/runtime/scene_builder.h"

namespace showcase {

const int32_t kSize = 96;
const rt::Vec3 kEye{2.2, 1.8, 3.0};

// The cube's visible faces by their outward normal, and the points where each shows best.
const rt::Vec3 kFaceNormals[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// The wall: 3.4 units square at z = -1.2, four quads in a flat 2 x 2 grid.
inline void AddWall(SceneRecord* scene) {
    std::vector<rt::Vec3> points;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) points.push_back({-1.7 + 1.7 * i, -1.7 + 1.7 * j, -1.2});
    MeshRecord* mesh = scenes::AddMesh(scene, points, {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}}, 1);
    mesh->texcoordCount = 9;
    mesh->texcoords = scenes::Array<double>(18);
    for (int k = 0; k < 9; ++k) {
        mesh->texcoords[2 * k] = (k % 3) / 2.0;
        mesh->texcoords[2 * k + 1] = (k / 3) / 2.0;
    }
}

inline scenes::ScenePtr Scene() {
    scenes::ScenePtr scene = scenes::NewScene();
    scenes::AddMaterial(scene.get(), {0.8, 0.8, 0.8}, kShadingLambert);
    MaterialRecord* wall = scenes::AddMaterial(scene.get(), {0.9, 0.9, 0.9}, kShadingPhong);
    wall->specularRed = wall->specularGreen = wall->specularBlue = 1;
    wall->shininess = 0.1;
    std::strcpy(wall->maps[kMapDiffuse].imagePath, "wall.png");
    wall->maps[kMapDiffuse].amount = 1;
    wall->maps[kMapDiffuse].scaleU = wall->maps[kMapDiffuse].scaleV = 1;
    const double h = 0.5;
    scenes::AddMesh(scene.get(),
                    {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}},
                    {{4, 5, 6, 7}, {0, 3, 2, 1}, {1, 2, 6, 5}, {0, 4, 7, 3}, {3, 7, 6, 2}, {0, 1, 5, 4}}, 0);
    AddWall(scene.get());
    LightRecord* light = scenes::AddLight(scene.get(), kLightPoint, {1.5, 2.5, 3.0}, {0, 0, 0});
    light->colorRed = 0.2;
    light->colorGreen = 1.0;
    light->colorBlue = 0.3;
    return scene;
}

inline rt::Model Model() { return rt::CopyScene(*Scene()); }

// A warm and cool checker for the wall.
inline rt::Image WallImage() {
    rt::Image image;
    image.width = image.height = 4;
    for (int i = 0; i < 16; ++i) {
        bool light = ((i % 4) + (i / 4)) % 2 != 0;
        image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(light ? 240 : 120), static_cast<uint8_t>(light ? 200 : 140),
                                             static_cast<uint8_t>(light ? 120 : 220), 255});
    }
    return image;
}

inline rt::RenderSettings Settings(rt::Vec3 eye = kEye) {
    rt::RenderSettings settings = renders::FrontView(kSize);
    settings.view.cameraToWorld = rt::LookAt(eye, {0, 0, 0}, 0);
    settings.background[0] = 0.1;
    settings.background[1] = 0.2;
    settings.background[2] = 0.6;
    settings.background[3] = 1.0;
    return settings;
}

struct Pixel {
    int x = -1, y = -1;
};

// Where a point of the scene lands in the perspective picture of `settings`.
inline Pixel Project(const rt::RenderSettings& settings, rt::Vec3 world) {
    rt::Mat4 toView;
    if (!rt::Invert(settings.view.cameraToWorld, toView)) return {};
    rt::Vec3 v = rt::TransformPoint(world, toView);
    double w = settings.viewport.fullWidth, h = settings.viewport.fullHeight;
    double focal = std::min(w, h) / 2 / std::tan(settings.view.fovRadians / 2);
    return {static_cast<int>(std::floor(w / 2 + v.x * focal / -v.z)), static_cast<int>(std::floor(h / 2 - v.y * focal / -v.z))};
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

inline Rgb At(const renders::Picture& p, Pixel at) {
    const uint8_t* px = p.At(at.x, at.y);
    return {px[2], px[1], px[0]};
}

// The colour at the middle of a visible face of the cube.
inline Rgb Face(const renders::Picture& p, const rt::RenderSettings& settings, int face) {
    return At(p, Project(settings, kFaceNormals[face] * 0.5));
}

// A point of the wall beside the cube.
inline Pixel WallPoint(const rt::RenderSettings& settings) { return Project(settings, {-1.1, -0.9, -1.2}); }

inline renders::Picture Render(const rt::Model& model, const rt::RenderSettings& settings) {
    static const rt::Image wall = WallImage();
    return renders::Render(model, settings, 0, [](int32_t) { return &wall; });
}

}  // namespace showcase
