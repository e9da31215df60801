#include <vector>

#include "collada/converter_helpers.h"
#include "collada/kit/camera.h"
#include "collada/kit/controller.h"
#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/geometry.h"
#include "collada/kit/light.h"
#include "collada/kit/scene_node.h"

namespace {

// The geometry each imported instance under `start` makes a mesh of, as often as it does.
void CountMeshInstances(kit::FCDSceneNode* start, std::unordered_map<const kit::FCDGeometry*, size_t>& counts) {
    std::vector<kit::FCDSceneNode*> pending{start};
    while (!pending.empty()) {
        kit::FCDSceneNode* node = pending.back();
        pending.pop_back();
        for (size_t i = 0; i < node->GetInstanceCount(); ++i) {
            kit::FCDEntityInstance* instance = node->GetInstance(i);
            kit::FCDEntity* entity = instance->GetEntity();
            if (entity == nullptr) continue;
            if (instance->GetEntityType() == kit::EntityType::kGeometry)
                ++counts[static_cast<kit::FCDGeometry*>(entity)];
            else if (instance->GetEntityType() == kit::EntityType::kController)
                if (kit::FCDGeometry* base = static_cast<kit::FCDController*>(entity)->GetBaseGeometry()) ++counts[base];
        }
        for (size_t i = 0; i < node->GetChildrenCount(); ++i) pending.push_back(node->GetChild(i));
    }
}

}  // namespace

void NodeImporter::WalkVisualSceneNode(kit::FCDSceneNode* start, const kit::Matrix44& parentWorld) {
    if (MeshImporter* meshes = converter->meshImporter) {
        meshes->pendingInstances.clear();
        CountMeshInstances(start, meshes->pendingInstances);
    }
    // Depth first, a node's instances before its children, without recursion: nesting is
    // only bounded by the parser's limit.
    struct Pending {
        kit::FCDSceneNode* node;
        kit::Matrix44 parentWorld;
    };
    std::vector<Pending> pending{{start, parentWorld}};
    while (!pending.empty()) {
        Pending current = pending.back();
        pending.pop_back();
        kit::FCDSceneNode* node = current.node;
        kit::Matrix44 world = kit::Multiply(node->CalculateLocalTransform(), current.parentWorld);

        for (size_t i = 0; i < node->GetInstanceCount(); ++i) {
            kit::FCDEntityInstance* instance = node->GetInstance(i);
            kit::EntityType type = instance->GetEntityType();
            bool imported = type == kit::EntityType::kCamera || type == kit::EntityType::kLight ||
                            type == kit::EntityType::kGeometry || type == kit::EntityType::kController;
            kit::FCDEntity* entity = instance->GetEntity();
            if (imported && entity == nullptr) {
                // Nothing to name it after, so its animation would have no record either.
                converter->document->Report(kit::ErrorLevel::kWarning,
                                            "instance \"" + instance->GetUrl() + "\" does not resolve; skipped");
                continue;
            }
            std::string name;
            switch (type) {
                case kit::EntityType::kCamera:
                    name = entity->GetDaeId();
                    converter->cameraImporter->ImportCamera(static_cast<kit::FCDCamera*>(entity), name, world);
                    break;
                case kit::EntityType::kLight:
                    name = entity->GetDaeId();
                    converter->lightImporter->ImportLight(static_cast<kit::FCDLight*>(entity), name, world);
                    break;
                case kit::EntityType::kGeometry:
                    name = node->GetDaeId() + "-instance-" + entity->GetDaeId();
                    converter->meshImporter->ImportMeshInstance(instance, static_cast<kit::FCDGeometry*>(entity), name, world);
                    break;
                case kit::EntityType::kController: {
                    name = node->GetDaeId() + "-instance-" + entity->GetDaeId();
                    kit::FCDGeometry* base = static_cast<kit::FCDController*>(entity)->GetBaseGeometry();
                    if (base != nullptr) converter->meshImporter->ImportMeshInstance(instance, base, name, world);
                    break;
                }
                default: break;
            }
            converter->animationImporter->ImportNodeAnimation(node, instance, name);
        }

        for (size_t i = node->GetChildrenCount(); i-- > 0;) pending.push_back({node->GetChild(i), world});
    }
}
