// The converter's helper objects. Each begins with its back pointer to the converter, through
// which it reaches the document, the scene and the other helpers.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "collada/collada_converter.h"
#include "collada/kit/kit_types.h"
#include "collada/kit/matrix.h"

namespace kit {
class FCDAnimation;
class FCDCamera;
class FCDEffectStandard;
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
class FCDTexture;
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
    // The record made for each material: faces find theirs by the bound material itself, as
    // a name cut to the record's length may match another or none.
    std::unordered_map<const kit::FCDMaterial*, int32_t> recordIndices;
    void ImportAllMaterials();
    std::string ImportMaterial(kit::FCDMaterial* material);
    void ImportTexture(kit::FCDTexture* texture, TextureMapSlot* slot);
    // The index of the material's record in the scene's material list, or -1.
    int32_t FindMaterialIndex(const kit::FCDMaterial* material) const;
};

class MaterialExporter : public ConverterHelper {
public:
    // Keyed by the whole name and path: strings that merely share a checksum stay apart.
    std::map<std::string, kit::FCDMaterial*> materialsByName;
    std::map<std::string, kit::FCDImage*> imagesByPath;
    void ExportAllMaterials();
    kit::FCDMaterial* ExportMaterial(const MaterialRecord* record);
    void ExportTexture(kit::FCDEffectStandard* profile, kit::TextureChannel channel, const TextureMapSlot* slot);
    // The material exported for the first record of that name, or null.
    kit::FCDMaterial* FindExportedMaterial(const char* name) const;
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
    // Instances of each geometry the scene walk has yet to import. Once the last has read a
    // mesh's values, nothing reads them again, so they are dropped before the faces are made.
    std::unordered_map<const kit::FCDGeometry*, size_t> pendingInstances;
    void ImportMeshInstance(kit::FCDEntityInstance* instance, kit::FCDGeometry* geometry, const std::string& name,
                            const kit::Matrix44& world);
};
MeshImporter* InitMeshImporter(void* memory, ColladaConverter* converter);
void DestroyMeshImporter(MeshImporter* importer);

class MeshExporter : public ConverterHelper {
public:
    // The material each polygon-set symbol of the written meshes stands for.
    std::map<std::string, kit::FCDMaterial*> materialsBySymbol;
    std::string MaterialSymbol(const MaterialRecord* record);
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
    // The nodes from the top of the walk down to the animated one, which comes last.
    using NodeChain = std::vector<kit::FCDSceneNode*>;
    float frameRate = 30.0f;
    // Import: the motion of the chain's last node for one of its instances, under the
    // instance's name; the chain's other nodes carry it in the world.
    void ImportNodeAnimation(const NodeChain& chain, kit::FCDEntityInstance* instance, const std::string& name);
    // The same with the node's own parents as the chain.
    void ImportNodeAnimation(kit::FCDSceneNode* node, kit::FCDEntityInstance* instance, const std::string& name);
    bool BakeNodeAnimation(const NodeChain& chain, KeyFrameSet* set);
    bool MergeAncestorKeyTimes(const NodeChain& chain, std::vector<float>& times, std::vector<kit::Matrix44>& matrices);
    // The node's local matrices at the times; its transforms keep their values.
    bool SampleNodeTransforms(kit::FCDSceneNode* node, const std::vector<float>& times, std::vector<kit::Matrix44>& matrices);
    bool DecomposeSampledKeys(const std::vector<float>& times, const std::vector<kit::Matrix44>& matrices, KeyFrameSet* set,
                              const kit::Vector3& pivot);
    // True when the camera's field-of-view curve became a track of `set`.
    bool ImportCameraFovAnimation(kit::FCDCamera* camera, KeyFrameSet* set);
    // Export: the set's animation (empty when its node or camera was not exported).
    kit::FCDAnimation* ExportKeyFrameSet(const KeyFrameSet* set);

private:
    // The world matrices of the last chain sampled, level by level at its merged times: the
    // walk is depth first, so the next chain mostly shares all but its last node with it.
    struct SampledLevel {
        kit::FCDSceneNode* node;
        std::vector<float> times;
        std::vector<kit::Matrix44> worlds;
    };
    std::vector<SampledLevel> sampledLevels_;
};
AnimationConverter* InitAnimationConverter(void* memory, ColladaConverter* converter);

// Names are 8-bit; the kit's are 16-bit made byte for byte.
std::u16string WidenName(const char* name);
