/*
 * Imports what a node tree instantiates, in two passes over the same walk. The first pass tallies
 * how many mesh imports will draw on each geometry and leaves the tally in the mesh importer's
 * pendingInstances. The second turns camera, light, geometry and controller instances into records
 * through the matching importer, then hands the node chain, the instance and the record's name to
 * the animation importer. The tally is complete before the first mesh import starts, which a
 * single merged pass could not offer.
 */
#include "collada/converter_helpers.h"
#include "collada/kit/camera.h"
#include "collada/kit/controller.h"
#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/geometry.h"
#include "collada/kit/light.h"
#include "collada/kit/scene_node.h"
#include "collada/node_walk.h"

namespace {

// The geometry each imported instance under `start` makes a mesh of, as often as it does.
void CountMeshInstances(kit::FCDSceneNode* start, const kit::Matrix44& parentWorld,
                        std::unordered_map<const kit::FCDGeometry*, size_t>& counts) {
    // No document is passed, so the walk's warnings are not reported twice; the import walk below
    // reports them.
    WalkNodeTree(start, parentWorld, nullptr, [&](const WalkedNode& walked) {
        for (size_t i = 0; i < walked.node->GetInstanceCount(); ++i) {
            kit::FCDEntityInstance* instance = walked.node->GetInstance(i);
            kit::FCDEntity* entity = instance->GetEntity();
            if (entity == nullptr) continue;
            // A controller counts towards its base geometry, as the import makes a mesh of that. A
            // geometry used by two geometry instances and one controller ends at 3.
            if (instance->GetEntityType() == kit::EntityType::kGeometry)
                ++counts[static_cast<kit::FCDGeometry*>(entity)];
            else if (instance->GetEntityType() == kit::EntityType::kController)
                if (kit::FCDGeometry* base = static_cast<kit::FCDController*>(entity)->GetBaseGeometry()) ++counts[base];
        }
    });
}

}  // namespace

void NodeImporter::WalkVisualSceneNode(kit::FCDSceneNode* start, const kit::Matrix44& parentWorld) {
    if (MeshImporter* meshes = converter->meshImporter) {
        // Counts left from an earlier start node would otherwise add to these.
        meshes->pendingInstances.clear();
        CountMeshInstances(start, parentWorld, meshes->pendingInstances);
    }
    WalkNodeTree(start, parentWorld, converter->document, [&](const WalkedNode& walked) {
        kit::FCDSceneNode* node = walked.node;
        const kit::Matrix44& world = walked.world;
        for (size_t i = 0; i < node->GetInstanceCount(); ++i) {
            kit::FCDEntityInstance* instance = node->GetInstance(i);
            kit::EntityType type = instance->GetEntityType();
            if (type == kit::EntityType::kSceneNode) continue;  // walked as a child
            // Types outside these four are not reported when unresolved; they go on to the
            // animation import with an empty name.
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
                    // Outside a node instance the prefix is empty, so camera "cam" stays "cam"; in
                    // a node instanced by node "a" it becomes "a-cam".
                    name = walked.prefix + entity->GetDaeId();
                    converter->cameraImporter->ImportCamera(static_cast<kit::FCDCamera*>(entity), name, world);
                    break;
                case kit::EntityType::kLight:
                    name = walked.prefix + entity->GetDaeId();
                    converter->lightImporter->ImportLight(static_cast<kit::FCDLight*>(entity), name, world);
                    break;
                case kit::EntityType::kGeometry:
                    name = walked.id + "-instance-" + entity->GetDaeId();
                    converter->meshImporter->ImportMeshInstance(instance, static_cast<kit::FCDGeometry*>(entity), name, world);
                    break;
                case kit::EntityType::kController: {
                    name = walked.id + "-instance-" + entity->GetDaeId();
                    kit::FCDGeometry* base = static_cast<kit::FCDController*>(entity)->GetBaseGeometry();
                    // Without a base geometry no mesh is made, yet the animation import below
                    // still runs with the name.
                    if (base != nullptr) converter->meshImporter->ImportMeshInstance(instance, base, name, world);
                    break;
                }
                default: break;
            }
            converter->animationImporter->ImportNodeAnimation(walked.chain, instance, name);
        }
    });
}
