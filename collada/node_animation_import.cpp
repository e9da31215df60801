// Node motion to world-space key tracks: the key times of the node and its ancestors are merged,
// the world matrix is sampled at each, and each sample is split into position, scale and an
// axis-angle rotation.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "collada/converter_helpers.h"
#include "collada/kit/animation.h"
#include "collada/kit/animation_curve.h"
#include "collada/kit/camera.h"
#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/kit_types.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/transform.h"
#include "collada/node_animation_import.h"
#include "scene/scene_operations.h"

namespace {

void SetAxis(KeyFrame& key, const float axis[3]) {
    key.vectorX = axis[0];
    key.vectorY = axis[1];
    key.vectorZ = axis[2];
}

// A half turn leaves the antisymmetric part zero: the axis comes from the diagonal, its largest
// component positive and the others signed by the symmetric part.
void HalfTurnAxis(const kit::Matrix44& r, float axis[3]) {
    // A half turn about the unit axis a has the diagonal 2·a[i]² − 1 and the other entries
    // 2·a[i]·a[j]. For (0.6, −0.8, 0) the diagonal gives 0.6, 0.8 and 0; the second is largest,
    // and its entry with the first is −0.96, so the result is (−0.6, 0.8, 0). That is the opposite
    // direction, which for a half turn is the same rotation.
    int largest = 0;
    for (int i = 0; i < 3; ++i) {
        // The max keeps a diagonal entry that rounding has put just below −1 from giving the root
        // of a negative number.
        axis[i] = std::sqrt(std::max(0.0f, (r[i * 5] + 1.0f) * 0.5f));
        if (axis[i] > axis[largest]) largest = i;
    }
    for (int i = 0; i < 3; ++i)
        if (i != largest && r[largest * 4 + i] < 0.0f) axis[i] = -axis[i];
}

// The sign of the 3 x 3 part tells a mirror, which Euler angles cannot carry.
bool IsMirrored(const kit::Matrix44& m) {
    // The triple product of the rows is the determinant. A scale of (−1, 1, 1) gives −1 and is a
    // mirror; two negative factors give +1 and amount to a rotation. A flattened matrix gives 0
    // and does not count as mirrored.
    kit::Vector3 x{m[0], m[1], m[2]}, y{m[4], m[5], m[6]}, z{m[8], m[9], m[10]};
    return kit::Dot(kit::Cross(x, y), z) < 0.0f;
}

KeyFrameSet* NewSetOrThrow() {
    KeyFrameSet* set = NewKeyFrameSet();
    if (set == nullptr) throw std::bad_alloc();
    return set;
}

void NameSet(KeyFrameSet* set, const std::string& name, int32_t kind) {
    // One length serves both copies, so instanceName must be at least as large as name. Longer
    // names are cut to leave room for the terminator.
    size_t length = std::min<size_t>(name.size(), sizeof set->name - 1);
    std::memcpy(set->name, name.data(), length);
    set->name[length] = '\0';
    std::memcpy(set->instanceName, name.data(), length);
    set->instanceName[length] = '\0';
    set->kind = kind;
}

// A new set filled by `fill`, appended under the name when filled; a set that got no tracks
// holds nothing but itself and is released.
template <typename Fill>
void AppendFilledSet(ColladaConverter& converter, const std::string& name, int32_t kind, Fill fill) {
    KeyFrameSet* set = NewSetOrThrow();
    bool filled = false;
    // Until it is appended, the set is held by this function alone, so it has to be released here
    // before the exception goes on.
    try {
        filled = fill(set);
    } catch (...) {
        FreeRecord(set);
        throw;
    }
    if (!filled) {
        FreeRecord(set);
        return;
    }
    AppendAtTail(&converter.scene->keyFrameSets, &converter.tails.keyFrameSets, set);
    NameSet(set, name, kind);
}

}  // namespace

// The test is by the kit's tolerance, on all three components. EulerToAxisAngle leaves such a zero
// axis for a key without a turn.
bool HasRotationAxis(const KeyFrame& key) {
    return !(kit::IsEquivalent(key.vectorX, 0.0) && kit::IsEquivalent(key.vectorY, 0.0) && kit::IsEquivalent(key.vectorZ, 0.0));
}

double FrameFromSeconds(float seconds, float frameRate) {
    // The kit takes times within its tolerance as equal, so a time that close to a frame's time
    // is that frame; single-precision seconds miss it by more than 0.0001 frames after ~30 s.
    double frame = static_cast<double>(seconds) * static_cast<double>(frameRate);
    double nearest = std::round(frame);
    // At 30 frames per second 0.7f gives a product just under 21; its nearest frame lies at 0.7 s,
    // so the result is 21 where plain truncation would give 20. A time of 0.05 s gives 1.5, which
    // is not near a frame's time and is cut to 1.
    return kit::IsEquivalent(static_cast<double>(seconds), nearest / frameRate) ? nearest : std::trunc(frame);
}

