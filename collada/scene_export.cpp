/*
 * Builds the visual scene of a document from the scene's record lists. Lights, cameras and meshes
 * take the same path: a new node under the root, its transforms, the entity from the matching
 * exporter, and an instance tying the two together. Instantiate notes each success in `exported`
 * and removes the node when the exporter gave no entity. Key frame sets are exported last, when
 * the nodes and entities stand and `exported` is filled.
 */
#include "collada/camera_orientation.h"
#include "collada/converter_helpers.h"
#include "collada/kit/camera.h"
#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/geometry.h"
#include "collada/kit/light.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/transform.h"
#include "collada/record_names.h"

namespace {

kit::Vector3 Narrow(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

void AddLookAt(kit::FCDSceneNode* node, const kit::Vector3& eye, const kit::Vector3& target, const kit::Vector3& up) {
    auto* lookAt = static_cast<kit::FCDTLookAt*>(node->AddTransform(kit::TransformType::kLookAt));
    lookAt->eye = eye;
    lookAt->target = target;
    lookAt->up = up;
}

// Where a lookat from `eye` aims: `target`, or one unit down -Z (a COLLADA camera's own view)
// when the two coincide and give no direction.
kit::Vector3 AimedTarget(const kit::Vector3& eye, const kit::Vector3& target) {
    // Both points are already narrowed to float, so positions that differ only beyond float
    // precision count as coinciding. Eye (1, 2, 3) then aims at (1, 2, 2).
    if (kit::Length(kit::Subtract(target, eye)) > 0.0f) return target;
    return kit::Add(eye, kit::Vector3{0.0f, 0.0f, -1.0f});
}

// The node's instance of what the record became, or the node released when it became nothing.
kit::FCDEntityInstance* Instantiate(std::vector<SceneExporter::ExportedRecord>& exported, kit::FCDSceneNode* node,
                                    kit::FCDEntity* entity, const void* record, const std::string& name) {
    if (entity == nullptr) {
        // The node was made before the entity was known, so it has to go again; otherwise a node
        // without an instance would stay in the scene.
        node->Release();
        return nullptr;
    }
    exported.push_back({record, name, node, entity});
    return node->AddInstance(entity);
}

}  // namespace

// Needs visualSceneRoot to be set, which ExportScene sees to first. Record "Lamp" gives the id
// "Lamp-node".
kit::FCDSceneNode* SceneExporter::NewSceneNode(const char* name) {
    kit::FCDSceneNode* node = visualSceneRoot->AddChildNode();
    node->SetName(WidenName(name));
    node->SetDaeId(std::string(name) + "-node");
    return node;
}

void SceneExporter::ExportScene() {
    kit::FCDocument* document = converter->document;
    SceneRecord* scene = converter->scene;
    // A root that is already set is kept, and the new nodes join it.
    if (visualSceneRoot == nullptr) {
        visualSceneRoot = document->AddVisualScene();
        visualSceneRoot->SetDaeId("DefaultScene");
    }

    for (const LightRecord* record = scene->lights; record != nullptr; record = record->next) {
        std::string name = RecordName(record->name);
        kit::FCDSceneNode* node = NewSceneNode(name.c_str());
        kit::Vector3 eye = Narrow(record->positionX, record->positionY, record->positionZ);
        kit::Vector3 target = AimedTarget(eye, Narrow(record->targetX, record->targetY, record->targetZ));
        // Spot and directional lights need a direction, so they get a lookat; a point light needs
        // its place alone. Another type gets no transform.
        if (record->type == kLightSpot || record->type == kLightDirectional) {
            AddLookAt(node, eye, target, UpForDirection(kit::Subtract(target, eye)));
        } else if (record->type == kLightPoint) {
            static_cast<kit::FCDTTranslation*>(node->AddTransform(kit::TransformType::kTranslate))->translation = eye;
        }
        Instantiate(exported, node, converter->lightExporter->ExportLight(record), record, name);
    }

    for (const CameraRecord* record = scene->cameras; record != nullptr; record = record->next) {
        std::string name = RecordName(record->name);
        kit::FCDSceneNode* node = NewSceneNode(name.c_str());
        kit::Vector3 eye = Narrow(record->positionX, record->positionY, record->positionZ);
        kit::Vector3 target = AimedTarget(eye, Narrow(record->targetX, record->targetY, record->targetZ));
        AddLookAt(node, eye, target, UpFromBankAngle(kit::Subtract(target, eye), static_cast<float>(record->bankAngle)));
        Instantiate(exported, node, converter->cameraExporter->ExportCamera(record), record, name);
    }

    for (const MeshRecord* record = scene->meshes; record != nullptr; record = record->next) {
        std::string name = RecordName(record->name);
        kit::FCDSceneNode* node = NewSceneNode(name.c_str());
        if (record->hasMatrix) {
            auto* matrix = static_cast<kit::FCDTMatrix*>(node->AddTransform(kit::TransformType::kMatrix));
            for (int i = 0; i < 16; ++i) matrix->transform[i] = static_cast<float>(record->matrix[i]);
            // With the translation in elements 12 to 14, the fourth column is 3, 7, 11 and 15;
            // setting it to 0, 0, 0, 1 keeps the matrix affine whatever the record holds there.
            matrix->transform[3] = matrix->transform[7] = matrix->transform[11] = 0.0f;
            matrix->transform[15] = 1.0f;
        }
        kit::FCDEntityInstance* instance = Instantiate(exported, node, converter->meshExporter->ExportMesh(record), record, name);
        // A null instance means the node is already released, so there is nothing to bind
        // materials to.
        if (instance != nullptr) converter->meshExporter->BindMeshMaterials(instance->AsGeometryInstance(), record);
    }

    // A visual scene holds at least one node.
    if (visualSceneRoot->GetChildrenCount() == 0) visualSceneRoot->AddChildNode()->SetDaeId("empty-node");

    for (const KeyFrameSet* set = scene->keyFrameSets; set != nullptr; set = set->next)
        converter->animationExporter->ExportKeyFrameSet(set);
}
