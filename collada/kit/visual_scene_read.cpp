// Reading visual scenes and node libraries: nodes with their transforms, instances and child nodes.
#include <cmath>

#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/transform.h"
#include "collada/kit/xml_read.h"

namespace kit {

namespace {

// The name is compared whole with the element's local name, and WriteInstance relies on
// InstanceElement giving the same five names back.
struct InstanceKind {
    const char* element;
    EntityType type;
};
constexpr InstanceKind kInstanceKinds[] = {
    {"instance_camera", EntityType::kCamera},       {"instance_light", EntityType::kLight},
    {"instance_geometry", EntityType::kGeometry},   {"instance_controller", EntityType::kController},
    {"instance_node", EntityType::kSceneNode},
};

// valueCount is the least that ReadTransform accepts: with fewer numbers the transform is dropped,
// with more the surplus is ignored after a warning.
struct TransformKind {
    const char* element;
    TransformType type;
    size_t valueCount;
};
constexpr TransformKind kTransformKinds[] = {
    {"translate", TransformType::kTranslate, 3}, {"rotate", TransformType::kRotate, 4},
    {"scale", TransformType::kScale, 3},         {"matrix", TransformType::kMatrix, 16},
    {"lookat", TransformType::kLookAt, 9},       {"skew", TransformType::kSkew, 7},
};

// Does no bounds check. ReadTransform has already made sure of valueCount numbers, and the
// furthest reads stay inside that: lookat ends at index 8 of 9, skew at index 6 of 7.
Vector3 At(const std::vector<float>& v, size_t i) { return {v[i], v[i + 1], v[i + 2]}; }

// Adds one transform to the end of the node's list. ReadNodeContent calls this in document order,
// and that order must be kept, because transforms combine differently when reordered.
void ReadTransform(FCDocument& document, FCDSceneNode& node, const xmlNode* element, const TransformKind& kind) {
    std::vector<float> values = xml::ReadFloats(document, element);
    // An infinity, like a NaN, would spread through every matrix it touches.
    size_t infinite = 0;
    // ReadFloats has already turned NaNs and numbers beyond a float's range into 0, so what is
    // caught here is an infinity spelled out as a word, such as "-inf".
    for (float& value : values)
        if (std::isinf(value)) value = 0.0f, ++infinite;
    if (infinite != 0)
        document.Report(ErrorLevel::kWarning, element, std::to_string(infinite) + " infinite numbers read as 0");
    // For a translate, "1 2" is reported and dropped, while "1 2 3 4" is reported and read as 1,
    // 2, 3.
    if (values.size() != kind.valueCount) {
        document.Report(ErrorLevel::kWarning, element,
                        std::string("<") + kind.element + "> holds " + std::to_string(values.size()) + " values, not " +
                            std::to_string(kind.valueCount));
        if (values.size() < kind.valueCount) return;  // an incomplete transform is left out
    }
    // Added only once the count is known to suffice, so that an early return leaves no unfilled
    // transform in the node. The unchecked casts below need AddTransform to return the class that
    // belongs to kind.type.
    FCDTransform* transform = node.AddTransform(kind.type, xml::Attribute(element, "sid"));
    switch (kind.type) {
        case TransformType::kTranslate: static_cast<FCDTTranslation*>(transform)->translation = At(values, 0); break;
        case TransformType::kRotate: {
            auto* rotation = static_cast<FCDTRotation*>(transform);
            rotation->axis = At(values, 0);
            rotation->angle = values[3];
            break;
        }
        case TransformType::kScale: static_cast<FCDTScale*>(transform)->scale = At(values, 0); break;
        // ValuesOf goes back through ToColladaOrder, so the two conversions have to stay inverses
        // of each other.
        case TransformType::kMatrix: static_cast<FCDTMatrix*>(transform)->transform = FromColladaOrder(values.data()); break;
        case TransformType::kLookAt: {
            auto* lookAt = static_cast<FCDTLookAt*>(transform);
            lookAt->eye = At(values, 0);
            lookAt->target = At(values, 3);
            lookAt->up = At(values, 6);
            break;
        }
        // The angle comes first here, whereas a rotate has it last: "30 1 0 0 0 1 0" is angle 30,
        // rotateAxis (1, 0, 0), aroundAxis (0, 1, 0).
        case TransformType::kSkew: {
            auto* skew = static_cast<FCDTSkew*>(transform);
            skew->angle = values[0];
            skew->rotateAxis = At(values, 1);
            skew->aroundAxis = At(values, 4);
            break;
        }
    }
}

// FirstChild and Children both accept a null parent, so an instance without bind_material or
// technique_common simply yields no bindings.
void ReadMaterialBindings(const xmlNode* element, FCDGeometryInstance& instance) {
    const xmlNode* common = xml::FirstChild(xml::FirstChild(element, "bind_material"), "technique_common");
    for (const xmlNode* binding : xml::Children(common, "instance_material"))
        instance.AddMaterialInstance(xml::ToUtf16(xml::Attribute(binding, "symbol")), xml::Attribute(binding, "target"));
}

// An instance is added whatever its url looks like. An external url is reported but kept as
// written, which lets WriteInstance put it out again when there is no entity to name.
void ReadInstance(FCDocument& document, FCDSceneNode& node, const xmlNode* element, EntityType type) {
    std::string url = xml::Attribute(element, "url");
    if (!url.empty() && url[0] != '#')
        document.Report(ErrorLevel::kInfo, element, "the external reference \"" + url + "\" is not followed");
    FCDEntityInstance* instance = node.AddInstance(type, url);
    if (FCDGeometryInstance* geometry = instance->AsGeometryInstance()) ReadMaterialBindings(element, *geometry);
}

// Declared ahead because ReadNode and ReadNodeContent call each other, once per level of nesting.
void ReadNodeContent(FCDocument& document, FCDSceneNode& node, const xmlNode* element, int depth);

// The caller has already attached the node to its parent or library; this fills it in place.
// `depth` counts this node too, so a node directly under a scene is read with 1 and its child with
// 2.
void ReadNode(FCDocument& document, FCDSceneNode& node, const xmlNode* element, int depth) {
    node.SetReadDaeId(xml::Attribute(element, "id"));
    node.SetSubId(xml::Attribute(element, "sid"));
    node.SetName(xml::ToUtf16(xml::Attribute(element, "name")));
    ReadNodeContent(document, node, element, depth);
}

void ReadNodeContent(FCDocument& document, FCDSceneNode& node, const xmlNode* element, int depth) {
    for (const xmlNode* child : xml::Children(element)) {
        std::string_view name = xml::Name(child);
        if (name == "node") {
            // Bounds the recursion, and with it the stack a deeply nested file can use. The return
            // also leaves the later children of this element unread, while the levels above carry
            // on.
            if (depth >= kMaxNesting) {
                document.Report(ErrorLevel::kError, child, "nodes are nested too deeply");
                return;
            }
            ReadNode(document, *node.AddChildNode(), child, depth + 1);
            continue;
        }
        if (name == "extra") {
            ReadExtra(document, child, *node.GetExtra());
            continue;
        }
        // The break below leaves only the table loop, so the flag is what tells the outer loop
        // that the child is dealt with. A name found in neither table is passed over without a
        // report.
        bool known = false;
        for (const TransformKind& kind : kTransformKinds)
            if (name == kind.element) {
                ReadTransform(document, node, child, kind);
                known = true;
                break;
            }
        if (known) continue;
        for (const InstanceKind& kind : kInstanceKinds)
            if (name == kind.element) {
                ReadInstance(document, node, child, kind.type);
                break;
            }
    }
}

}  // namespace

// A scene is stored as a scene node and shares ReadNodeContent with real nodes. It starts at depth
// 0 because it is not itself a nested node, and no sid is read for it.
void ReadVisualSceneLibrary(FCDocument& document, const xmlNode* library) {
    for (const xmlNode* element : xml::Children(library, "visual_scene")) {
        FCDSceneNode* root = document.GetVisualSceneLibrary().AddEntity();
        root->SetReadDaeId(xml::Attribute(element, "id"));
        root->SetName(xml::ToUtf16(xml::Attribute(element, "name")));
        ReadNodeContent(document, *root, element, 0);
    }
}

// Starts at depth 1, since the library's element is itself a node; both libraries thus allow the
// same number of nested nodes.
void ReadNodeLibrary(FCDocument& document, const xmlNode* library) {
    for (const xmlNode* element : xml::Children(library, "node"))
        ReadNode(document, *document.GetNodeLibrary().AddEntity(), element, 1);
}

}  // namespace kit
