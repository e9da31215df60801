// Scene nodes: a visual scene is a root node; its <node>s are its children. A node owns its
// transforms, instances and child nodes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "collada/kit/entity.h"
#include "collada/kit/matrix.h"

namespace kit {

class FCDEntityInstance;
class FCDTransform;

class FCDSceneNode : public FCDEntity {
public:
    explicit FCDSceneNode(FCDocument* document);
    ~FCDSceneNode() override;

    const std::string& GetSubId() const { return sid_; }
    void SetSubId(const std::string& sid) { sid_ = sid; }

    // Child <node>s in document order; nodes reached only through <instance_node> are not children.
    size_t GetChildrenCount() const { return children_.size(); }
    FCDSceneNode* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // A new empty node, the last child.
    FCDSceneNode* AddChildNode();
    // The first (only) parent; null for a visual scene's root.
    size_t GetParentCount() const { return parent_ ? 1 : 0; }
    FCDSceneNode* GetParent(size_t index = 0) const { return index == 0 ? parent_ : nullptr; }

    size_t GetTransformCount() const { return transforms_.size(); }
    FCDTransform* GetTransform(size_t index) const { return index < transforms_.size() ? transforms_[index].get() : nullptr; }
    // A new transform of that type after the existing ones, with a sid of its own on this node.
    FCDTransform* AddTransform(TransformType type);
    // The same with the given sid (none when empty), as a document holds it.
    FCDTransform* AddTransform(TransformType type, const std::string& sid);
    FCDTransform* FindTransformBySubId(const std::string& sid) const;
    void RemoveAllTransforms();

    size_t GetInstanceCount() const { return instances_.size(); }
    FCDEntityInstance* GetInstance(size_t index) const { return index < instances_.size() ? instances_[index].get() : nullptr; }
    // A new instance of `entity` (a geometry instance for geometries and controllers).
    FCDEntityInstance* AddInstance(FCDEntity* entity);
    // A new instance of that type with an unresolved reference (reading).
    FCDEntityInstance* AddInstance(EntityType type, const std::string& url);

    // The product of the transforms with their current values, in document order: the last
    // listed acts first on a point.
    Matrix44 CalculateLocalTransform() const;
    // Local x the parent's world, up to the root.
    Matrix44 CalculateWorldTransform() const;

    // Leaves the parent (or the visual-scene library) and is deleted with all it holds.
    void Release();

private:
    std::string sid_;
    FCDSceneNode* parent_ = nullptr;
    std::vector<std::unique_ptr<FCDSceneNode>> children_;
    std::vector<std::unique_ptr<FCDTransform>> transforms_;
    std::vector<std::unique_ptr<FCDEntityInstance>> instances_;
};

}  // namespace kit