// Goes through the rotation matrix: its antisymmetric part gives the axis, its trace the angle in
// radians, from 0 to pi. No turn gives a zero axis and a zero angle.
void EulerToAxisAngle(float x, float y, float z, float axis[3], float& angle) {
    axis[0] = axis[1] = axis[2] = 0.0f;
    angle = 0.0f;
    if (kit::IsEquivalent(x, 0.0f) && kit::IsEquivalent(y, 0.0f) && kit::IsEquivalent(z, 0.0f)) return;
    kit::Matrix44 r = kit::EulerToMatrix({x, y, z});
    // These differences are the axis times twice the sine of the angle. A quarter turn with r[1] =
    // 1, r[4] = −1 and r[10] = 1 gives d = (0, 0, 2), length 2 and cosine 0, hence the axis (0, 0,
    // 1) and the angle 1.5708.
    float d[3] = {r[6] - r[9], r[8] - r[2], r[1] - r[4]};
    // The trace is 1 + 2·cos(angle). Rounding can carry the result slightly past 1 or −1, where
    // acos would return NaN.
    float cosine = std::clamp((r[0] + r[5] + r[10] - 1.0f) * 0.5f, -1.0f, 1.0f);
    float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The sine is zero for no turn and for a half turn alike, and dividing by length would fail in
    // both; the sign of the cosine tells them apart.
    if (kit::IsEquivalent(d[0], 0.0f) && kit::IsEquivalent(d[1], 0.0f) && kit::IsEquivalent(d[2], 0.0f)) {
        if (cosine > 0.0f) return;  // the angles add up to no turn
        HalfTurnAxis(r, axis);
        angle = 3.14159265f;
        return;
    }
    for (int i = 0; i < 3; ++i) axis[i] = d[i] / length;
    angle = std::acos(cosine);
}

// Looks at the first rotation track of the set. When it returns false, `axis` is left as the
// caller had it.
bool FindFirstRotationAxis(const KeyFrameSet* set, float axis[3]) {
    const KeyTrack* track = set ? set->rotationTracks : nullptr;
    if (track == nullptr || track->keyCount <= 0 || track->keys == nullptr) return false;
    for (int32_t i = 0; i < track->keyCount; ++i) {
        const KeyFrame& key = track->keys[i];
        if (!HasRotationAxis(key)) continue;
        axis[0] = static_cast<float>(key.vectorX);
        axis[1] = static_cast<float>(key.vectorY);
        axis[2] = static_cast<float>(key.vectorZ);
        return true;
    }
    return false;
}

// Gives keys without an axis that of a neighbour: leading ones take the first axis found, later
// ones the last axis before them. Axes {0, 0, Z, 0, X} become {Z, Z, Z, Z, X}. Angles are not
// touched, so a key with angle 0 still means no turn. If no key has an axis, nothing changes.
void FillZeroRotationAxes(KeyFrame* keys, int32_t keyCount) {
    if (keys == nullptr) return;
    int32_t first = 0;
    while (first < keyCount && !HasRotationAxis(keys[first])) ++first;
    if (first >= keyCount) return;
    float current[3] = {static_cast<float>(keys[first].vectorX), static_cast<float>(keys[first].vectorY),
                        static_cast<float>(keys[first].vectorZ)};
    for (int32_t i = 0; i < first; ++i) SetAxis(keys[i], current);
    for (int32_t i = first; i < keyCount; ++i) {
        if (!HasRotationAxis(keys[i])) {
            SetAxis(keys[i], current);
            continue;
        }
        current[0] = static_cast<float>(keys[i].vectorX);
        current[1] = static_cast<float>(keys[i].vectorY);
        current[2] = static_cast<float>(keys[i].vectorZ);
    }
}

void FillZeroRotationAxes(KeyFrameSet* set) {
    if (set == nullptr || set->rotationTracks == nullptr || set->rotationTracks->keyCount <= 0) return;
    FillZeroRotationAxes(set->rotationTracks->keys, set->rotationTracks->keyCount);
}

// Builds the chain by following the parents up from the node. A null node gives an empty chain,
// which the other overload rejects.
void AnimationConverter::ImportNodeAnimation(kit::FCDSceneNode* node, kit::FCDEntityInstance* instance, const std::string& name) {
    NodeChain chain;
    for (kit::FCDSceneNode* at = node; at != nullptr; at = at->GetParent()) chain.push_back(at);
    // The chain must run from the root to the node, because the world matrices are built up from
    // its first element.
    std::reverse(chain.begin(), chain.end());
    ImportNodeAnimation(chain, instance, name);
}

