/*
 * Computes the value of a curve at a time and writes it into the floats that the curve drives. A
 * curve clamps outside its keys, finds the segment around the time and blends by that segment's
 * interpolation. Hermite segments are turned into Bezier ones, whose time cubic is inverted by
 * bisection before the value cubic is read. An animated value keeps pointers to its target's
 * floats and a list of curves for each, of which the first one drives the float.
 */
#include "collada/kit/animation_curve.h"

#include <algorithm>
#include <utility>

namespace kit {

namespace {

// A cubic in Bernstein form over the segment parameter s in [0, 1].
float Bernstein(float p0, float c0, float c1, float p1, float s) {
    float r = 1.0f - s;
    return r * r * r * p0 + 3.0f * r * r * s * c0 + 3.0f * r * s * s * c1 + s * s * s * p1;
}

// The parameter at which a non-decreasing cubic time curve reaches `time`.
template <typename TimeAt>
float SolveParameter(TimeAt timeAt, float time) {
    float low = 0.0f, high = 1.0f;
    // Bisection needs time that does not run backwards. After 32 halvings the interval is finer
    // than a float near 1 can tell apart.
    for (int i = 0; i < 32; ++i) {
        float mid = 0.5f * (low + high);
        if (timeAt(mid) < time)
            low = mid;
        else
            high = mid;
    }
    return 0.5f * (low + high);
}

float EvaluateBezier(float t0, float v0, Vector2 c0, Vector2 c1, float t1, float v1, float time) {
    // Control times outside the segment would let time run backwards.
    float c0t = std::clamp(c0.x, t0, t1), c1t = std::clamp(c1.x, t0, t1);
    // Time and value share the parameter s. With keys (0, 0) and (1, 1) and control points (1/3,
    // 0) and (2/3, 1), time 0.25 gives s = 0.25 and the value 0.15625.
    float s = SolveParameter([&](float u) { return Bernstein(t0, c0t, c1t, t1, u); }, time);
    return Bernstein(v0, c0.y, c1.y, v1, s);
}

float EvaluateHermite(float t0, float v0, Vector2 m0, Vector2 m1, float t1, float v1, float time) {
    // As Bezier control points one third of the tangent away from each key.
    Vector2 c0{t0 + m0.x / 3.0f, v0 + m0.y / 3.0f};
    // Keys (0, 0) and (3, 6) with both tangents (3, 6) give the control points (1, 2) and (2, 4),
    // a straight line.
    Vector2 c1{t1 - m1.x / 3.0f, v1 - m1.y / 3.0f};
    return EvaluateBezier(t0, v0, c0, c1, t1, v1, time);
}

}  // namespace

float FCDAnimationCurve::Evaluate(float time) const {
    size_t count = std::min(keyTimes.size(), keyValues.size());
    if (count == 0) return 0.0f;
    // Written negated so that a NaN time also ends here. Past both tests the time lies strictly
    // between the first and last keys, so there are at least two keys.
    if (!(time > keyTimes.front())) return keyValues.front();
    if (!(time < keyTimes[count - 1])) return keyValues[count - 1];
    // The segment [k, k + 1] holding `time`.
    size_t k = static_cast<size_t>(std::upper_bound(keyTimes.begin(), keyTimes.begin() + count, time) - keyTimes.begin()) - 1;
    float t0 = keyTimes[k], t1 = keyTimes[k + 1];
    float v0 = keyValues[k], v1 = keyValues[k + 1];
    float span = t1 - t0;
    if (!(span > 0.0f)) return v1;
    Interpolation interpolation = k < interpolations.size() ? interpolations[k] : Interpolation::kLinear;
    // Bezier and Hermite segments without a full set of tangents fall through to the linear blend,
    // as do segments with no interpolation listed.
    bool tangents = HasTangents();
    switch (interpolation) {
        case Interpolation::kStep: return v0;
        case Interpolation::kBezier:
            if (tangents) return EvaluateBezier(t0, v0, outTangents[k], inTangents[k + 1], t1, v1, time);
            break;
        case Interpolation::kHermite:
            if (tangents) return EvaluateHermite(t0, v0, outTangents[k], inTangents[k + 1], t1, v1, time);
            break;
        case Interpolation::kLinear: break;
    }
    return v0 + (v1 - v0) * ((time - t0) / span);
}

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
    // Matches the address of the float, not the number in it.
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
    // A bound curve without keys evaluates to 0 and writes that.
    for (size_t i = 0; i < values_.size(); ++i)
        if (!curves_[i].empty()) *values_[i] = curves_[i].front()->Evaluate(time);
}

}  // namespace kit
