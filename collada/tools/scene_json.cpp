#include "collada/tools/scene_json.h"

#include <charconv>
#include <cmath>

namespace {

template <typename Record>
int Count(const Record* head) {
    int count = 0;
    for (; head != nullptr; head = head->next) ++count;
    return count;
}

}  // namespace

std::string SceneSummaryJson(const SceneRecord& scene) {
    long faces = 0, vertices = 0;
    for (const MeshRecord* mesh = scene.meshes; mesh != nullptr; mesh = mesh->next) {
        faces += mesh->faceCount;
        vertices += mesh->vertexCount;
    }
    return "{\"lights\": " + std::to_string(Count(scene.lights)) + ", \"cameras\": " + std::to_string(Count(scene.cameras)) +
           ", \"meshes\": " + std::to_string(Count(scene.meshes)) + ", \"materials\": " + std::to_string(Count(scene.materials)) +
           ", \"keyFrameSets\": " + std::to_string(Count(scene.keyFrameSets)) + ", \"faces\": " + std::to_string(faces) +
           ", \"vertices\": " + std::to_string(vertices) + "}";
}

std::string SceneJson(const SceneRecord& scene) { return SceneSummaryJson(scene); }
