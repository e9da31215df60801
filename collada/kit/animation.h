// Animations: nested animations holding channels; a channel owns the curves it binds to one
// target's animated value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "collada/kit/animation_curve.h"
#include "collada/kit/entity.h"

namespace kit {

class FCDAnimation;
class FCDSceneNode;

class FCDAnimationChannel {
public:
    explicit FCDAnimationChannel(FCDAnimation* parent) : parent_(parent) {}
    FCDAnimation* GetParent() const { return parent_; }

    size_t GetCurveCount() const { return curves_.size(); }
    FCDAnimationCurve* GetCurve(size_t index) const { return index < curves_.size() ? curves_[index].get() : nullptr; }
    // A new curve bound to the value `dimension` of `target`.
    FCDAnimationCurve* AddCurve(FCDAnimated* target, size_t dimension);
    FCDAnimated* GetCurveTarget(size_t index) const { return index < targets_.size() ? targets_[index].target : nullptr; }
    size_t GetCurveDimension(size_t index) const { return index < targets_.size() ? targets_[index].dimension : 0; }

private:
    struct Binding {
        FCDAnimated* target;
        size_t dimension;
    };
    FCDAnimation* parent_;
    std::vector<std::unique_ptr<FCDAnimationCurve>> curves_;
    std::vector<Binding> targets_;
};

class FCDAnimation : public FCDEntity {
public:
    explicit FCDAnimation(FCDocument* document, FCDAnimation* parent = nullptr);
    ~FCDAnimation() override;
    FCDAnimation* GetParent() const { return parent_; }

    size_t GetChildrenCount() const { return children_.size(); }
    FCDAnimation* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    FCDAnimation* AddChild();

    size_t GetChannelCount() const { return channels_.size(); }
    FCDAnimationChannel* GetChannel(size_t index) const { return index < channels_.size() ? channels_[index].get() : nullptr; }
    FCDAnimationChannel* AddChannel();

private:
    FCDAnimation* parent_;
    std::vector<std::unique_ptr<FCDAnimation>> children_;
    std::vector<std::unique_ptr<FCDAnimationChannel>> channels_;
};

// Ascending union (within the tolerance) of the key times of the first curve of every animated
// value of the node's animated transforms; empty when none.
std::vector<float> GetSampledKeyTimes(const FCDSceneNode& node);

}  // namespace kit
