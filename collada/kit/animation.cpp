/*
 * Builds the ownership tree of animations, channels and curves, and gathers the key times that
 * affect a node. A channel owns its curves, while the animated value it drives gets only a plain
 * pointer.
 */
#include "collada/kit/animation.h"

#include <algorithm>

#include "collada/kit/document.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/transform.h"

namespace kit {

FCDAnimationCurve* FCDAnimationChannel::AddCurve(FCDAnimated* target, size_t dimension) {
    // Each curve is a separate heap object, so its pointer survives growth of the vector. Curves
    // and targets are pushed together and share an index.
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

std::vector<float> GetSampledKeyTimes(const FCDSceneNode& node) {
    std::vector<float> times;
    for (size_t t = 0; t < node.GetTransformCount(); ++t) {
        const FCDAnimated* animated = node.GetTransform(t)->GetAnimated();
        if (animated == nullptr || !animated->HasCurve()) continue;
        for (size_t v = 0; v < animated->GetValueCount(); ++v)
            if (const FCDAnimationCurve* curve = animated->GetFirstCurve(v))
                times.insert(times.end(), curve->keyTimes.begin(), curve->keyTimes.end());
    }
    std::sort(times.begin(), times.end());
    std::vector<float> merged;
    // Each time is compared with the last one kept: curves keyed at 0, 1 and 1, 2 sort to 0, 1, 1,
    // 2 and merge to 0, 1, 2.
    for (float time : times)
        if (merged.empty() || !IsEquivalent(merged.back(), time)) merged.push_back(time);
    return merged;
}

}  // namespace kit
