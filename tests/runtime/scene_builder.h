// Small scenes built in code for the runtime tests, in the records the runtime takes in.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "runtime/math3d.h"
#include "scene/scene_operations.h"

namespace scenes {

// Lets ScenePtr release the scene through FreeScene instead of `delete`, as the record comes from
// CheckedAlloc. The Add helpers take the raw pointer and leave ownership with the ScenePtr.
struct SceneDeleter {
    void operator()(SceneRecord* scene) const { FreeScene(scene); }
};
using ScenePtr = std::unique_ptr<SceneRecord, SceneDeleter>;

// Sets no field itself: the helpers that append to the scene's lists rely on the list heads being
// empty in the memory CheckedAlloc returns.
inline ScenePtr NewScene() { return ScenePtr(static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord)))); }

// `count` is in elements, not bytes: 3 doubles ask for 24 bytes. The byte size has to fit in an
// int32_t, and no constructors run, so T must be a plain record or number.
template <typename T>
T* Array(size_t count) {
    return static_cast<T*>(CheckedAlloc(static_cast<int32_t>(sizeof(T) * count)));
}

// Each call makes a separate copy, so the index lists of a face never share memory with each other
// or with the caller's vector.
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
    // Coordinates lie flat as x, y, z: point 2 fills elements 6, 7 and 8.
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
        // Stored as given, without a check against the scene's materials.
        face.materialIndex = material;
    }
    return mesh;
}

// A square of side `size` centred at (0, 0, z), facing +Z, with texture coordinates 0..1.
inline MeshRecord* AddSquare(SceneRecord* scene, double size, double z = 0, int32_t material = -1) {
    // `size` is the full side: 2 puts the corners at -1 and 1. They run counterclockwise as seen
    // from +Z, which makes that the front.
    double h = size / 2;
    MeshRecord* mesh = AddMesh(scene, {{-h, -h, z}, {h, -h, z}, {h, h, z}, {-h, h, z}}, {{0, 1, 2, 3}}, material);
    mesh->texcoordCount = 4;
    mesh->texcoords = Array<double>(8);
    // Pairs in the order of the points, since AddMesh gives each corner the same number for both:
    // (-h, -h) gets (0, 0) and (h, h) gets (1, 1).
    const double uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 8; ++i) mesh->texcoords[i] = uv[i];
    return mesh;
}

// Ambient and specular are set to black, leaving `diffuse` as the only one of these three colours
// that can contribute. The returned record is already in the scene's list, so a test can adjust
// further fields through it.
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

// Makes a white light of multiplier 1. The hotspot and falloff are filled in whatever the type,
// with the hotspot the smaller; a test that needs other values changes them through the returned
// pointer.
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

// One sample of a node's world motion, as the import bakes it.
struct MotionKey {
    double frame;
    rt::Vec3 position;
    rt::Vec3 axis;  // of the turn; zero for none
    double angle;   // radians
    rt::Vec3 scale{1, 1, 1};
};

// Takes the address of the list head so that the first track can become the head. The keys still
// have to be filled in by the caller, for indices below `keyCount`.
inline KeyTrack* AppendTrack(KeyTrack** list, int32_t keyCount) {
    KeyTrack* track = NewKeyTrack(0, keyCount);
    AppendToList(list, track);
    return track;
}

// A node-motion set named `name` with position, scale and (when `turns`) rotation tracks.
inline KeyFrameSet* AddMotion(SceneRecord* scene, const char* name, const std::vector<MotionKey>& keys,
                              bool turns = true) {
    KeyFrameSet* set = NewKeyFrameSet();
    // At most size - 1 characters are copied, so a longer name is cut and the last byte stays as
    // NewKeyFrameSet left it. The set's name and its instance name are the same text.
    std::strncpy(set->name, name, sizeof set->name - 1);
    std::strncpy(set->instanceName, name, sizeof set->instanceName - 1);
    set->kind = kKeyFrameSetNode;
    int32_t n = static_cast<int32_t>(keys.size());
    KeyTrack* position = AppendTrack(&set->positionTracks, n);
    KeyTrack* scale = AppendTrack(&set->scaleTracks, n);
    // Without turns the set has no rotation track at all, rather than one whose keys turn by zero.
    KeyTrack* rotation = turns ? AppendTrack(&set->rotationTracks, n) : nullptr;
    for (int32_t i = 0; i < n; ++i) {
        const MotionKey& k = keys[i];
        // Key i has the same frame in every track of the set. Keys are stored in the order given,
        // with no sorting.
        position->keys[i].frame = scale->keys[i].frame = k.frame;
        position->keys[i].vectorX = k.position.x;
        position->keys[i].vectorY = k.position.y;
        position->keys[i].vectorZ = k.position.z;
        scale->keys[i].vectorX = k.scale.x;
        scale->keys[i].vectorY = k.scale.y;
        scale->keys[i].vectorZ = k.scale.z;
        if (rotation == nullptr) continue;
        rotation->keys[i].frame = k.frame;
        rotation->keys[i].vectorX = k.axis.x;
        rotation->keys[i].vectorY = k.axis.y;
        rotation->keys[i].vectorZ = k.axis.z;
        // Axis and angle are copied as they stand; the axis is not normalized here.
        rotation->keys[i].angle = k.angle;
    }
    AppendToList(&scene->keyFrameSets, set);
    return set;
}

}  // namespace scenes
