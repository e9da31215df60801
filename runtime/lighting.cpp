/*
 * Computes surface colour in three stages. PrepareLights turns the light mode into world-space
 * lights, an ambient level and a highlight switch; PrepareShading combines a material with that
 * result and the settings; ShadePoint then sums the contribution of each light at one point. The
 * order is fixed, because PrepareShading reads the highlight switch that PrepareLights settled.
 * The shorter ShadePoint overload runs the last two stages together, repeating the material work
 * for each point.
 */
#include "runtime/lighting.h"

#include <algorithm>

#include "runtime/light_rigs.h"
#include "scene/scene_records.h"

namespace rt {
namespace {

const double kPi = 3.14159265358979323846;

double Finite(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

void AddRig(const LightRig& rig, const RenderSettings& settings, FrameLights& frame) {
    double intensity = Finite(settings.rigIntensity, 1.0);
    // With a usable radius and centre the rig's lights become point lights on a sphere around that
    // centre; otherwise they are directional.
    bool onSphere = settings.lightRadius > 0 && std::isfinite(settings.lightRadius) && IsFinite(settings.lightCentre);
    for (int i = 0; i < rig.count; ++i) {
        // The outer Normalize removes any scale in the light matrix, so that lightRadius alone
        // sets the distance.
        Vec3 from = Normalize(TransformDirection(Normalize(rig.lights[i].from), settings.lightMatrix));
        if (Length(from) == 0) continue;
        PreparedLight light;
        light.color = rig.lights[i].color * intensity;
        if (onSphere) {
            light.kind = LightKind::kPoint;
            light.position = settings.lightCentre + from * settings.lightRadius;
        } else {
            light.direction = -from;
        }
        frame.lights.push_back(light);
    }
    frame.ambient = frame.ambient + rig.ambient * intensity;
    // The settings and the rig can each switch highlights off; neither can switch them back on.
    frame.highlights = frame.highlights && rig.highlights;
}

// A light at the eye: at its position in perspective, along the view in orthographic views.
void AddEyeLight(const RenderSettings& settings, FrameLights& frame) {
    const Mat4& camera = settings.view.cameraToWorld;
    PreparedLight light;
    double intensity = Finite(settings.rigIntensity, 1.0);
    light.color = {intensity, intensity, intensity};
    if (settings.view.orthographic) {
        // The camera looks along its own -Z axis, which the matrix carries into the world.
        light.direction = Normalize(TransformDirection({0, 0, -1}, camera));
        if (Length(light.direction) == 0) return;
    } else {
        light.kind = LightKind::kPoint;
        light.position = {camera.m[12], camera.m[13], camera.m[14]};
    }
    frame.lights.push_back(light);
}

// The model matrix applies first and the turn second, the order for which PlaceLights builds the
// turn. The direction is taken from the two moved points, so it follows whatever the matrices do
// to them. It is zero when position and target coincide: a spot then loses its cone, and
// PrepareLights drops a directional light.
PreparedLight FromFile(const Light& file, const Mat4& modelMatrix, const Mat4& turn) {
    PreparedLight light;
    light.kind = file.kind;
    light.position = TransformPoint(TransformPoint(file.position, modelMatrix), turn);
    Vec3 target = TransformPoint(TransformPoint(file.target, modelMatrix), turn);
    light.direction = Normalize(target - light.position);
    light.color = file.color;
    if (file.kind == LightKind::kSpot) {
        // Sorting the two angles keeps cosInner at or above cosOuter, whichever the file gives as
        // the larger.
        double inner = std::min(file.hotspot, file.falloff), outer = std::max(file.hotspot, file.falloff);
        // A spot without any cone angle lights like a point light.
        light.cone = outer > 0 && Length(light.direction) > 0;
        // The angles are full cone widths in degrees, so dividing by 360 converts to radians and
        // halves: 60 gives cos 30°, about 0.866.
        light.cosInner = std::cos(std::clamp(inner, 0.0, 360.0) * kPi / 360);
        light.cosOuter = std::cos(std::clamp(outer, 0.0, 360.0) * kPi / 360);
    }
    if (file.attenuated && file.kind != LightKind::kDirectional) {
        light.attenuated = true;
        // Chosen so that the divisor in ShadePoint is 1 at the inner range and 10 at the outer.
        // Ranges 10 and 100 give linear 0.1 and constant 0, hence 5.5 at distance 55.
        light.linear = 9.0 / (file.outerRange - file.innerRange);
        light.constant = 1.0 - light.linear * file.innerRange;
    }
    return light;
}

double SpecularExponent(double shininess) {
    // Values up to 1 are fractions of the full exponent; larger ones are exponents already.
    double exponent = shininess <= 1 ? shininess * 128 : shininess;
    // For example 0.25 becomes 32, 40 stays 40, and 0 is raised to 1.
    return std::clamp(exponent, 1.0, 4096.0);
}

double Brightest(const Vec3& color) { return std::max({color.x, color.y, color.z}); }

void KeepBrightest(std::vector<PreparedLight>& lights) {
    // Short lists leave here unsorted, in file order; only an overfull one is reordered by its
    // lights' largest colour channel.
    if (lights.size() <= kMostFileLights) return;
    // Stable, so lights of one brightness keep the file's order.
    std::stable_sort(lights.begin(), lights.end(), [](const PreparedLight& a, const PreparedLight& b) {
        return Brightest(a.color) > Brightest(b.color);
    });
    lights.resize(kMostFileLights);
}

}  // namespace

FrameLights PrepareLights(const Model& model, const RenderSettings& settings) {
    FrameLights frame;
    frame.highlights = settings.highlights;
    frame.ambient = Vec3{1, 1, 1} * settings.ambientFraction;
    // The ambient set above has no effect in this mode, because PrepareShading marks the material
    // unlit.
    if (settings.lightMode == kNoLights) return frame;
    if (settings.lightMode == kLightFromEye) {
        AddEyeLight(settings, frame);
        return frame;
    }
    if (settings.lightMode == kLightsFromFile) {
        for (const Light& light : model.lights) {
            PreparedLight prepared = FromFile(light, settings.modelMatrix, settings.fileLightTurn);
            if (prepared.kind == LightKind::kDirectional && Length(prepared.direction) == 0) continue;
            frame.lights.push_back(prepared);
        }
        KeepBrightest(frame.lights);
        if (!frame.lights.empty()) return frame;
    }
    // A scene without lights of its own, and an unknown mode, get the white rig.
    const LightRig* rig = FindLightRig(settings.lightMode);
    // Dereferencing the fallback relies on kSchemes containing kWhiteLights; that entry must stay.
    AddRig(rig != nullptr ? *rig : *FindLightRig(kWhiteLights), settings, frame);
    return frame;
}

MaterialShading PrepareShading(const Material* material, const FrameLights& frame, const Model& model,
                               const RenderSettings& settings) {
    static const Material kDefault;
    const Material& m = material != nullptr ? *material : kDefault;
    MaterialShading shading;
    shading.emission = m.emission;
    shading.constant = m.shading == kShadingConstant;
    shading.selfIllumination = m.selfIllumination / 100.0;
    shading.ambient = model.ambient * m.ambient;
    shading.lit = settings.lightMode != kNoLights;
    // The ambient share fills what the lights leave dark; a surface facing them takes its own
    // colour, never more, so its shading still reads against a light background.
    shading.direct = 1 - std::clamp(Finite(settings.ambientFraction, 0.0), 0.0, 1.0);
    shading.exponent = SpecularExponent(m.shininess);
    shading.specular = frame.highlights && (m.shading == kShadingPhong || m.shading == kShadingBlinn);
    shading.phong = m.shading == kShadingPhong;
    shading.specularColor = m.specular;
    shading.shininessStrength = m.shininessStrength;
    return shading;
}

Vec3 ShadePoint(const SurfacePoint& point, const MaterialShading& m, const FrameLights& frame) {
    if (m.constant) return point.diffuse + m.emission;
    // These terms do not depend on the lights, so they remain even when lighting is off.
    Vec3 color = m.emission + point.diffuse * m.selfIllumination + m.ambient;
    if (!m.lit) return color;
    color = color + point.diffuse * frame.ambient;
    for (const PreparedLight& light : frame.lights) {
        Vec3 toLight;
        double strength = 1;
        if (light.kind == LightKind::kDirectional) {
            toLight = -light.direction;
        } else {
            Vec3 offset = light.position - point.position;
            double distance = Length(offset);
            toLight = Normalize(offset);
            // The floor of 1 keeps a close light from being amplified: linear 0.1 and constant 0
            // at distance 5 would divide by 0.5.
            if (light.attenuated) strength /= std::max(1.0, light.constant + light.linear * distance);
            if (light.cone) {
                double c = Dot(-toLight, light.direction);
                // Cosines shrink as the angle grows, so a value at or below cosOuter lies outside
                // the cone.
                if (c <= light.cosOuter) continue;
                if (c < light.cosInner) {
                    double t = (c - light.cosOuter) / (light.cosInner - light.cosOuter);
                    // A smooth step from 0 at the outer edge to 1 at the inner: t = 0.25 gives
                    // about 0.16, t = 0.5 gives 0.5. With equal cosines this branch cannot be
                    // reached, so the division above never sees a zero width.
                    strength *= t * t * (3 - 2 * t);
                }
            }
        }
        double lambert = Dot(point.normal, toLight);
        // A light behind the surface adds neither diffuse light nor a highlight. A light exactly
        // at the point ends here too, its direction being zero.
        if (lambert <= 0) continue;
        Vec3 lit = point.diffuse * (lambert * m.direct);
        if (m.specular) {
            double highlight = 0;
            if (m.phong) {
                // Phong compares the mirrored light direction with the eye; the Blinn branch
                // compares the normal with the halfway vector.
                Vec3 reflected = point.normal * (2 * lambert) - toLight;
                highlight = Dot(reflected, point.toEye);
            } else {
                highlight = Dot(point.normal, Normalize(toLight + point.toEye));
            }
            // The highlight is not reduced by `direct`. The test also keeps negative bases out of
            // pow, which gives NaN for them with a fractional exponent.
            if (highlight > 0) lit = lit + m.specularColor * (m.shininessStrength * std::pow(highlight, m.exponent));
        }
        Vec3 added = light.color * lit;
        if (strength != 1) added = added * strength;  // times 1 would change nothing
        color = color + added;
    }
    return color;
}

Vec3 ShadePoint(const SurfacePoint& point, const FrameLights& frame, const Model& model,
                const RenderSettings& settings) {
    return ShadePoint(point, PrepareShading(point.material, frame, model, settings), frame);
}

}  // namespace rt
