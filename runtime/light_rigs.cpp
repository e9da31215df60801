/*
 * Keeps the built-in light schemes as constant data and finds one by its mode value. Each scheme
 * pairs a mode with a rig, which points at a static array of lights and adds an ambient colour and
 * a highlight switch. The lookup returns a pointer into the scheme list, so callers neither free
 * nor change it. Directions are not stored at unit length; AddRig in lighting.cpp normalizes them.
 */
#include "runtime/light_rigs.h"

#include <iterator>

#include "runtime/view_state.h"

namespace rt {
namespace {

const RigLight kWhite[] = {
    {{0.5, 0.6, 1.0}, {0.8, 0.8, 0.8}},    // key: upper right, in front
    {{-1.0, 0.2, 0.6}, {0.4, 0.4, 0.4}},   // fill: left
    {{0.0, 0.5, -1.0}, {0.3, 0.3, 0.3}},   // back
};
const RigLight kDay[] = {
    {{0.5, 0.6, 1.0}, {1.0, 0.82, 0.55}},   // warm sun
    {{-1.0, 0.2, 0.6}, {0.15, 0.2, 0.32}},  // cool fill
    {{0.0, 1.0, 0.0}, {0.12, 0.18, 0.32}},  // sky from above
};
const RigLight kHard[] = {
    {{0.12, 0.2, 1.0}, {1.3, 1.3, 1.3}},
    {{-0.9, -0.3, 0.4}, {0.04, 0.04, 0.04}},
};
const RigLight kPrimary[] = {
    {{1.0, 0.15, 0.2}, {0.9, 0.0, 0.0}},   // red from the right
    {{0.15, 1.0, 0.2}, {0.0, 0.9, 0.0}},   // green from above
    {{0.2, 0.15, 1.0}, {0.0, 0.0, 0.9}},   // blue from the front
};
const RigLight kNight[] = {
    {{0.3, 0.8, 0.6}, {0.1, 0.14, 0.36}},
    {{-0.8, 0.1, 0.5}, {0.03, 0.04, 0.1}},
};
const RigLight kBlue[] = {
    {{0.5, 0.6, 1.0}, {0.2, 0.35, 0.9}},
    {{-1.0, 0.2, 0.6}, {0.1, 0.18, 0.45}},
    {{0.0, 0.5, -1.0}, {0.08, 0.12, 0.3}},
};
const RigLight kRed[] = {
    {{0.5, 0.6, 1.0}, {0.9, 0.25, 0.18}},
    {{-1.0, 0.2, 0.6}, {0.45, 0.12, 0.09}},
    {{0.0, 0.5, -1.0}, {0.3, 0.08, 0.06}},
};
// One equal light along each axis direction. A face square to an axis is lit by exactly one of
// them, at 0.5, since the others lie edge-on or behind it.
const RigLight kCube[] = {
    {{1, 0, 0}, {0.5, 0.5, 0.5}}, {{-1, 0, 0}, {0.5, 0.5, 0.5}}, {{0, 1, 0}, {0.5, 0.5, 0.5}},
    {{0, -1, 0}, {0.5, 0.5, 0.5}}, {{0, 0, 1}, {0.5, 0.5, 0.5}}, {{0, 0, -1}, {0.5, 0.5, 0.5}},
};
// Four soft lights from the front corners over a high ambient: every face reads, none glares.
const RigLight kCad[] = {
    {{1, 1, 1}, {0.12, 0.12, 0.12}}, {{-1, 1, 1}, {0.12, 0.12, 0.12}},
    {{1, -1, 1}, {0.12, 0.12, 0.12}}, {{-1, -1, 1}, {0.12, 0.12, 0.12}},
};

// Deducing N from the array keeps the count in step with the table: kHard gives 2, kCube 6. Only
// the address is stored, so the array needs static storage.
template <size_t N>
constexpr LightRig Rig(const RigLight (&lights)[N], Vec3 ambient = {}, bool highlights = true) {
    return {lights, static_cast<int>(N), ambient, highlights};
}

struct Scheme {
    int32_t mode;
    LightRig rig;
};
const Scheme kSchemes[] = {
    {kWhiteLights, Rig(kWhite)},
    {kDayLights, Rig(kDay, {0.05, 0.06, 0.09})},
    {kHardLights, Rig(kHard)},
    {kPrimaryColorLights, Rig(kPrimary)},
    {kNightLights, Rig(kNight, {0.01, 0.015, 0.04})},
    {kBlueLights, Rig(kBlue)},
    {kRedLights, Rig(kRed)},
    {kCubeLights, Rig(kCube)},
    {kCadLights, Rig(kCad, {0.4, 0.4, 0.4}, false)},
};

}  // namespace

const LightRig* FindLightRig(int32_t lightMode) {
    for (const Scheme& scheme : kSchemes)
        if (scheme.mode == lightMode) return &scheme.rig;
    return nullptr;
}

}  // namespace rt