void AnimationConverter::ImportNodeAnimation(const NodeChain& chain, kit::FCDEntityInstance* instance, const std::string& name) {
    SceneRecord* scene = converter ? converter->scene : nullptr;
    if (chain.empty() || chain.back() == nullptr || scene == nullptr) return;
    // Motion and field of view go into separate sets under the same name; either is left out when
    // it has no keys to offer.
    AppendFilledSet(*converter, name, kKeyFrameSetNode, [&](KeyFrameSet* set) { return BakeNodeAnimation(chain, set); });
    // The field of view comes from the camera of this very instance.
    kit::FCDEntity* entity = instance ? instance->GetEntity() : nullptr;
    if (entity == nullptr || entity->GetType() != kit::EntityType::kCamera) return;
    auto* camera = static_cast<kit::FCDCamera*>(entity);
    AppendFilledSet(*converter, name, kKeyFrameSetCameraFov, [&](KeyFrameSet* set) { return ImportCameraFovAnimation(camera, set); });
}

bool AnimationConverter::BakeNodeAnimation(const NodeChain& chain, KeyFrameSet* set) {
    std::vector<float> times;
    std::vector<kit::Matrix44> matrices;
    if (!MergeAncestorKeyTimes(chain, times, matrices) || matrices.empty()) return false;
    // The pivot is where the node stands at the last key.
    return DecomposeSampledKeys(times, matrices, set, kit::Translation(matrices.back()));
}

// Gives the world matrix of the chain's last node at every merged key time. `times` is appended to
// without being cleared, so the caller passes it empty. Returns false when no node of the chain
// has key times.
bool AnimationConverter::MergeAncestorKeyTimes(const NodeChain& chain, std::vector<float>& times,
                                               std::vector<kit::Matrix44>& matrices) {
    if (chain.empty()) return false;
    std::vector<float> all;
    bool animated = false;
    for (kit::FCDSceneNode* node : chain) {
        std::vector<float> own = kit::GetSampledKeyTimes(*node);
        // One animated ancestor is enough: a node without keys of its own still moves with its
        // parents.
        animated = animated || !own.empty();
        all.insert(all.end(), own.begin(), own.end());
    }
    std::sort(all.begin(), all.end());
    // Each time is compared with the last one kept, so equal keys of several nodes collapse: 0,
    // 0.5, 0.5, 1 becomes 0, 0.5, 1.
    for (float time : all)
        if (times.empty() || !kit::IsEquivalent(times.back(), time)) times.push_back(time);
    if (!animated) {
        matrices.assign(times.size(), kit::Matrix44::Identity());
        return false;
    }

    // The deepest level of the last chain that this one shares, sampled at the same times.
    size_t shared = 0;
    // Sibling nodes share their ancestors: after root/A/B, the chain root/A/C with the same times
    // starts from the stored worlds of A and samples just C. The times must be equal too, since
    // the stored matrices are one per time. Nodes are compared by address.
    while (shared < chain.size() && shared < sampledLevels_.size() && sampledLevels_[shared].node == chain[shared] &&
           sampledLevels_[shared].times == times)
        ++shared;
    sampledLevels_.resize(shared);
    if (shared > 0) matrices = sampledLevels_[shared - 1].worlds;

    // Levels are kept while they fit in a modest budget of matrices.
    constexpr size_t kBudget = size_t{1} << 19;
    size_t kept = shared * times.size();
    for (size_t c = shared; c < chain.size(); ++c) {
        std::vector<kit::Matrix44> local;
        SampleNodeTransforms(chain[c], times, local);
        if (c == 0) {
            matrices = std::move(local);
        } else {
            // The matrix at j is still the parent's world here and becomes this node's; the local
            // matrix is the left operand.
            for (size_t j = 0; j < times.size(); ++j) matrices[j] = kit::Multiply(local[j], matrices[j]);
        }
        // A level's place in the list is its depth, so nothing deeper is stored once one level has
        // been left out. The budget is 524288 matrices: with 200000 times, two levels fit and the
        // third does not.
        if (sampledLevels_.size() == c && (kept += times.size()) <= kBudget) sampledLevels_.push_back({chain[c], times, matrices});
    }
    return true;
}

