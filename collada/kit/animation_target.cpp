/*
 * Turns the text address of an animation channel into the animated values it drives. The address
 * is cut at its slashes; the first part looks up an entity in the document, and the rest lead
 * through child nodes to a transform, or to a camera's view angle. The member on the last part
 * then picks one value. A failure at any step comes back as a target whose animated is null.
 */
#include "collada/kit/animation_target.h"

#include "collada/kit/animation_curve.h"
#include "collada/kit/camera.h"
#include "collada/kit/document.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/transform.h"
#include "collada/kit/xml_read.h"

namespace kit {

namespace {

// Empty parts are kept: "a//b" gives "a", "" and "b", and an empty string gives one empty part, so
// the result has at least one element.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

// A descendant node with that sid, nearest levels first.
FCDSceneNode* FindNodeBySubId(FCDSceneNode* node, const std::string& sid) {
    // The start node itself is not compared, only its descendants; within a level the first match
    // in child order wins.
    std::vector<FCDSceneNode*> level{node};
    while (!level.empty()) {
        std::vector<FCDSceneNode*> next;
        for (FCDSceneNode* parent : level)
            for (size_t i = 0; i < parent->GetChildrenCount(); ++i) {
                FCDSceneNode* child = parent->GetChild(i);
                if (child->GetSubId() == sid) return child;
                next.push_back(child);
            }
        level.swap(next);
    }
    return nullptr;
}

// The last sid names a transform and those before it name nodes, each searched below the previous
// one: {"arm", "rotateX"} finds node arm, then its transform rotateX. sids must not be empty,
// because back() is read.
FCDAnimated* ResolveOnNode(FCDSceneNode* node, const std::vector<std::string>& sids) {
    for (size_t i = 0; i + 1 < sids.size() && node != nullptr; ++i) node = FindNodeBySubId(node, sids[i]);
    if (node == nullptr) return nullptr;
    FCDTransform* transform = node->FindTransformBySubId(sids.back());
    return transform ? transform->GetOrCreateAnimated() : nullptr;
}

// "(i)" alone indexes the values in order.
bool ParseSingleIndex(const std::string& member, size_t& index) {
    if (member.size() < 3 || member.front() != '(' || member.back() != ')') return false;
    uint32_t value = 0;
    if (!xml::ParseUInt(std::string_view(member).substr(1, member.size() - 2), value)) return false;
    index = value;
    return true;
}

}  // namespace

AnimationTarget ResolveAnimationTarget(FCDocument& document, const std::string& address) {
    AnimationTarget target;
    std::vector<std::string> parts = SplitPath(address);
    if (parts.size() < 2) return target;
    std::string& last = parts.back();
    size_t memberAt = last.find_first_of(".(");
    std::string member = memberAt == std::string::npos ? std::string() : last.substr(memberAt);
    // This shortens parts.back() in place, so the sids copied below end in the bare sid:
    // "matrix(1)(2)" leaves "matrix" here and "(1)(2)" in member.
    if (memberAt != std::string::npos) last.resize(memberAt);

    FCDEntity* entity = document.FindEntity(parts.front());
    if (entity == nullptr) return target;
    std::vector<std::string> sids(parts.begin() + 1, parts.end());
    FCDAnimated* animated = nullptr;
    if (entity->GetType() == EntityType::kSceneNode)
        animated = ResolveOnNode(static_cast<FCDSceneNode*>(entity), sids);
    else if (entity->GetType() == EntityType::kCamera)
        animated = static_cast<FCDCamera*>(entity)->FindAnimatedBySubId(sids.back(), true);
    if (animated == nullptr) return target;

    if (member.empty()) {
        target.animated = animated;
        target.wholeValue = true;
        return target;
    }
    int32_t index = animated->FindQualifier(member);
    if (index < 0) {
        std::string upper = member;  // ".x" and ".angle" are seen too
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        index = animated->FindQualifier(upper);
    }
    // A plain index is tried only after both name lookups and must be below the value count: of
    // three values, "(2)" is the last.
    size_t single = 0;
    if (index >= 0)
        target.firstValue = static_cast<size_t>(index);
    else if (ParseSingleIndex(member, single) && single < animated->GetValueCount())
        target.firstValue = single;
    else
        return target;
    // Set only once the member is resolved, so an unknown member still returns a null animated.
    target.animated = animated;
    return target;
}

}  // namespace kit
