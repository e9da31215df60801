// The built-in light schemes: each a small set of lights in rig space, where +Z points towards
// the default viewer and +Y up. The light matrix turns rig space into the scene.
#pragma once

#include <cstdint>

#include "runtime/math3d.h"

namespace rt {

struct RigLight {
    Vec3 from;   // the way towards the light
    Vec3 color;  // colour times intensity
};

struct LightRig {
    const RigLight* lights;
    int count;
    Vec3 ambient;     // times the diffuse colour of every lit surface
    bool highlights;  // false: the scheme lights without specular highlights
};

// The rig of a runtime light-mode value; null for a value that names none (the file's lights,
// no lights, the light at the eye and unknown values).
const LightRig* FindLightRig(int32_t lightMode);

}  // namespace rt
