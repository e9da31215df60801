/*
 * Reads skin and morph controllers with the link to what they deform, and follows such links on
 * request until they reach a geometry.
 */
#include "collada/kit/controller.h"

#include <unordered_set>

#include "collada/kit/document.h"
#include "collada/kit/geometry.h"
#include "collada/kit/xml_read.h"

namespace kit {

FCDGeometry* FCDController::GetBaseGeometry() const {
    std::unordered_set<const FCDController*> visited;
    const FCDController* controller = this;
    // Links can be chained, as when a skin's source is a morph whose source is a geometry. insert
    // reports false for a controller seen before, which ends a loop of links.
    while (controller != nullptr && visited.insert(controller).second) {
        FCDEntity* base = GetDocument()->ResolveUrl(controller->GetBaseTarget());
        if (base == nullptr) return nullptr;
        if (base->GetType() == EntityType::kGeometry) return static_cast<FCDGeometry*>(base);
        controller = base->GetType() == EntityType::kController ? static_cast<const FCDController*>(base) : nullptr;
    }
    return nullptr;  // a loop, or a link to something else
}

void ReadControllerLibrary(FCDocument& document, const xmlNode* library) {
    for (const xmlNode* element : xml::Children(library, "controller")) {
        FCDController* controller = document.GetControllerLibrary().AddEntity();
        controller->SetReadDaeId(xml::Attribute(element, "id"));
        controller->SetName(xml::ToUtf16(xml::Attribute(element, "name")));
        if (const xmlNode* skin = xml::FirstChild(element, "skin")) {
            controller->SetSkin(true);
            // Only the link is stored; GetBaseGeometry resolves it later, so the target may be
            // read after this controller. If an element holds both kinds, the skin wins.
            controller->SetBaseTarget(xml::Attribute(skin, "source"));
        } else if (const xmlNode* morph = xml::FirstChild(element, "morph")) {
            controller->SetSkin(false);
            controller->SetBaseTarget(xml::Attribute(morph, "source"));
        }
        ReadExtras(document, element, *controller->GetExtra());
    }
}

}  // namespace kit
