// The lights of a frame and the shading of one surface point.
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/render_model.h"
#include "runtime/view_state.h"

namespace rt {

struct PreparedLight {
    LightKind kind = LightKind::kDirectional;
    Vec3 position;
    Vec3 direction;  // unit, the way the light travels
    Vec3 color;
    bool cone = false;
    double cosInner = -1, cosOuter = -1;
    bool attenuated = false;
    double constant = 1, linear = 0;
};

// The lights of a frame, in world space, and what they add to every lit surface.
struct FrameLights {
    std::vector<PreparedLight> lights;
    Vec3 ambient;  // times the surface's diffuse colour
    bool highlights = true;
};

// Real scenes carry a handful of lights, and every light costs each lit pixel: a file's lights past
// this many are dropped, the faintest first, so no document's lights can stall a render.
constexpr size_t kMostFileLights = 64;

// The lights of the settings' light mode.
FrameLights PrepareLights(const Model& model, const RenderSettings& settings);

struct SurfacePoint {
    Vec3 position;
    Vec3 normal;  // unit, turned towards the viewer for two-sided faces
    Vec3 toEye;   // unit
    Vec3 diffuse;
    const Material* material = nullptr;
};

// What shading a point of one material takes from the material, the model and the settings,
// worked out once.
struct MaterialShading {
    bool constant = false;  // unlit: its diffuse colour and emission only
    bool lit = true;        // the frame's lights and ambient share reach it
    bool specular = false;
    bool phong = false;     // else Blinn, where specular
    Vec3 emission, ambient, specularColor;
    double selfIllumination = 0;  // the share of the diffuse colour it gives off
    double direct = 1;            // the share of a light's diffuse term that reaches it
    double exponent = 1, shininessStrength = 0;
};

// `material` null for the default one.
MaterialShading PrepareShading(const Material* material, const FrameLights& lights, const Model& model,
                               const RenderSettings& settings);

// Red, green and blue, not yet clamped. `point.toEye` is read only where `shading.specular`.
Vec3 ShadePoint(const SurfacePoint& point, const MaterialShading& shading, const FrameLights& lights);

// The same for a point of its own material.
Vec3 ShadePoint(const SurfacePoint& point, const FrameLights& lights, const Model& model,
                const RenderSettings& settings);

}  // namespace rt
