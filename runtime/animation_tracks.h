// Key-frame sets as the runtime keeps them: checked copies of the scene's tracks, bound to the
// meshes, lights and camera they move by the name they share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/math3d.h"

namespace rt {

struct Quaternion {
    double w = 1, x = 0, y = 0, z = 0;
};

struct VectorKey {
    double frame = 0;
    Vec3 value;
};

struct RotationKey {
    double frame = 0;
    Quaternion rotation;
};

struct ScalarKey {
    double frame = 0;
    double value = 0;
};

// A node's world motion: position, rotation and scale, each ascending by frame. A track left
// empty holds its rest value (no turn, unit scale).
struct NodeMotion {
    std::string name;
    std::vector<VectorKey> position;
    std::vector<RotationKey> rotation;
    std::vector<VectorKey> scale;
};

// A camera's field of view over time, in radians, ascending by frame.
struct FovMotion {
    std::string name;
    std::vector<ScalarKey> fov;
};

struct MeshBinding {
    int32_t mesh = 0, motion = 0;
    bool mirrored = false;  // the rest matrix turns space inside out, which the motion cannot tell
};

struct LightBinding {
    int32_t light = 0, motion = 0;
    double reach = 1;  // rest distance from the light to its target
};

struct Animation {
    std::vector<NodeMotion> nodes;
    std::vector<FovMotion> fovs;
    std::vector<MeshBinding> meshes;
    std::vector<LightBinding> lights;
    int32_t cameraMotion = -1, cameraFov = -1;  // of the first camera, the one the view starts from
};

}  // namespace rt
