/*
 * Turns the scene's key-frame sets into checked, sorted tracks and evaluates them at a time given
 * in seconds. CopyAnimation reads the records and binds motions to meshes, lights and the first
 * camera through indexes, so the model's lists must keep their order afterwards. PoseModel and
 * MoveView take those bindings from model.animation, turn seconds into a frame and sample the
 * tracks through Bracket, which needs at least one key and ascending frames. The mirror flag and
 * the light reach come from the rest pose, so CopyAnimation has to run before PoseModel overwrites
 * it.
 */
#include "runtime/animation_playback.h"

#include <algorithm>

#include "runtime/record_text.h"
#include "runtime/view_setup.h"
#include "scene/scene_records.h"

namespace rt {
namespace {

Quaternion Normalized(Quaternion q) {
    double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // Written as a negation so that NaN fails too; a zero or non-finite length yields the
    // identity, since a default Quaternion has w = 1.
    if (!(length > 0) || !std::isfinite(length)) return {};
    return {q.w / length, q.x / length, q.y / length, q.z / length};
}

// A key's turn: its quaternion where it says so, else its axis and angle (no axis, no turn).
bool KeyRotation(const KeyFrame& key, Quaternion& q) {
    if (key.useQuaternion != 0) {
        q = {key.quatW, key.quatX, key.quatY, key.quatZ};
        // One NaN or infinite component makes the whole sum non-finite, so a single test covers
        // all four.
        if (!std::isfinite(q.w + q.x + q.y + q.z)) return false;
        q = Normalized(q);
        return true;
    }
    Vec3 axis = Normalize({key.vectorX, key.vectorY, key.vectorZ});
    if (!IsFinite(axis) || !std::isfinite(key.angle)) return false;
    if (Length(axis) == 0) {
        q = {};
        return true;
    }
    // Quaternions hold half the angle: a quarter turn about Z gives w and z of about 0.707, which
    // RotationMatrix turns into local X pointing along +Y.
    double s = std::sin(key.angle / 2);
    q = {std::cos(key.angle / 2), axis.x * s, axis.y * s, axis.z * s};
    return true;
}

// The first track of a list: the import writes one per list.
template <typename Key, typename Convert>
std::vector<Key> CopyKeys(const KeyTrack* track, Convert convert) {
    std::vector<Key> keys;
    if (track == nullptr || track->keyCount <= 0 || track->keys == nullptr) return keys;
    keys.reserve(track->keyCount);
    for (int32_t i = 0; i < track->keyCount; ++i) {
        const KeyFrame& record = track->keys[i];
        Key key;
        key.frame = record.frame;
        // A bad frame drops the key before convert sees it, and convert drops a bad value, so the
        // result can be shorter than keyCount or even empty.
        if (std::isfinite(key.frame) && convert(record, key)) keys.push_back(key);
    }
    // Stability matters for keys that share a frame: with A then B at frame 10, Bracket heads for
    // A just before 10 and starts from B at 10, so the pair plays as a jump.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
    return keys;
}

bool VectorOf(const KeyFrame& record, VectorKey& key) {
    key.value = {record.vectorX, record.vectorY, record.vectorZ};
    return IsFinite(key.value);
}

NodeMotion CopyNodeMotion(const KeyFrameSet& set) {
    NodeMotion motion;
    motion.name = BoundedString(set.name);
    motion.position = CopyKeys<VectorKey>(set.positionTracks, VectorOf);
    motion.scale = CopyKeys<VectorKey>(set.scaleTracks, VectorOf);
    motion.rotation = CopyKeys<RotationKey>(set.rotationTracks, [](const KeyFrame& record, RotationKey& key) {
        return KeyRotation(record, key.rotation);
    });
    return motion;
}

// A lens value is 5 / tan(half the field of view), with the unit aperture.
FovMotion CopyFovMotion(const KeyFrameSet& set) {
    FovMotion motion;
    motion.name = BoundedString(set.name);
    motion.fov = CopyKeys<ScalarKey>(set.fovTracks, [](const KeyFrame& record, ScalarKey& key) {
        // Zero and negative values are refused before the division, and the negated comparison
        // refuses NaN as well.
        if (!(record.value > 0) || !std::isfinite(record.value)) return false;
        // A lens value of 5 gives 2 * atan(1), a field of 90 degrees; larger values narrow it.
        key.value = 2 * std::atan(5 / record.value);
        return key.value > 0;
    });
    return motion;
}

template <typename Motion>
int32_t FindMotion(const std::vector<Motion>& motions, const std::string& name) {
    // The first match wins and -1 means none; CopyAnimation uses this both to skip repeated names
    // and to bind motions.
    for (size_t i = 0; i < motions.size(); ++i)
        if (motions[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

double Determinant3(const Mat4& m) {
    Vec3 x{m.m[0], m.m[1], m.m[2]}, y{m.m[4], m.m[5], m.m[6]}, z{m.m[8], m.m[9], m.m[10]};
    // The triple product of the three axis rows is negative when the matrix mirrors, for instance
    // -1 for a diagonal of 1, 1, -1.
    return Dot(Cross(x, y), z);
}

// The keys around `frame`: the last at or before it and the first after it, with the weight of
// the second; a frame outside the keys holds the nearest end.
template <typename Key>
void Bracket(const std::vector<Key>& keys, double frame, const Key*& a, const Key*& b, double& t) {
    // upper_bound finds the first key strictly after the frame, so a frame exactly on a key starts
    // from that key with weight 0.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](double f, const Key& key) { return f < key.frame; });
    if (after == keys.begin()) {
        a = b = &keys.front();
    } else if (after == keys.end()) {
        a = b = &keys.back();
    } else {
        a = &*(after - 1);
        b = &*after;
    }
    // Between two keys b's frame is strictly greater than a's, so the division is never by zero.
    // With keys at 10 and 30, frame 15 gives t = 0.25.
    t = a == b ? 0.0 : (frame - a->frame) / (b->frame - a->frame);
}

Vec3 VectorAt(const std::vector<VectorKey>& keys, double frame, Vec3 rest) {
    if (keys.empty()) return rest;
    const VectorKey *a, *b;
    double t;
    Bracket(keys, frame, a, b, t);
    return a->value + (b->value - a->value) * t;
}

// Spherical interpolation the short way round.
Quaternion RotationAt(const std::vector<RotationKey>& keys, double frame) {
    if (keys.empty()) return {};
    const RotationKey *a, *b;
    double t;
    Bracket(keys, frame, a, b, t);
    Quaternion p = a->rotation, q = b->rotation;
    double cosine = p.w * q.w + p.x * q.x + p.y * q.y + p.z * q.z;
    // A quaternion and its negative are the same turn; flipping one when the dot product is
    // negative picks the shorter arc.
    if (cosine < 0) {
        q = {-q.w, -q.x, -q.y, -q.z};
        cosine = -cosine;
    }
    double wp = 1 - t, wq = t;
    // Nearly equal rotations keep the plain linear weights, because sin(angle) gets too close to
    // zero to divide by. The final normalization brings the blend back to unit length.
    if (cosine < 0.9995) {
        double angle = std::acos(std::min(cosine, 1.0));
        wp = std::sin((1 - t) * angle) / std::sin(angle);
        wq = std::sin(t * angle) / std::sin(angle);
    }
    return Normalized({wp * p.w + wq * q.w, wp * p.x + wq * q.x, wp * p.y + wq * q.y, wp * p.z + wq * q.z});
}

// Rows are the images of the local axes (points are row vectors).
Mat4 RotationMatrix(const Quaternion& q) {
    double w = q.w, x = q.x, y = q.y, z = q.z;
    Mat4 m;
    double rows[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                         {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                         {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m.m[i * 4 + j] = rows[i][j];
    return m;
}

double FrameAt(const Model& model, double seconds) {
    // Negative or very late times pass through unchanged, since Bracket holds the end keys; a
    // non-finite time becomes frame 0.
    return std::isfinite(seconds) ? seconds * model.framesPerSecond : 0.0;
}

// The view placement a camera motion gives: its rotation and position, without its scale.
Mat4 CameraPlacement(const NodeMotion& motion, double frame) {
    // Leaving the scale out keeps the axis rows at unit length, which PoseModel relies on when it
    // multiplies the Z row by a light's reach.
    Mat4 m = RotationMatrix(RotationAt(motion.rotation, frame));
    Vec3 p = VectorAt(motion.position, frame, Vec3{});
    m.m[12] = p.x;
    m.m[13] = p.y;
    m.m[14] = p.z;
    return m;
}

// Keeps a fixed depth range and widens it to hold the posed model.
void HoldPosedModel(const Model& model, const Mat4& modelMatrix, View& view) {
    Bounds bounds = ComputeBounds(model, modelMatrix);
    Mat4 worldToView;
    if (bounds.empty || !Invert(view.cameraToWorld, worldToView)) return;
    // The view looks down its -Z axis, so depth is the negated z.
    double centre = -TransformPoint((bounds.min + bounds.max) * 0.5, worldToView).z;
    // Half the box diagonal covers the box from whatever side it is seen, plus one percent of
    // slack. A box of 2 by 2 by 1 has diagonal 3 and radius 1.515; centred at depth 10 it needs
    // 8.485 to 11.515.
    double radius = Length(bounds.max - bounds.min) * 0.5 * 1.01;
    if (!std::isfinite(centre) || !std::isfinite(radius)) return;
    view.nearDistance = std::min(view.nearDistance, centre - radius);
    view.farDistance = std::max(view.farDistance, centre + radius);
}

}  // namespace

Animation CopyAnimation(const SceneRecord& scene, const Model& model) {
    Animation animation;
    for (const KeyFrameSet* set = scene.keyFrameSets; set != nullptr; set = set->next) {
        if (set->kind == kKeyFrameSetNode) {
            NodeMotion motion = CopyNodeMotion(*set);
            // A set without position keys is dropped whole, rotation and scale included, and does
            // not claim its name: a later set of the same name can still be taken. Among usable
            // sets the first one wins.
            if (!motion.position.empty() && FindMotion(animation.nodes, motion.name) < 0)
                animation.nodes.push_back(std::move(motion));
        } else if (set->kind == kKeyFrameSetCameraFov) {
            FovMotion motion = CopyFovMotion(*set);
            if (!motion.fov.empty() && FindMotion(animation.fovs, motion.name) < 0)
                animation.fovs.push_back(std::move(motion));
        }
    }
    if (animation.nodes.empty() && animation.fovs.empty()) return animation;
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        int32_t motion = FindMotion(animation.nodes, model.meshes[i].name);
        if (motion >= 0)
            animation.meshes.push_back({static_cast<int32_t>(i), motion, Determinant3(model.meshes[i].matrix) < 0});
    }
    for (size_t i = 0; i < model.lights.size(); ++i) {
        const Light& light = model.lights[i];
        int32_t motion = FindMotion(animation.nodes, light.name);
        // A light that sits on its target has no rest distance; a reach of 1 keeps the posed
        // target apart from the light, so its direction survives.
        double reach = Length(light.target - light.position);
        if (motion >= 0) animation.lights.push_back({static_cast<int32_t>(i), motion, reach > 0 ? reach : 1.0});
    }
    if (!model.cameras.empty()) {
        // Either index stays -1 when nothing matches, so an index of 0 or more implies that the
        // model has a camera, as MoveView assumes.
        animation.cameraMotion = FindMotion(animation.nodes, model.cameras.front().name);
        animation.cameraFov = FindMotion(animation.fovs, model.cameras.front().name);
    }
    return animation;
}

Mat4 MotionMatrix(const NodeMotion& motion, double frame, bool mirrored) {
    Mat4 m = RotationMatrix(RotationAt(motion.rotation, frame));
    Vec3 scale = VectorAt(motion.scale, frame, {1, 1, 1});
    if (mirrored) scale.z = -scale.z;
    for (int i = 0; i < 3; ++i) {
        // Scaling columns rather than rows acts after the turn: a scale of 2, 1, 1 stretches along
        // world X however the node is rotated.
        m.m[i * 4 + 0] *= scale.x;
        m.m[i * 4 + 1] *= scale.y;
        m.m[i * 4 + 2] *= scale.z;
    }
    Vec3 p = VectorAt(motion.position, frame, Vec3{});
    m.m[12] = p.x;
    m.m[13] = p.y;
    m.m[14] = p.z;
    return m;
}

double MotionFov(const FovMotion& motion, double frame) {
    // Bracket cannot take an empty list; CopyAnimation stores no such motion, so this covers
    // motions from elsewhere.
    if (motion.fov.empty()) return 0;
    const ScalarKey *a, *b;
    double t;
    Bracket(motion.fov, frame, a, b, t);
    return a->value + (b->value - a->value) * t;
}

void PoseModel(Model& model, double seconds) {
    const Animation& animation = model.animation;
    // Poses are absolute and replace what was there, so calls can come in any time order without
    // drift, but the rest placement is lost.
    double frame = FrameAt(model, seconds);
    for (const MeshBinding& binding : animation.meshes)
        model.meshes[binding.mesh].matrix = MotionMatrix(animation.nodes[binding.motion], frame, binding.mirrored);
    for (const LightBinding& binding : animation.lights) {
        Mat4 placement = CameraPlacement(animation.nodes[binding.motion], frame);
        Light& light = model.lights[binding.light];
        light.position = {placement.m[12], placement.m[13], placement.m[14]};
        // Lights shine down their local -Z.
        light.target = light.position - Vec3{placement.m[8], placement.m[9], placement.m[10]} * binding.reach;
    }
}

// The motion is applied on top of the view passed in, so a second call on the same view would add
// it again; start each time from the unmoved view.
void MoveView(const Model& model, const Mat4& modelMatrix, double seconds, View& view) {
    const Animation& animation = model.animation;
    double frame = FrameAt(model, seconds);
    // Bound motions of the camera imply a first camera.
    if (animation.cameraMotion >= 0) {
        const Camera& camera = model.cameras.front();
        Mat4 rest = LookAt(camera.position, camera.target, camera.bankDegrees), fromRest;
        if (Invert(rest, fromRest)) {
            // With row vectors this reads left to right: out of the view into the world, into the
            // rest camera's space, then out through the moving camera. A view still at the rest
            // placement lands exactly on the motion's placement.
            Mat4 moved = Multiply(view.cameraToWorld,
                                  Multiply(fromRest, CameraPlacement(animation.nodes[animation.cameraMotion], frame)));
            if (IsFinite(moved)) view.cameraToWorld = moved;
        }
        // A range fitted to the camera's rest place says nothing about where it went.
        view.explicitDepth = false;
    }
    if (animation.cameraFov >= 0) {
        // The zoom the file's camera makes from its rest lens, on whatever lens the view has.
        const double lens = model.cameras.front().lensDegrees * 3.14159265358979323846 / 180;
        // Zoom is a ratio of half-angle tangents, that is of image widths. From a rest lens of 90
        // degrees, a motion at about 53.13 degrees gives 0.5, and a 90-degree view narrows to
        // 53.13.
        double zoom = std::tan(MotionFov(animation.fovs[animation.cameraFov], frame) / 2) / std::tan(lens / 2);
        double fov = 2 * std::atan(std::tan(view.fovRadians / 2) * zoom);
        // The check comes after the arithmetic: a rest lens of zero divides by zero above, but its
        // result is discarded here and the view keeps its field.
        if (lens > 0 && lens < 3.14159 && fov > 0 && fov < 3.14159) view.fovRadians = fov;
    }
    // This must follow the camera step, which clears explicitDepth, and the model must already be
    // posed, since its bounds are measured here.
    if (!animation.meshes.empty() && view.explicitDepth) HoldPosedModel(model, modelMatrix, view);
}

}  // namespace rt
