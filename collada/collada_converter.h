// The COLLADA translation's context: one document, one scene and one helper per kind of entity
// and direction, for one parse or one write.
#pragma once

#include <cstdint>
#include <string>

#include "scene/scene_records.h"

namespace kit {
class FCDocument;
}

class CameraImporter;
class LightImporter;
class MaterialImporter;
class MeshImporter;
class NodeImporter;
class AnimationConverter;
class CameraExporter;
class LightExporter;
class MaterialExporter;
class MeshExporter;
class SceneExporter;

// The last record of each of the scene's lists the import appends to, so that no append walks
// a list (a scene of many cameras would take quadratic time).
struct SceneListTails {
    CameraRecord* cameras;
    LightRecord* lights;
    MeshRecord* meshes;
    MaterialRecord* materials;
    KeyFrameSet* keyFrameSets;
};

struct ColladaConverter {
    kit::FCDocument* document;  // owned: released when the converter is cleared
    SceneRecord* scene;         // not owned
    SceneListTails tails;       // of `scene`'s lists; null: found by walking
    CameraImporter* cameraImporter;
    LightImporter* lightImporter;
    MaterialImporter* materialImporter;
    MeshImporter* meshImporter;
    NodeImporter* nodeImporter;
    AnimationConverter* animationImporter;
    CameraExporter* cameraExporter;
    LightExporter* lightExporter;
    MaterialExporter* materialExporter;
    MeshExporter* meshExporter;
    SceneExporter* sceneExporter;
    AnimationConverter* animationExporter;
};

void InitColladaConverter(ColladaConverter* converter);
// Destroys the helpers and the document; the scene is only forgotten.
void ClearColladaConverter(ColladaConverter* converter);
void DestroyColladaConverter(ColladaConverter* converter);

// A new scene (the caller frees it with FreeScene) from the document's bytes, or null. `path`
// names the document's file and only serves to resolve relative references. Out of memory
// leaves as std::bad_alloc.
// `reason`, when given, receives a one-line cause of a failure.
SceneRecord* ParseColladaBuffer(ColladaConverter* converter, const char16_t* path, const char* data, uint32_t size,
                                std::string* reason = nullptr);

// Writes `scene` as a COLLADA document to `path`; an earlier file there is replaced only when
// the whole document was written.
bool WriteColladaFile(ColladaConverter* converter, const char16_t* path, SceneRecord* scene, std::string* reason = nullptr);
