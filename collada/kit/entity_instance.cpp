/*
 * Finds the entities and materials that scene instances refer to. A pointer set directly wins;
 * otherwise the stored reference is resolved through the document on each call and not cached, so
 * an instance can be made before its target exists. A material binding reaches the document
 * through its geometry instance and that instance's scene node, so both must be alive when it is
 * resolved.
 */
#include "collada/kit/entity_instance.h"

#include "collada/kit/document.h"
#include "collada/kit/entity.h"
#include "collada/kit/geometry.h"
#include "collada/kit/material.h"
#include "collada/kit/scene_node.h"

namespace kit {

FCDEntityInstance::FCDEntityInstance(FCDSceneNode* parent, EntityType type) : parent_(parent), type_(type) {}
FCDEntityInstance::~FCDEntityInstance() = default;

FCDEntity* FCDEntityInstance::GetEntity() const {
    if (entity_ != nullptr) return entity_;
    FCDEntity* entity = parent_->GetDocument()->ResolveUrl(url_);
    // A reference to an entity of another type counts as unresolved.
    return entity && entity->GetType() == type_ ? entity : nullptr;
}

// The cast relies on instances of the geometry and controller types being created as
// FCDGeometryInstance.
FCDGeometryInstance* FCDEntityInstance::AsGeometryInstance() {
    return IsGeometryInstance() ? static_cast<FCDGeometryInstance*>(this) : nullptr;
}

FCDMaterialInstance::FCDMaterialInstance(FCDGeometryInstance* parent, std::u16string symbol, std::string target)
    : parent_(parent), symbol_(std::move(symbol)), target_(std::move(target)) {}

FCDMaterial* FCDMaterialInstance::GetMaterial() const {
    if (material_ != nullptr) return material_;
    FCDEntity* entity = parent_->GetParent()->GetDocument()->ResolveUrl(target_);
    return entity && entity->GetType() == EntityType::kMaterial ? static_cast<FCDMaterial*>(entity) : nullptr;
}

FCDGeometryInstance::~FCDGeometryInstance() = default;

FCDMaterialInstance* FCDGeometryInstance::FindMaterialInstance(const std::u16string& symbol) const {
    for (const auto& material : materials_)
        if (material->GetSemantic() == symbol) return material.get();
    return nullptr;
}

FCDMaterialInstance* FCDGeometryInstance::AddMaterialInstance(FCDMaterial* material, FCDGeometryPolygons* polygons) {
    return AddMaterialInstance(material, polygons ? polygons->GetMaterialSemantic() : std::u16string());
}

FCDMaterialInstance* FCDGeometryInstance::AddMaterialInstance(FCDMaterial* material, const std::u16string& symbol) {
    FCDMaterialInstance* instance = AddMaterialInstance(symbol, std::string());
    instance->SetMaterial(material);
    return instance;
}

FCDMaterialInstance* FCDGeometryInstance::AddMaterialInstance(const std::u16string& symbol, const std::string& target) {
    // An earlier binding of the same symbol is not replaced, and FindMaterialInstance goes on
    // returning the earlier one. Returned pointers stay valid as the vector grows, since it holds
    // unique_ptrs.
    materials_.push_back(std::make_unique<FCDMaterialInstance>(this, symbol, target));
    return materials_.back().get();
}

}  // namespace kit
