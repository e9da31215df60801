/*
 * Turns a camera's animated field of view into one key track appended to a key-frame set. The
 * horizontal curve is taken if it has keys to offer, else the vertical one; each key's degrees
 * become a lens value through FovToLens. Bezier keys also get tension, continuity and bias: inner
 * keys and a lone key from both handles, end keys from their one useful handle.
 */
#include "collada/camera_fov_animation_import.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "collada/converter_helpers.h"
#include "collada/kit/animation_curve.h"
#include "collada/kit/camera.h"
#include "collada/kit/document.h"
#include "collada/kit/kit_types.h"
#include "collada/node_animation_import.h"
#include "scene/scene_operations.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kNarrowest = 0.001f, kWidest = 179.999f;

// Denominators within the kit tolerance of zero count as zero.
bool IsZero(float value) { return kit::IsEquivalent(value, 0.0f); }

// An end key has one handle that means anything: the first key's out handle, the last key's in
// handle. The export takes the missing neighbour as the mirror of the other, which puts that
// handle (1 - tension) thirds of the way to the neighbour in time: the tension is read from its
// reach, continuity and bias stay 0.
double EndKeyTension(const kit::FCDAnimationCurve& curve, size_t key) {
    // With keys at 0 s and 3 s, an out handle at 1 s is one third of the span and gives tension 0;
    // at 0.5 s it gives 0.5.
    const std::vector<float>& t = curve.keyTimes;
    bool first = key == 0;
    float span = first ? t[1] - t[0] : t[key] - t[key - 1];
    float reach = first ? curve.outTangents[0].x - t[0] : t[key] - curve.inTangents[key].x;
    // Two keys at the same time leave no span to divide by, so the tension stays 0.
    if (!(span > 0.0f) || !std::isfinite(reach)) return 0.0;
    return static_cast<float>(1.0f - 3.0f * reach / span);
}

}  // namespace

void TangentsToTcb(float previousFrame, float frame, float nextFrame, float previousValue, float value, float nextValue,
                   KeyPoint in, KeyPoint out, double& tension, double& bias, double& continuity) {
    float dtIn = frame - previousFrame, dvIn = value - previousValue;
    float dtOut = nextFrame - frame, dvOut = nextValue - value;
    // Handles are a third of a tangent, hence the factor 3. For keys (0, 0), (10, 1), (20, 3) and
    // handles (6.667, 0.5) and (13.333, 1.5), st is 20, sv is 3 and all three results are 0;
    // halving both handles gives tension 0.5.
    float it = 3.0f * (frame - in.frame), iv = 3.0f * (value - in.value);
    float ot = 3.0f * (out.frame - frame), ov = 3.0f * (out.value - value);
    float st = it + ot, sv = iv + ov;

    // This is zero when the key lies on the straight line between its neighbours, and also for a
    // lone key, whose differences are all 0; tension is then 0.
    float o = 2.0f * (dvOut * dtIn - dtOut * dvIn);
    tension = IsZero(o) ? 0.0 : static_cast<float>((o + sv * (dtOut - dtIn) - st * (dvOut - dvIn)) / o);
    float g = st * (dtOut * dvIn + dvOut * dtIn) - 2.0f * dtOut * dtIn * sv;
    bias = IsZero(g) ? 0.0 : static_cast<double>(ot - it) * static_cast<double>(dvOut * dtIn - dvIn * dtOut) / g;
    float f = st * (dvOut - dvIn) - sv * (dtOut - dtIn);
    continuity = IsZero(f) ? 0.0 : static_cast<double>(st * (dvIn + dvOut) - sv * (dtIn + dtOut)) / f;
}

double FovToLens(float degrees, float aperture, float aspect, bool& held) {
    if (!(aspect > 0.0f)) aspect = 1.0f;
    double view = static_cast<double>(degrees) / aspect;
    // Written as a negated range test so that a NaN view is held too, and ends at the narrowest
    // view. In range, 90 degrees with aperture 1 and aspect 1 gives 5.
    held = !(view >= kNarrowest && view <= kWidest);
    if (held) view = view > kWidest ? kWidest : kNarrowest;
    float angle = static_cast<float>(view * kPi / 180.0 * 0.5);
    float tangent = static_cast<float>(std::tan(static_cast<double>(angle)));
    return 5.0 * aperture / tangent;
}

bool AnimationConverter::ImportCameraFovAnimation(kit::FCDCamera* camera, KeyFrameSet* set) {
    if (camera == nullptr || set == nullptr) return false;
    kit::FCDAnimated* animated = camera->GetFovXAnimated();
    bool horizontal = animated != nullptr && animated->HasCurve();
    if (!horizontal) animated = camera->GetFovYAnimated();
    const kit::FCDAnimationCurve* curve = animated ? animated->GetFirstCurve(0) : nullptr;
    // Returning here leaves the set untouched. The size check matters because the loop indexes
    // values by key.
    if (curve == nullptr || curve->GetKeyCount() == 0 || curve->keyValues.size() < curve->GetKeyCount()) return false;
    // The cap keeps the byte size of the keys within an int32_t.
    int32_t n = static_cast<int32_t>(std::min<size_t>(curve->GetKeyCount(), INT32_MAX / sizeof(KeyFrame)));

    // Aperture and aspect must follow the curve chosen above, since a vertical view is divided by
    // the aspect ratio and a horizontal one is not.
    float aperture = horizontal ? camera->horizontalAperture : camera->verticalAperture;
    float aspect = horizontal ? 1.0f : camera->aspectRatio;
    bool anyHeld = false;
    KeyTrack* track = NewKeyTrack(0, n);
    if (track == nullptr) throw std::bad_alloc();
    const std::vector<float>& t = curve->keyTimes;
    const std::vector<float>& v = curve->keyValues;
    bool tangents = curve->HasTangents();
    for (int32_t i = 0; i < n; ++i) {
        KeyFrame& key = track->keys[i];
        key.frame = FrameFromSeconds(t[i], frameRate);
        bool held = false;
        key.value = FovToLens(v[i], aperture, aspect, held);
        anyHeld = anyHeld || held;
        // The interpolation list may be shorter than the key list; a key past its end counts as
        // not Bezier.
        bool bezier = i < static_cast<int32_t>(curve->interpolations.size()) &&
                      curve->interpolations[i] == kit::Interpolation::kBezier && tangents;
        if (!bezier) continue;
        if (n > 1 && (i == 0 || i + 1 == n)) {
            key.tension = EndKeyTension(*curve, i);
            continue;
        }
        // A lone key is its own neighbour.
        int32_t previous = i > 0 ? i - 1 : i, next = i + 1 < n ? i + 1 : i;
        // Handle times are in seconds like the key times, so both are scaled to frames. Values
        // stay in the curve's degrees, not lens units: the handles are in degrees, and the results
        // are ratios in which units cancel.
        KeyPoint in{curve->inTangents[i].x * frameRate, curve->inTangents[i].y};
        KeyPoint out{curve->outTangents[i].x * frameRate, curve->outTangents[i].y};
        TangentsToTcb(t[previous] * frameRate, t[i] * frameRate, t[next] * frameRate, v[previous], v[i], v[next], in, out,
                      key.tension, key.bias, key.continuity);
    }
    // One warning covers the whole track, however many keys were held.
    if (anyHeld && converter != nullptr && converter->document != nullptr)
        converter->document->Report(kit::ErrorLevel::kWarning, "a field of view outside 0.001 to 179.999 degrees is held there");
    AppendToList(&set->fovTracks, track);
    return true;
}
