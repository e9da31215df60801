// Animation curves and animated values. A curve drives one value; an animated value groups the
// values of one target (a transform, a camera field) with the curves bound to each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "collada/kit/kit_types.h"

namespace kit {

class FCDEntity;

struct Vector2 {
    float x = 0.0f;  // time in seconds
    float y = 0.0f;  // value
};

class FCDAnimationCurve {
public:
    std::vector<float> keyTimes;
    std::vector<float> keyValues;
    // The interpolation of the segment that starts at each key.
    std::vector<Interpolation> interpolations;
    // One per key when any key has tangents; empty otherwise. BEZIER keys hold control points
    // (time, value); HERMITE keys hold tangent vectors (time span, value change) per segment.
    std::vector<Vector2> inTangents;
    std::vector<Vector2> outTangents;

    size_t GetKeyCount() const { return keyTimes.size(); }
    bool HasTangents() const { return inTangents.size() == keyTimes.size() && outTangents.size() == keyTimes.size(); }
    // Before the first key the first value, after the last the last.
    float Evaluate(float time) const;
};

class FCDAnimated {
public:
    // `target` and `targetSid` address the values on export ("<id>/<sid><qualifier>").
    FCDAnimated(FCDEntity* target, std::string targetSid, std::vector<float*> values, std::vector<std::string> qualifiers);

    FCDEntity* GetTarget() const { return target_; }
    const std::string& GetTargetSubId() const { return targetSid_; }
    size_t GetValueCount() const { return values_.size(); }
    float* GetValue(size_t index) const { return index < values_.size() ? values_[index] : nullptr; }
    const std::string& GetQualifier(size_t index) const;
    // The index of that value or qualifier, or -1.
    int32_t FindValue(const float* value) const;
    int32_t FindQualifier(const std::string& qualifier) const;

    // Some value has a curve.
    bool HasCurve() const;
    FCDAnimationCurve* GetFirstCurve(size_t index) const;
    const std::vector<FCDAnimationCurve*>& GetCurves(size_t index) const;
    // Binds a curve (owned by its channel) to the value at `index`.
    void AddCurve(size_t index, FCDAnimationCurve* curve);
    // Writes every curved value's value at `time`; the others keep theirs.
    void Evaluate(float time);

private:
    FCDEntity* target_;
    std::string targetSid_;
    std::vector<float*> values_;
    std::vector<std::string> qualifiers_;
    std::vector<std::vector<FCDAnimationCurve*>> curves_;
};

}  // namespace kit
