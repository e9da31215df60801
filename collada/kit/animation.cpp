#include "collada/kit/animation.h"

#include "collada/kit/document.h"
#include "collada/kit/scene_node.h"

namespace kit {

FCDAnimationCurve* FCDAnimationChannel::AddCurve(FCDAnimated* target, size_t dimension) {
    curves_.push_back(std::make_unique<FCDAnimationCurve>());
    targets_.push_back({target, dimension});
    if (target != nullptr) target->AddCurve(dimension, curves_.back().get());
    return curves_.back().get();
}

FCDAnimation::FCDAnimation(FCDocument* document, FCDAnimation* parent)
    : FCDEntity(document, EntityType::kAnimation), parent_(parent) {}
FCDAnimation::~FCDAnimation() = default;

FCDAnimation* FCDAnimation::AddChild() {
    children_.push_back(std::make_unique<FCDAnimation>(GetDocument(), this));
    return children_.back().get();
}

FCDAnimationChannel* FCDAnimation::AddChannel() {
    channels_.push_back(std::make_unique<FCDAnimationChannel>(this));
    return channels_.back().get();
}

std::vector<float> GetSampledKeyTimes(const FCDSceneNode&) { return {}; }

void ReadAnimationLibrary(FCDocument&, const xmlNode*) {}
void WriteAnimationLibrary(const FCDocument&, xmlNode*) {}

}  // namespace kit
