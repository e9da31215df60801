// Instances of entities under scene nodes, and the material bindings of geometry instances.
// A reference resolves only within the document ("#id"); anything else stays unresolved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "collada/kit/kit_types.h"

namespace kit {

class FCDEntity;
class FCDGeometryInstance;
class FCDGeometryPolygons;
class FCDMaterial;
class FCDSceneNode;

class FCDEntityInstance {
public:
    FCDEntityInstance(FCDSceneNode* parent, EntityType type);
    virtual ~FCDEntityInstance();
    FCDEntityInstance(const FCDEntityInstance&) = delete;
    FCDEntityInstance& operator=(const FCDEntityInstance&) = delete;

    FCDSceneNode* GetParent() const { return parent_; }
    EntityType GetEntityType() const { return type_; }
    // The instantiated entity of the instance's type, or null when the reference does not resolve.
    FCDEntity* GetEntity() const;
    void SetEntity(FCDEntity* entity) { entity_ = entity; }
    const std::string& GetUrl() const { return url_; }
    void SetUrl(const std::string& url) { url_ = url; }
    // A geometry or controller instance, which carries material bindings.
    bool IsGeometryInstance() const { return type_ == EntityType::kGeometry || type_ == EntityType::kController; }
    FCDGeometryInstance* AsGeometryInstance();

private:
    FCDSceneNode* parent_;
    EntityType type_;
    FCDEntity* entity_ = nullptr;
    std::string url_;
};

class FCDMaterialInstance {
public:
    FCDMaterialInstance(FCDGeometryInstance* parent, std::u16string symbol, std::string target);
    FCDGeometryInstance* GetParent() const { return parent_; }
    const std::u16string& GetSemantic() const { return symbol_; }
    const std::string& GetTarget() const { return target_; }
    // The bound material, or null when the target does not resolve.
    FCDMaterial* GetMaterial() const;
    void SetMaterial(FCDMaterial* material) { material_ = material; }

private:
    FCDGeometryInstance* parent_;
    std::u16string symbol_;
    std::string target_;
    FCDMaterial* material_ = nullptr;
};

class FCDGeometryInstance : public FCDEntityInstance {
public:
    FCDGeometryInstance(FCDSceneNode* parent, EntityType type) : FCDEntityInstance(parent, type) {}
    ~FCDGeometryInstance() override;

    size_t GetMaterialInstanceCount() const { return materials_.size(); }
    FCDMaterialInstance* GetMaterialInstance(size_t index) const {
        return index < materials_.size() ? materials_[index].get() : nullptr;
    }
    // The first binding whose symbol equals `symbol` exactly, or null.
    FCDMaterialInstance* FindMaterialInstance(const std::u16string& symbol) const;
    // A binding of the polygon set's symbol to `material` (which may be null).
    FCDMaterialInstance* AddMaterialInstance(FCDMaterial* material, FCDGeometryPolygons* polygons);
    FCDMaterialInstance* AddMaterialInstance(FCDMaterial* material, const std::u16string& symbol);
    // A binding read from a document: symbol and target reference.
    FCDMaterialInstance* AddMaterialInstance(const std::u16string& symbol, const std::string& target);

private:
    std::vector<std::unique_ptr<FCDMaterialInstance>> materials_;
};

}  // namespace kit
