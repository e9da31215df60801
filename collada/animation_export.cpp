// Key-frame sets to animations: a node's set replaces its transform by translate, scale and
// rotate carrying its static placement and puts curves on them; a camera's set animates its
// vertical field of view. Nodes and cameras are found through what the scene export made of the
// set's record, never by rebuilding their ids.
#include "collada/animation_export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "collada/converter_helpers.h"
#include "collada/kit/animation.h"
#include "collada/kit/camera.h"
#include "collada/kit/document.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/transform.h"
#include "collada/node_animation_import.h"

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr float kPi = 3.1415927410125732f;

const KeyFrame* KeysOf(const KeyTrack* track, int32_t& count) {
    count = track && track->keys ? std::max(track->keyCount, 0) : 0;
    return count > 0 ? track->keys : nullptr;
}

// One group of curves filled key by key from one track.
struct CurveGroup {
    std::vector<kit::FCDAnimationCurve*> curves;
    std::vector<double (*)(const KeyFrame&)> values;
};

double VectorX(const KeyFrame& key) { return key.vectorX; }
double VectorY(const KeyFrame& key) { return key.vectorY; }
double VectorZ(const KeyFrame& key) { return key.vectorZ; }
double AngleDegrees(const KeyFrame& key) { return key.angle * 180.0 / 3.141592653589793; }
double FovDegrees(const KeyFrame& key) {
    float ratio = static_cast<float>(5.0 / static_cast<float>(key.value));
    float arc = static_cast<float>(std::atan(static_cast<double>(ratio)));
    float twice = 2.0f * arc;
    return static_cast<float>(static_cast<double>(twice) * 180.0 / kPi);
}

bool HasTcb(const KeyFrame& key) {
    return !(kit::IsEquivalent(key.tension, 0.0) && kit::IsEquivalent(key.continuity, 0.0) && kit::IsEquivalent(key.bias, 0.0));
}

void FillGroup(const CurveGroup& group, const KeyFrame* keys, int32_t count, float frameRate, bool allBezier) {
    bool anyBezier = allBezier;
    for (int32_t i = 0; i < count && !anyBezier; ++i) anyBezier = HasTcb(keys[i]);
    auto timeOf = [&](int32_t i) { return static_cast<float>(static_cast<float>(keys[i].frame) / frameRate); };
    for (int32_t i = 0; i < count; ++i) {
        const KeyFrame& key = keys[i];
        // A first or last key's missing neighbour mirrors the one it has (a lone key is its
        // own), so its handle keeps a length that the import reads back as the same tension.
        int32_t previous = i > 0 ? i - 1 : (i + 1 < count ? i + 1 : i);
        int32_t next = i + 1 < count ? i + 1 : previous;
        float t = timeOf(i);
        float tP = i > 0 ? timeOf(previous) : 2.0f * t - timeOf(previous);
        float tN = i + 1 < count ? timeOf(next) : 2.0f * t - timeOf(next);
        bool bezier = allBezier || HasTcb(key);
        for (size_t c = 0; c < group.curves.size(); ++c) {
            kit::FCDAnimationCurve& curve = *group.curves[c];
            auto valueOf = group.values[c];
            float v = static_cast<float>(valueOf(key));
            curve.keyTimes.push_back(t);
            curve.keyValues.push_back(v);
            curve.interpolations.push_back(bezier ? kit::Interpolation::kBezier : kit::Interpolation::kLinear);
            if (!anyBezier) continue;
            float vP = static_cast<float>(valueOf(keys[previous])), vN = static_cast<float>(valueOf(keys[next]));
            if (i == 0) vP = 2.0f * v - vP;
            if (i + 1 == count) vN = 2.0f * v - vN;
            kit::Vector2 in, out;
            if (bezier) {
                TcbToTangents(tP, t, tN, vP, v, vN, static_cast<float>(key.tension), static_cast<float>(key.continuity),
                              static_cast<float>(key.bias), in, out);
            } else {
                // A linear key among Bezier ones: the one-third points keep its segments straight.
                in = {t - static_cast<float>((t - tP) / 3.0f), v - static_cast<float>((v - vP) / 3.0f)};
                out = {t + static_cast<float>((tN - t) / 3.0f), v + static_cast<float>((vN - v) / 3.0f)};
            }
            curve.inTangents.push_back(in);
            curve.outTangents.push_back(out);
        }
    }
}

// A child animation with one channel and one curve per value, bound to `animated`.
CurveGroup AddGroup(kit::FCDAnimation* animation, kit::FCDAnimated* animated, std::vector<double (*)(const KeyFrame&)> values) {
    CurveGroup group;
    kit::FCDAnimation* child = animation->AddChild();
    for (size_t d = 0; d < values.size(); ++d) group.curves.push_back(child->AddChannel()->AddCurve(animated, d));
    group.values = std::move(values);
    return group;
}

// A host keeps light, camera and mesh names to 39 characters but instance names to 79: with `cut`,
// a record name of that width also matches the instance name cut to it.
constexpr size_t kCutRecordName = 39;

bool SameName(const std::string& exported, const char* name, size_t size, bool cut) {
    size_t length = strnlen(name, size);
    if (cut && exported.size() == kCutRecordName && length > kCutRecordName) length = kCutRecordName;
    return exported.size() == length && std::memcmp(exported.data(), name, length) == 0;
}

}  // namespace

