// Scenes built in code for the tests that load them into the runtime.
#pragma once

#include <cstring>
#include <memory>

#include "scene/scene_operations.h"

struct SceneDeleter {
    void operator()(SceneRecord* scene) const { FreeScene(scene); }
};
using Scene = std::unique_ptr<SceneRecord, SceneDeleter>;

// A cube of edge 2 about the origin, with one material; every face has all four index lists.
inline Scene MakeCube() {
    Scene scene(SetSceneImportDefaults(static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord)))));
    MaterialRecord* material = NewMaterialRecord();
    AppendToList(&scene->materials, material);
    material->diffuseRed = 0.9;
    material->diffuseGreen = 0.3;
    material->diffuseBlue = 0.1;
    MeshRecord* mesh = NewMeshRecord(scene.get());
    std::strcpy(mesh->name, "cube");
    for (int i = 0; i < 4; ++i) mesh->matrix[i * 5] = 1.0;
    const double corners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    mesh->vertexCount = 8;
    mesh->vertices = static_cast<double*>(CheckedAlloc(sizeof corners));
    std::memcpy(mesh->vertices, corners, sizeof corners);
    const int32_t quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    mesh->faceCount = 6;
    mesh->faces = static_cast<FaceRecord*>(CheckedAlloc(6 * sizeof(FaceRecord)));
    for (int f = 0; f < 6; ++f) {
        FaceRecord& face = mesh->faces[f];
        face.cornerCount = 4;
        face.positionIndices = static_cast<int32_t*>(CheckedAlloc(sizeof quads[f]));
        std::memcpy(face.positionIndices, quads[f], sizeof quads[f]);
        // No normals or texture coordinates: every corner names the first, as the import does.
        face.normalIndices = static_cast<int32_t*>(CheckedAlloc(sizeof quads[f]));
        face.texcoordIndices = static_cast<int32_t*>(CheckedAlloc(sizeof quads[f]));
        face.extraIndices = static_cast<int32_t*>(CheckedAlloc(sizeof quads[f]));
        face.faceFlags = kFaceFlagsTwoSided;
        face.materialIndex = 0;
    }
    return scene;
}
