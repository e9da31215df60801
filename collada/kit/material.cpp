/*
 * Reads and writes materials and finds the effect each one instantiates. Reading stores just the
 * url; GetEffect resolves it through the document when asked, so an effect may be read after the
 * material that names it. Writing calls GetEffect as well, to name the effect by its current id.
 */
#include "collada/kit/material.h"

#include "collada/kit/document.h"
#include "collada/kit/effect.h"
#include "collada/kit/ids.h"
#include "collada/kit/material_xml.h"
#include "collada/kit/xml_read.h"
#include "collada/kit/xml_write.h"

namespace kit {

// An effect set directly wins over the url. The type is checked before the cast, because the url
// may lead to an entity of another kind.
FCDEffect* FCDMaterial::GetEffect() const {
    if (effect_ != nullptr) return effect_;
    FCDEntity* entity = GetDocument()->ResolveUrl(effectUrl_);
    return entity && entity->GetType() == EntityType::kEffect ? static_cast<FCDEffect*>(entity) : nullptr;
}

void ReadMaterialLibrary(FCDocument& document, const xmlNode* library) {
    for (const xmlNode* element : xml::Children(library, "material")) {
        FCDMaterial* material = document.GetMaterialLibrary().AddEntity();
        std::string id = xml::Attribute(element, "id");
        // Every id of the document is taken by now, so a generated one is unique.
        if (id.empty())
            material->SetDaeId(kUnknownObjectId);
        else
            material->SetReadDaeId(id);
        material->SetName(xml::ToUtf16(xml::Attribute(element, "name")));
        if (const xmlNode* instance = xml::FirstChild(element, "instance_effect"))
            material->SetEffectUrl(xml::Attribute(instance, "url"));
        ReadExtras(document, element, *material->GetExtra());
    }
}

void WriteMaterialLibrary(const FCDocument& document, xmlNode* collada) {
    WriteEntityLibrary(document.GetMaterialLibrary(), collada, "library_materials", "material",
                       [](const FCDMaterial& material, xmlNode* element) {
                           const FCDEffect* effect = material.GetEffect();
                           // The effect's present id is preferred, so the link follows an id that
                           // changed since reading. A url that leads to no effect is written back
                           // as it was stored.
                           std::string url = effect != nullptr ? xml::LocalUrl(effect->GetDaeId()) : material.GetEffectUrl();
                           // instance_effect needs a url; without an effect it names none that exists.
                           xml::SetAttribute(xml::AddChild(element, "instance_effect"), "url", url.empty() ? "#" : url);
                       });
}

}  // namespace kit