void TcbToTangents(float previousTime, float time, float nextTime, float previousValue, float value, float nextValue,
                   float tension, float continuity, float bias, kit::Vector2& in, kit::Vector2& out) {
    float a = (1.0f - tension) * (1.0f + continuity) * (1.0f - bias);
    float b = (1.0f - tension) * (1.0f - continuity) * (1.0f - bias);
    float dtIn = (time - previousTime) / 3.0f, dtOut = (nextTime - time) / 3.0f;
    float dvIn = (value - previousValue) / 3.0f, dvOut = (nextValue - value) / 3.0f;
    float stepTime = (a * dtIn + b * dtOut) / 2.0f, stepValue = (a * dvIn + b * dvOut) / 2.0f;
    out = {time + stepTime, value + stepValue};
    in = {time - stepTime, value - stepValue};
    // A reader takes the in point at or before the key and the out point at or after it.
    in.x = std::min(in.x, time);
    out.x = std::max(out.x, time);
}

kit::FCDAnimation* AnimationConverter::ExportKeyFrameSet(const KeyFrameSet* set) {
    kit::FCDocument* document = converter ? converter->document : nullptr;
    if (document == nullptr || set == nullptr) return nullptr;
    kit::FCDAnimation* animation = document->GetAnimationLibrary().AddEntity();
    if (set->kind != kKeyFrameSetNode && set->kind != kKeyFrameSetCameraFov) return animation;

    // The first exported record of the set's name: its node, or for a camera set, its camera; a
    // name in full before a cut one.
    const SceneExporter* exporter = converter->sceneExporter;
    kit::FCDSceneNode* node = nullptr;
    kit::FCDCamera* camera = nullptr;
    for (bool cut : {false, true}) {
        for (size_t i = 0; exporter && i < exporter->exported.size() && !node && !camera; ++i) {
            const SceneExporter::ExportedRecord& record = exporter->exported[i];
            if (!SameName(record.name, set->instanceName, sizeof set->instanceName, cut)) continue;
            if (set->kind == kKeyFrameSetNode && record.node) node = record.node;
            if (set->kind == kKeyFrameSetCameraFov && record.entity && record.entity->GetType() == kit::EntityType::kCamera)
                camera = static_cast<kit::FCDCamera*>(record.entity);
        }
    }

    if (camera != nullptr) {
        CurveGroup group = AddGroup(animation, camera->GetOrCreateFovYAnimated(), {FovDegrees});
        int32_t count = 0;
        const KeyFrame* keys = KeysOf(set->fovTracks, count);
        FillGroup(group, keys, count, frameRate, true);
        return animation;
    }
    if (node == nullptr) return animation;
    // A second set of the same name would take away transforms that curves are bound to.
    for (size_t i = 0; i < node->GetTransformCount(); ++i)
        if (node->GetTransform(i)->IsAnimated()) return animation;

    // A node without transforms stands where COLLADA puts it: at the identity.
    kit::Matrix44 placement = node->GetTransformCount() > 0 ? node->GetTransform(0)->ToMatrix() : kit::Matrix44::Identity();
    node->RemoveAllTransforms();
    auto* translate = static_cast<kit::FCDTTranslation*>(node->AddTransform(kit::TransformType::kTranslate));
    auto* scale = static_cast<kit::FCDTScale*>(node->AddTransform(kit::TransformType::kScale));
    auto* rotate = static_cast<kit::FCDTRotation*>(node->AddTransform(kit::TransformType::kRotate));
    kit::Vector3 euler;
    kit::Decompose(placement, scale->scale, euler, translate->translation);
    // The static rotate keeps the axis and the angle of the placement together.
    float axis[3], angle = 0.0f;
    EulerToAxisAngle(euler.x, euler.y, euler.z, axis, angle);
    rotate->axis = {axis[0], axis[1], axis[2]};
    rotate->angle = static_cast<float>(angle * kRadiansToDegrees);
    if (kit::IsEquivalent(rotate->axis, kit::Vector3{})) rotate->axis = {0.0f, 0.0f, 1.0f};

    int32_t count = 0;
    if (const KeyFrame* keys = KeysOf(set->positionTracks, count))
        FillGroup(AddGroup(animation, translate->GetOrCreateAnimated(), {VectorX, VectorY, VectorZ}), keys, count, frameRate, false);
    if (const KeyFrame* keys = KeysOf(set->scaleTracks, count))
        FillGroup(AddGroup(animation, scale->GetOrCreateAnimated(), {VectorX, VectorY, VectorZ}), keys, count, frameRate, false);
    if (const KeyFrame* keys = KeysOf(set->rotationTracks, count)) {
        // The caller's records stay as they are: zero axes are filled on a copy.
        std::vector<KeyFrame> filled(keys, keys + count);
        FillZeroRotationAxes(filled.data(), count);
        bool anyAxis = std::any_of(filled.begin(), filled.end(), HasRotationAxis);
        if (anyAxis)
            FillGroup(AddGroup(animation, rotate->GetOrCreateAnimated(), {VectorX, VectorY, VectorZ, AngleDegrees}), filled.data(),
                      count, frameRate, false);
    }
    return animation;
}
