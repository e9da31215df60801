/*
 * Walks the meshes face by face, stopping at the first geometry index out of range but resetting
 * bad material indices in place, so a scene that fails may already be partly changed.
 */
#include "scene/scene_index_check.h"

namespace {

bool InRange(int32_t index, int32_t count) { return (index >= 0 && index < count) || (index == 0 && count == 0); }

// A negative normal or texture-coordinate index is how hosts say a corner has none.
bool InRangeOrNone(int32_t index, int32_t count) { return index < 0 || InRange(index, count); }

// The three index arrays run in parallel, one entry per corner in each; a face without corners
// passes.
bool CheckFace(const FaceRecord& face, const MeshRecord& mesh) {
    for (int32_t k = 0; k < face.cornerCount; ++k) {
        if (!InRange(face.positionIndices[k], mesh.vertexCount) ||
            !InRangeOrNone(face.normalIndices[k], mesh.normalCount) ||
            !InRangeOrNone(face.texcoordIndices[k], mesh.texcoordCount))
            return false;
    }
    return true;
}

}  // namespace

bool CheckSceneIndices(SceneRecord* scene) {
    int32_t materials = 0;
    for (const MaterialRecord* material = scene->materials; material != nullptr; material = material->next) ++materials;
    for (MeshRecord* mesh = scene->meshes; mesh != nullptr; mesh = mesh->next) {
        for (int32_t i = 0; i < mesh->faceCount; ++i) {
            FaceRecord& face = mesh->faces[i];
            if (!CheckFace(face, *mesh)) return false;
            // With 3 materials, 0 to 2 stay and 3 or -2 becomes -1; with no materials, 0 becomes
            // -1 as well.
            if (face.materialIndex < -1 || face.materialIndex >= materials) face.materialIndex = -1;
        }
    }
    return true;
}
