// The converter's helper objects. Each begins with its back pointer to the converter, through
// which it reaches the document, the scene and the other helpers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "collada/collada_converter.h"
#include "collada/kit/matrix.h"

namespace kit {
class FCDCamera;
class FCDEntity;
class FCDEntityInstance;
class FCDGeometry;
class FCDGeometryInstance;
class FCDGeometryMesh;
class FCDGeometrySource;
class FCDImage;
class FCDLight;
class FCDMaterial;
class FCDSceneNode;
}  // namespace kit

struct ConverterHelper {
    ColladaConverter* converter = nullptr;
};

template <typename Helper>
Helper* AttachToConverter(Helper* helper, ColladaConverter* converter) {
    helper->converter = converter;
    return helper;
}
void DetachFromConverter(ConverterHelper* helper);
void DetachHelper(ConverterHelper* helper);

// Builds a back-pointer-only helper in `memory`.
template <typename Helper>
Helper* NewConverterHelper(void* memory, ColladaConverter* converter) {
    return AttachToConverter(new (memory) Helper(), converter);
}

class NodeImporter : public ConverterHelper {
public:
    // Imports the node's instances, then its children's, with world = local x parentWorld.
    void WalkVisualSceneNode(kit::FCDSceneNode* node, const kit::Matrix44& parentWorld);
};

class CameraImporter : public ConverterHelper {
public:
    void ImportCamera(kit::FCDCamera* camera, const std::string& name, const kit::Matrix44& world);
};

class LightImporter : public ConverterHelper {
public:
    void ImportLight(kit::FCDLight* light, const std::string& name, const kit::Matrix44& world);
};

class CameraExporter : public ConverterHelper {
public:
    kit::FCDCamera* ExportCamera(const CameraRecord* record);
};

class LightExporter : public ConverterHelper {
public:
    // Null for a type that is not exported.
    kit::FCDLight* ExportLight(const LightRecord* record);
    kit::FCDLight* ExportPointLight(const LightRecord* record);
    kit::FCDLight* ExportSpotLight(const LightRecord* record);
    kit::FCDLight* ExportDirectionalLight(const LightRecord* record);
};

class MaterialImporter : public ConverterHelper {
public:
    void ImportAllMaterials();
};

class MaterialExporter : public ConverterHelper {
public:
    std::map<std::string, kit::FCDMaterial*> materialsByName;
    std::map<std::string, kit::FCDImage*> imagesByPath;
    void ExportAllMaterials();
};
MaterialExporter* InitMaterialExporter(void* memory, ColladaConverter* converter);
void DestroyMaterialExporter(MaterialExporter* exporter);

class MeshImporter : public ConverterHelper {
public:
    kit::FCDEntityInstance* currentInstance = nullptr;
    kit::FCDGeometryMesh* currentMesh = nullptr;
    MeshRecord* currentRecord = nullptr;
    // The index of each TEXCOORD source's first pair in the record's concatenated texcoords.
    std::map<const kit::FCDGeometrySource*, int32_t> texcoordBase;
    void ImportMeshInstance(kit::FCDEntityInstance* instance, kit::FCDGeometry* geometry, const std::string& name,
                            const kit::Matrix44& world);
};
MeshImporter* InitMeshImporter(void* memory, ColladaConverter* converter);
void DestroyMeshImporter(MeshImporter* importer);

class MeshExporter : public ConverterHelper {
public:
    // Null when the mesh is rejected.
    kit::FCDGeometry* ExportMesh(const MeshRecord* record);
    void BindMeshMaterials(kit::FCDGeometryInstance* instance, const MeshRecord* record);
};

class SceneExporter : public ConverterHelper {
public:
    // What each exported record became, in export order, so later steps find a record's node
    // and entity without re-deriving ids.
    struct ExportedRecord {
        const void* record;
        std::string name;
        kit::FCDSceneNode* node;
        kit::FCDEntity* entity;
    };
    kit::FCDSceneNode* visualSceneRoot = nullptr;
    std::vector<ExportedRecord> exported;
    kit::FCDSceneNode* NewSceneNode(const char* name);
    void ExportScene();
};
SceneExporter* InitSceneExporter(void* memory, ColladaConverter* converter);
void ClearSceneExporter(SceneExporter* exporter);

class AnimationConverter : public ConverterHelper {
public:
    float frameRate = 30.0f;
    // Import: the node's motion for one of its instances, under the instance's name.
    void ImportNodeAnimation(kit::FCDSceneNode* node, kit::FCDEntityInstance* instance, const std::string& name);
    void ImportCameraFovAnimation(kit::FCDSceneNode* node, kit::FCDEntityInstance* instance, const std::string& name);
    // Export.
    void ExportKeyFrameSet(const KeyFrameSet* set);
};
AnimationConverter* InitAnimationConverter(void* memory, ColladaConverter* converter);

// Names are 8-bit; the kit's are 16-bit made byte for byte.
std::u16string WidenName(const char* name);
