#include "collada/kit/animation_curve.h"

#include <utility>

namespace kit {

float FCDAnimationCurve::Evaluate(float) const { return keyValues.empty() ? 0.0f : keyValues.front(); }

FCDAnimated::FCDAnimated(FCDEntity* target, std::string targetSid, std::vector<float*> values, std::vector<std::string> qualifiers)
    : target_(target),
      targetSid_(std::move(targetSid)),
      values_(std::move(values)),
      qualifiers_(std::move(qualifiers)),
      curves_(values_.size()) {
    qualifiers_.resize(values_.size());
}

const std::string& FCDAnimated::GetQualifier(size_t index) const {
    static const std::string kNone;
    return index < qualifiers_.size() ? qualifiers_[index] : kNone;
}

int32_t FCDAnimated::FindValue(const float* value) const {
    for (size_t i = 0; i < values_.size(); ++i)
        if (values_[i] == value) return static_cast<int32_t>(i);
    return -1;
}

int32_t FCDAnimated::FindQualifier(const std::string& qualifier) const {
    for (size_t i = 0; i < qualifiers_.size(); ++i)
        if (qualifiers_[i] == qualifier) return static_cast<int32_t>(i);
    return -1;
}

bool FCDAnimated::HasCurve() const {
    for (const auto& curves : curves_)
        if (!curves.empty()) return true;
    return false;
}

FCDAnimationCurve* FCDAnimated::GetFirstCurve(size_t index) const {
    return index < curves_.size() && !curves_[index].empty() ? curves_[index].front() : nullptr;
}

const std::vector<FCDAnimationCurve*>& FCDAnimated::GetCurves(size_t index) const {
    static const std::vector<FCDAnimationCurve*> kNone;
    return index < curves_.size() ? curves_[index] : kNone;
}

void FCDAnimated::AddCurve(size_t index, FCDAnimationCurve* curve) {
    if (index < curves_.size() && curve != nullptr) curves_[index].push_back(curve);
}

void FCDAnimated::Evaluate(float time) {
    for (size_t i = 0; i < values_.size(); ++i)
        if (!curves_[i].empty()) *values_[i] = curves_[i].front()->Evaluate(time);
}

}  // namespace kit
