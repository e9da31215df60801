/*
 * Builds and evaluates the scene tree. A node owns its children, transforms and instances through
 * unique pointers, so the raw pointers the Add methods return stay valid while the lists grow,
 * until the object is removed or its node is deleted. Local matrices are recomputed from the
 * transform list on each call, and world matrices by walking the parent links.
 */
#include "collada/kit/scene_node.h"

#include <algorithm>

#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/transform.h"

namespace kit {

FCDSceneNode::FCDSceneNode(FCDocument* document) : FCDEntity(document, EntityType::kSceneNode) {}

// Implicit destruction would run against the order of declaration, with instances first and
// children last; the explicit clears set the order instead.
FCDSceneNode::~FCDSceneNode() {
    // Children first, so nothing below refers to a node already gone.
    children_.clear();
    instances_.clear();
    transforms_.clear();
}

FCDSceneNode* FCDSceneNode::AddChildNode() {
    children_.push_back(std::make_unique<FCDSceneNode>(GetDocument()));
    children_.back()->parent_ = this;
    return children_.back().get();
}

FCDTransform* FCDSceneNode::AddTransform(TransformType type) {
    std::string base = TransformElementName(type);
    std::string sid = base;
    // Tries the plain element name, then adds numbers from 2 until one is free: with "translate"
    // and "translate2" present, the new sid is "translate3".
    for (unsigned n = 2; FindTransformBySubId(sid) != nullptr; ++n) sid = base + std::to_string(n);
    return AddTransform(type, sid);
}

FCDTransform* FCDSceneNode::AddTransform(TransformType type, const std::string& sid) {
    std::unique_ptr<FCDTransform> transform;
    switch (type) {
        case TransformType::kTranslate: transform = std::make_unique<FCDTTranslation>(this); break;
        case TransformType::kRotate: transform = std::make_unique<FCDTRotation>(this); break;
        case TransformType::kScale: transform = std::make_unique<FCDTScale>(this); break;
        case TransformType::kMatrix: transform = std::make_unique<FCDTMatrix>(this); break;
        case TransformType::kLookAt: transform = std::make_unique<FCDTLookAt>(this); break;
        case TransformType::kSkew: transform = std::make_unique<FCDTSkew>(this); break;
    }
    // Only a type value outside the cases above leaves this empty.
    if (!transform) return nullptr;
    transform->SetSubId(sid);
    transforms_.push_back(std::move(transform));
    return transforms_.back().get();
}

FCDTransform* FCDSceneNode::FindTransformBySubId(const std::string& sid) const {
    for (const auto& transform : transforms_)
        if (transform->GetSubId() == sid) return transform.get();
    return nullptr;
}

void FCDSceneNode::RemoveAllTransforms() { transforms_.clear(); }

// A null entity is accepted and gives an instance of type kOther. The reference text starts empty,
// as the target is set directly.
FCDEntityInstance* FCDSceneNode::AddInstance(FCDEntity* entity) {
    EntityType type = entity ? entity->GetType() : EntityType::kOther;
    FCDEntityInstance* instance = AddInstance(type, std::string());
    instance->SetEntity(entity);
    return instance;
}

FCDEntityInstance* FCDSceneNode::AddInstance(EntityType type, const std::string& url) {
    std::unique_ptr<FCDEntityInstance> instance;
    if (type == EntityType::kGeometry || type == EntityType::kController)
        instance = std::make_unique<FCDGeometryInstance>(this, type);
    else
        instance = std::make_unique<FCDEntityInstance>(this, type);
    instance->SetUrl(url);
    instances_.push_back(std::move(instance));
    return instances_.back().get();
}

Matrix44 FCDSceneNode::CalculateLocalTransform() const {
    // Column vectors: M = T1 x T2 x ... x Tn, Tn acting first. Row vectors: Tn' x ... x T1'.
    Matrix44 local = Matrix44::Identity();
    // Each later transform goes on the left, so it acts earlier on a row vector. With a
    // translation by (5, 0, 0) followed by a scale of 2, the point (1, 0, 0) becomes (2, 0, 0) and
    // then (7, 0, 0).
    for (const auto& transform : transforms_) local = Multiply(transform->ToMatrix(), local);
    return local;
}

Matrix44 FCDSceneNode::CalculateWorldTransform() const {
    Matrix44 world = CalculateLocalTransform();
    for (const FCDSceneNode* parent = parent_; parent != nullptr; parent = parent->parent_)
        world = Multiply(world, parent->CalculateLocalTransform());
    return world;
}

void FCDSceneNode::Release() {
    if (parent_ == nullptr) {
        FCDocument* document = GetDocument();
        // The document's root pointer is cleared before the deletion, so it does not dangle.
        if (document->GetVisualSceneRoot() == this) document->SetVisualSceneRoot(nullptr);
        // Deletes this, from whichever library holds it.
        if (!document->GetVisualSceneLibrary().Release(this)) document->GetNodeLibrary().Release(this);
        // This node may be gone by now, so no member can be used after the library calls.
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    if (it != siblings.end()) siblings.erase(it);  // deletes this
}

}  // namespace kit
