#include "collada/kit/material.h"

#include "collada/kit/document.h"
#include "collada/kit/effect.h"

namespace kit {

FCDEffect* FCDMaterial::GetEffect() const {
    if (effect_ != nullptr) return effect_;
    FCDEntity* entity = GetDocument()->ResolveUrl(effectUrl_);
    return entity && entity->GetType() == EntityType::kEffect ? static_cast<FCDEffect*>(entity) : nullptr;
}

void ReadMaterialLibrary(FCDocument&, const xmlNode*) {}
void WriteMaterialLibrary(const FCDocument&, xmlNode*) {}

}  // namespace kit
