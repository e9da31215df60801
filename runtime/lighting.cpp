#include "runtime/lighting.h"

#include <algorithm>

#include "scene/scene_records.h"

namespace rt {
namespace {

const double kPi = 3.14159265358979323846;

// Key, fill and back light of the white rig, as travel directions in rig space.
struct RigLight {
    Vec3 direction;
    double intensity;
};
const RigLight kWhiteRig[] = {
    {{-0.5, -0.6, -1.0}, 0.8},
    {{1.0, -0.2, -0.6}, 0.4},
    {{0.0, -0.5, 1.0}, 0.3},
};

void AddWhiteRig(const RenderSettings& settings, std::vector<PreparedLight>& lights) {
    for (const RigLight& rig : kWhiteRig) {
        PreparedLight light;
        light.direction = Normalize(TransformDirection(Normalize(rig.direction), settings.lightMatrix));
        if (Length(light.direction) == 0) continue;
        double intensity = rig.intensity * (std::isfinite(settings.rigIntensity) ? settings.rigIntensity : 1.0);
        light.color = {intensity, intensity, intensity};
        lights.push_back(light);
    }
}

PreparedLight FromFile(const Light& file, const Mat4& modelMatrix) {
    PreparedLight light;
    light.kind = file.kind;
    light.position = TransformPoint(file.position, modelMatrix);
    Vec3 target = TransformPoint(file.target, modelMatrix);
    light.direction = Normalize(target - light.position);
    light.color = file.color;
    if (file.kind == LightKind::kSpot) {
        double inner = std::min(file.hotspot, file.falloff), outer = std::max(file.hotspot, file.falloff);
        // A spot without any cone angle lights like a point light.
        light.cone = outer > 0 && Length(light.direction) > 0;
        light.cosInner = std::cos(std::clamp(inner, 0.0, 360.0) * kPi / 360);
        light.cosOuter = std::cos(std::clamp(outer, 0.0, 360.0) * kPi / 360);
    }
    if (file.attenuated && file.kind != LightKind::kDirectional) {
        light.attenuated = true;
        light.linear = 9.0 / (file.outerRange - file.innerRange);
        light.constant = 1.0 - light.linear * file.innerRange;
    }
    return light;
}

double SpecularExponent(double shininess) {
    // Values up to 1 are fractions of the full exponent; larger ones are exponents already.
    double exponent = shininess <= 1 ? shininess * 128 : shininess;
    return std::clamp(exponent, 1.0, 4096.0);
}

}  // namespace

std::vector<PreparedLight> PrepareLights(const Model& model, const RenderSettings& settings) {
    std::vector<PreparedLight> lights;
    if (settings.lightMode == kNoLights) return lights;
    if (settings.lightMode == kLightsFromFile) {
        for (const Light& light : model.lights) {
            PreparedLight prepared = FromFile(light, settings.modelMatrix);
            if (prepared.kind == LightKind::kDirectional && Length(prepared.direction) == 0) continue;
            lights.push_back(prepared);
        }
        if (!lights.empty()) return lights;
    }
    AddWhiteRig(settings, lights);
    return lights;
}

Vec3 ShadePoint(const SurfacePoint& point, const std::vector<PreparedLight>& lights, const Model& model,
                const RenderSettings& settings) {
    static const Material kDefault;
    const Material& m = point.material != nullptr ? *point.material : kDefault;
    if (m.shading == kShadingConstant) return point.diffuse + m.emission;
    Vec3 color = m.emission + point.diffuse * (m.selfIllumination / 100.0) + model.ambient * m.ambient;
    if (settings.lightMode == kNoLights) return color;
    color = color + point.diffuse * settings.ambientFraction;
    double exponent = SpecularExponent(m.shininess);
    bool specular = m.shading == kShadingPhong || m.shading == kShadingBlinn;
    for (const PreparedLight& light : lights) {
        Vec3 toLight;
        double strength = 1;
        if (light.kind == LightKind::kDirectional) {
            toLight = -light.direction;
        } else {
            Vec3 offset = light.position - point.position;
            double distance = Length(offset);
            toLight = Normalize(offset);
            if (light.attenuated) strength /= std::max(1.0, light.constant + light.linear * distance);
            if (light.cone) {
                double c = Dot(-toLight, light.direction);
                if (c <= light.cosOuter) continue;
                if (c < light.cosInner) {
                    double t = (c - light.cosOuter) / (light.cosInner - light.cosOuter);
                    strength *= t * t * (3 - 2 * t);
                }
            }
        }
        double lambert = Dot(point.normal, toLight);
        if (lambert <= 0) continue;
        Vec3 lit = point.diffuse * lambert;
        if (specular) {
            double highlight = 0;
            if (m.shading == kShadingPhong) {
                Vec3 reflected = point.normal * (2 * lambert) - toLight;
                highlight = Dot(reflected, point.toEye);
            } else {
                highlight = Dot(point.normal, Normalize(toLight + point.toEye));
            }
            if (highlight > 0) lit = lit + m.specular * (m.shininessStrength * std::pow(highlight, exponent));
        }
        color = color + light.color * lit * strength;
    }
    return color;
}

}  // namespace rt
