// Small scenes built in code for the runtime tests, in the records the runtime takes in.
#pragma once

#include <memory>
#include <vector>

#include "runtime/math3d.h"
#include "scene/scene_operations.h"

namespace scenes {

struct SceneDeleter {
    void operator()(SceneRecord* scene) const { FreeScene(scene); }
};
using ScenePtr = std::unique_ptr<SceneRecord, SceneDeleter>;

inline ScenePtr NewScene() { return ScenePtr(static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord)))); }

template <typename T>
T* Array(size_t count) {
    return static_cast<T*>(CheckedAlloc(static_cast<int32_t>(sizeof(T) * count)));
}

inline int32_t* Indices(const std::vector<int32_t>& values) {
    int32_t* array = Array<int32_t>(values.size());
    for (size_t i = 0; i < values.size(); ++i) array[i] = values[i];
    return array;
}

// A mesh over `points` with one face per entry of `faces`; every corner also indexes normal 0 and
// the texture coordinate of the same number, when the mesh has them.
inline MeshRecord* AddMesh(SceneRecord* scene, const std::vector<rt::Vec3>& points,
                           const std::vector<std::vector<int32_t>>& faces, int32_t material = -1) {
    MeshRecord* mesh = NewMeshRecord(scene);
    mesh->vertexCount = static_cast<int32_t>(points.size());
    mesh->vertices = Array<double>(3 * points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        mesh->vertices[3 * i] = points[i].x;
        mesh->vertices[3 * i + 1] = points[i].y;
        mesh->vertices[3 * i + 2] = points[i].z;
    }
    mesh->faceCount = static_cast<int32_t>(faces.size());
    mesh->faces = Array<FaceRecord>(faces.size());
    for (size_t f = 0; f < faces.size(); ++f) {
        FaceRecord& face = mesh->faces[f];
        face.cornerCount = static_cast<int32_t>(faces[f].size());
        face.positionIndices = Indices(faces[f]);
        face.normalIndices = Indices(std::vector<int32_t>(faces[f].size(), 0));
        face.texcoordIndices = Indices(faces[f]);
        face.extraIndices = Indices(std::vector<int32_t>(faces[f].size(), 0));
        face.faceFlags = kFaceFlagsTwoSided;
        face.materialIndex = material;
    }
    return mesh;
}

// A square of side `size` centred at (0, 0, z), facing +Z, with texture coordinates 0..1.
inline MeshRecord* AddSquare(SceneRecord* scene, double size, double z = 0, int32_t material = -1) {
    double h = size / 2;
    MeshRecord* mesh = AddMesh(scene, {{-h, -h, z}, {h, -h, z}, {h, h, z}, {-h, h, z}}, {{0, 1, 2, 3}}, material);
    mesh->texcoordCount = 4;
    mesh->texcoords = Array<double>(8);
    const double uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 8; ++i) mesh->texcoords[i] = uv[i];
    return mesh;
}

inline MaterialRecord* AddMaterial(SceneRecord* scene, rt::Vec3 diffuse, int32_t shading) {
    MaterialRecord* material = NewMaterialRecord();
    material->diffuseRed = diffuse.x;
    material->diffuseGreen = diffuse.y;
    material->diffuseBlue = diffuse.z;
    material->ambientRed = material->ambientGreen = material->ambientBlue = 0;
    material->specularRed = material->specularGreen = material->specularBlue = 0;
    material->shading = shading;
    AppendToList(&scene->materials, material);
    return material;
}

inline LightRecord* AddLight(SceneRecord* scene, int32_t type, rt::Vec3 position, rt::Vec3 target) {
    LightRecord* light = NewLightRecord(scene);
    light->type = type;
    light->positionX = position.x;
    light->positionY = position.y;
    light->positionZ = position.z;
    light->targetX = target.x;
    light->targetY = target.y;
    light->targetZ = target.z;
    light->colorRed = light->colorGreen = light->colorBlue = 1;
    light->multiplier = 1;
    light->hotspot = 40;
    light->falloff = 60;
    return light;
}

}  // namespace scenes
