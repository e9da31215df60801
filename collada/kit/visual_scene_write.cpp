// Writing visual scenes in the schema's order: a node's transforms, then its instances by kind
// (camera, controller, geometry, light, node), then its child nodes and extra.
#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/ids.h"
#include "collada/kit/material.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/transform.h"
#include "collada/kit/xml_read.h"
#include "collada/kit/xml_write.h"

namespace kit {

namespace {

// The order of the numbers must mirror ReadTransform, which picks them out by position. A rotation
// about z by 90 gives 0 0 1 90, axis before angle, while a skew gives its angle first.
std::vector<float> ValuesOf(const FCDTransform& transform) {
    switch (transform.GetType()) {
        case TransformType::kTranslate: {
            const Vector3& t = static_cast<const FCDTTranslation&>(transform).translation;
            return {t.x, t.y, t.z};
        }
        case TransformType::kRotate: {
            const auto& r = static_cast<const FCDTRotation&>(transform);
            return {r.axis.x, r.axis.y, r.axis.z, r.angle};
        }
        case TransformType::kScale: {
            const Vector3& s = static_cast<const FCDTScale&>(transform).scale;
            return {s.x, s.y, s.z};
        }
        case TransformType::kMatrix: {
            // Sized beforehand because ToColladaOrder writes through a bare pointer and cannot
            // grow the vector.
            std::vector<float> values(16);
            ToColladaOrder(static_cast<const FCDTMatrix&>(transform).transform, values.data());
            return values;
        }
        case TransformType::kLookAt: {
            const auto& l = static_cast<const FCDTLookAt&>(transform);
            return {l.eye.x, l.eye.y, l.eye.z, l.target.x, l.target.y, l.target.z, l.up.x, l.up.y, l.up.z};
        }
        case TransformType::kSkew: {
            const auto& k = static_cast<const FCDTSkew&>(transform);
            return {k.angle, k.rotateAxis.x, k.rotateAxis.y, k.rotateAxis.z, k.aroundAxis.x, k.aroundAxis.y, k.aroundAxis.z};
        }
    }
    // Reached only by a type without a case above. The element would then be written with no
    // numbers, so a new transform type needs a case here as well as in ReadTransform.
    return {};
}

// Null marks a type that cannot be instanced in a node, and WriteInstance then writes nothing. A
// type added here also has to go into kOrder below, or its instances are never visited.
const char* InstanceElement(EntityType type) {
    switch (type) {
        case EntityType::kCamera: return "instance_camera";
        case EntityType::kController: return "instance_controller";
        case EntityType::kGeometry: return "instance_geometry";
        case EntityType::kLight: return "instance_light";
        case EntityType::kSceneNode: return "instance_node";
        default: return nullptr;
    }
}

// Writes the bindings whose material is resolved. The two wrapping elements are created at the
// first such binding, so with three bindings of which the second has no material, two are written
// under one bind_material, and with none resolved no bind_material appears.
void WriteMaterialBindings(FCDGeometryInstance& instance, xmlNode* element) {
    xmlNode* common = nullptr;
    for (size_t i = 0; i < instance.GetMaterialInstanceCount(); ++i) {
        const FCDMaterialInstance* binding = instance.GetMaterialInstance(i);
        const FCDMaterial* material = binding->GetMaterial();
        if (material == nullptr) continue;  // the schema requires a target
        if (common == nullptr) common = xml::AddChild(xml::AddChild(element, "bind_material"), "technique_common");
        xmlNode* out = xml::AddChild(common, "instance_material");
        xml::SetAttribute(out, "symbol", CleanSymbol(binding->GetSemantic()));
        xml::SetAttribute(out, "target", xml::LocalUrl(material->GetDaeId()));
    }
}

// The entity's present id takes precedence over the stored url, so a reference stays right after
// the entity's id changes. Without an entity the stored url is used: "other.dae#lamp" goes out
// just as it was read.
void WriteInstance(FCDEntityInstance& instance, xmlNode* parent) {
    const char* name = InstanceElement(instance.GetEntityType());
    if (name == nullptr) return;
    const FCDEntity* entity = instance.GetEntity();
    std::string url = entity ? xml::LocalUrl(entity->GetDaeId()) : instance.GetUrl();
    // Checked before AddChild, so that no instance element is left in the tree without a url.
    if (url.empty()) return;  // nothing to point at
    xmlNode* element = xml::AddChild(parent, name);
    xml::SetAttribute(element, "url", url);
    if (FCDGeometryInstance* geometry = instance.AsGeometryInstance()) WriteMaterialBindings(*geometry, element);
}

// Serves scenes and nodes alike: the caller creates the element and sets its attributes, and this
// fills in the content, calling itself for child nodes.
void WriteNodeContent(const FCDSceneNode& node, xmlNode* element) {
    for (size_t i = 0; i < node.GetTransformCount(); ++i) {
        const FCDTransform* transform = node.GetTransform(i);
        // Transforms keep the order of the node's list, as regrouping them by type would change
        // the resulting placement.
        xmlNode* out = xml::AddChild(element, TransformElementName(transform->GetType()), xml::FormatFloats(ValuesOf(*transform)));
        if (!transform->GetSubId().empty()) xml::SetAttribute(out, "sid", transform->GetSubId());
    }
    static const EntityType kOrder[] = {EntityType::kCamera, EntityType::kController, EntityType::kGeometry,
                                        EntityType::kLight, EntityType::kSceneNode};
    // One pass over the instances for each kind sorts them by kind and keeps their order within a
    // kind: light A, camera B, light C are written as B, A, C.
    for (EntityType type : kOrder)
        for (size_t i = 0; i < node.GetInstanceCount(); ++i)
            if (node.GetInstance(i)->GetEntityType() == type) WriteInstance(*node.GetInstance(i), element);
    for (size_t i = 0; i < node.GetChildrenCount(); ++i) {
        const FCDSceneNode* child = node.GetChild(i);
        xmlNode* out = xml::AddChild(element, "node");
        // A child's id and sid are optional and are left out when the node has none, unlike a
        // scene's id, which is set unconditionally below.
        if (child->HasDaeId()) xml::SetAttribute(out, "id", child->GetDaeId());
        xml::SetName(out, child->GetName());
        if (!child->GetSubId().empty()) xml::SetAttribute(out, "sid", child->GetSubId());
        WriteNodeContent(*child, out);
    }
    WriteExtra(*node.GetExtra(), element);
}

}  // namespace

void WriteVisualSceneLibrary(const FCDocument& document, xmlNode* collada) {
    const auto& scenes = document.GetVisualSceneLibrary();
    // Returns before the library element is made, so a document without scenes gets no empty
    // library.
    if (scenes.IsEmpty()) return;
    xmlNode* library = xml::AddChild(collada, "library_visual_scenes");
    for (size_t i = 0; i < scenes.GetEntityCount(); ++i) {
        const FCDSceneNode* root = scenes.GetEntity(i);
        xmlNode* element = xml::AddChild(library, "visual_scene");
        // Only id and name are written for a scene, the same two attributes ReadVisualSceneLibrary
        // takes in.
        xml::SetAttribute(element, "id", root->GetDaeId());
        xml::SetName(element, root->GetName());
        WriteNodeContent(*root, element);
    }
}

}  // namespace kit
