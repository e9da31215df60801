// The runtime's own copy of a scene: everything it renders, checked once when it is taken in, so
// nothing later depends on the lifetime or the soundness of the caller's records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/animation_tracks.h"
#include "runtime/math3d.h"

struct SceneRecord;

namespace rt {

struct MapSlot {
    int32_t texture = -1;  // index into Model::texturePaths, -1 for none
    double amount = 1.0;
    double scaleU = 1.0, scaleV = 1.0;
    double offsetU = 0.0, offsetV = 0.0;
};

struct Material {
    Vec3 ambient{30 / 255.0, 30 / 255.0, 30 / 255.0};
    Vec3 diffuse{192 / 255.0, 192 / 255.0, 192 / 255.0};
    Vec3 specular{192 / 255.0, 192 / 255.0, 192 / 255.0};
    Vec3 emission;
    double shininess = 0.2;
    double shininessStrength = 1.0;
    int32_t selfIllumination = 0;  // percent
    int32_t shading = 4;
    bool twoSided = true;
    double opacity = 1.0;  // 1 - the record's transparency
    MapSlot diffuseMap;
    MapSlot opacityMap;  // its texels' alpha, mixed by its amount, scales the opacity
    bool SeeThrough() const { return opacity < 1 || opacityMap.texture >= 0; }
};

// One corner of a polygon: indices into its mesh's arrays, -1 where the attribute was dropped.
struct Corner {
    int32_t position = 0;
    int32_t normal = -1;
    int32_t texcoord = -1;
};

struct Polygon {
    int32_t firstCorner = 0;
    int32_t cornerCount = 0;
    int32_t material = -1;  // index into Model::materials, -1 for the default material
    bool singleSided = false;
};

struct Mesh {
    std::string name;
    Mat4 matrix;  // local to world
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<double> texcoords;  // u, v pairs
    std::vector<Corner> corners;
    std::vector<Polygon> polygons;
};

enum class LightKind { kSpot, kPoint, kDirectional };

struct Light {
    std::string name;
    LightKind kind = LightKind::kPoint;
    Vec3 position, target;
    Vec3 color;  // colour times multiplier
    double hotspot = 0, falloff = 0;  // full cone angles, degrees
    bool attenuated = false;
    double innerRange = 0, outerRange = 0;
};

struct Camera {
    std::string name;
    Vec3 position, target;
    double bankDegrees = 0;
    double lensDegrees = 0;   // the field of view across the camera's width
    double aspectRatio = 1;   // the camera's width over its height
    bool orthographic = false;
};

struct Model {
    Vec3 ambient;
    double framesPerSecond = 30;
    std::vector<Mesh> meshes;  // visible meshes only
    std::vector<Material> materials;
    std::vector<Light> lights;
    std::vector<Camera> cameras;
    std::vector<std::string> texturePaths;  // distinct, in material and slot order
    std::vector<int32_t> textureSlots;      // per path: bit n set when map slot n uses it
    Animation animation;
    bool hasKeys = false;
    double firstFrame = 0, lastFrame = 0;
};

// What the copy left out, for the caller's message.
struct CopyReport {
    int32_t droppedFaces = 0;
    int32_t droppedAttributes = 0;
};

// Copies and checks `scene`: counts below 0 and null arrays count as empty, a face with fewer than
// three corners, a corner outside the positions or a non-finite position is dropped, a normal or
// texture coordinate outside its array is dropped from that corner, and a material index outside
// the list means the default material. Every string is read only within its field's width.
Model CopyScene(const SceneRecord& scene, CopyReport* report = nullptr);

}  // namespace rt