// Appends one local matrix per time. A node without curves gets its fixed transform repeated and
// returns false; MergeAncestorKeyTimes uses the matrices either way.
bool AnimationConverter::SampleNodeTransforms(kit::FCDSceneNode* node, const std::vector<float>& times,
                                              std::vector<kit::Matrix44>& matrices) {
    std::vector<kit::FCDAnimated*> animated;
    for (size_t i = 0; i < node->GetTransformCount(); ++i)
        if (kit::FCDAnimated* value = node->GetTransform(i)->GetAnimated(); value && value->HasCurve()) animated.push_back(value);
    if (animated.empty()) {
        matrices.insert(matrices.end(), times.size(), node->CalculateLocalTransform());
        return false;
    }
    // The node may be reached again (through another node instance): its values stay as read.
    std::vector<float> kept;
    for (kit::FCDAnimated* value : animated)
        for (size_t i = 0; i < value->GetValueCount(); ++i) kept.push_back(*value->GetValue(i));
    for (float time : times) {
        // Evaluating writes into the node's own transform values, from which the local matrix is
        // then computed; that is why they were saved above.
        for (kit::FCDAnimated* value : animated) value->Evaluate(time);
        matrices.push_back(node->CalculateLocalTransform());
    }
    size_t k = 0;
    // Restores in the order of saving, with k running across all the animated values.
    for (kit::FCDAnimated* value : animated)
        for (size_t i = 0; i < value->GetValueCount(); ++i) *value->GetValue(i) = kept[k++];
    return true;
}

bool AnimationConverter::DecomposeSampledKeys(const std::vector<float>& times, const std::vector<kit::Matrix44>& matrices,
                                              KeyFrameSet* set, const kit::Vector3& pivot) {
    size_t n = std::min(times.size(), matrices.size());
    // Fewer than two samples make no motion, and false lets the caller discard the set. The upper
    // bound keeps the byte size of the keys, and with it the count, within int32_t.
    if (n < 2 || n > static_cast<size_t>(INT32_MAX / sizeof(KeyFrame))) return false;
    struct Sample {
        kit::Vector3 translation, scale, euler;
        float axis[3];
        float angle;
    };
    // All samples are split before a track is allocated, because whether a rotation track is
    // needed is known only after the last one.
    std::vector<Sample> samples(n);
    bool turns = false, mirrored = false;
    for (size_t i = 0; i < n; ++i) {
        Sample& s = samples[i];
        mirrored = mirrored || IsMirrored(matrices[i]);
        kit::Decompose(matrices[i], s.scale, s.euler, s.translation);
        EulerToAxisAngle(s.euler.x, s.euler.y, s.euler.z, s.axis, s.angle);
        turns = turns || !kit::IsEquivalent(s.euler, kit::Vector3{});
    }
    if (mirrored && converter != nullptr && converter->document != nullptr)
        converter->document->Report(kit::ErrorLevel::kWarning, "a mirrored node's motion is imported without its mirror");
    int32_t count = static_cast<int32_t>(n);
    KeyTrack* position = NewKeyTrack(0, count);
    KeyTrack* scale = position ? NewKeyTrack(0, count) : nullptr;
    // Each allocation is tried only if the one before succeeded. A null rotation is a failure only
    // when some sample turns.
    KeyTrack* rotation = scale && turns ? NewKeyTrack(0, count) : nullptr;
    if (position == nullptr || scale == nullptr || (turns && rotation == nullptr)) {
        // The tracks are not in the set yet, so their keys and records are freed here; the set
        // itself is released by AppendFilledSet when the exception reaches it.
        for (KeyTrack* track : {position, scale, rotation})
            if (track) {
                std::free(track->keys);
                FreeRecord(track);
            }
        throw std::bad_alloc();
    }
    set->pivotX = pivot.x;
    set->pivotY = pivot.y;
    set->pivotZ = pivot.z;
    for (size_t i = 0; i < n; ++i) {
        const Sample& s = samples[i];
        double frame = FrameFromSeconds(times[i], frameRate);
        KeyFrame& p = position->keys[i];
        p.frame = frame;
        p.vectorX = s.translation.x, p.vectorY = s.translation.y, p.vectorZ = s.translation.z;
        KeyFrame& k = scale->keys[i];
        k.frame = frame;
        k.vectorX = s.scale.x, k.vectorY = s.scale.y, k.vectorZ = s.scale.z;
        if (rotation == nullptr) continue;
        KeyFrame& r = rotation->keys[i];
        r.frame = frame;
        SetAxis(r, s.axis);
        r.angle = s.angle;
    }
    AppendToList(&set->positionTracks, position);
    AppendToList(&set->scaleTracks, scale);
    if (rotation != nullptr) {
        AppendToList(&set->rotationTracks, rotation);
        // Comes after the append because it finds the track through the set, and after all keys
        // are written because leading keys borrow from later ones.
        FillZeroRotationAxes(set);
    }
    return true;
}
