/*
 * Brings one document light into the scene, placed by its node's world matrix. An ambient light
 * only sets the scene's ambient colour; other lights get a record of their own, filled with name,
 * colour and position first and then with what their type needs.
 */
#include "collada/converter_helpers.h"
#include "collada/kit/kit_types.h"
#include "collada/kit/light.h"
#include "collada/record_names.h"
#include "scene/scene_operations.h"

void LightImporter::ImportLight(kit::FCDLight* light, const std::string& name, const kit::Matrix44& world) {
    SceneRecord* scene = converter->scene;
    // Returns before a record is made, so ambient lights never appear in the light list. The
    // values are assigned, not summed: with several ambient lights the last one imported wins.
    if (light->lightType == kit::LightType::kAmbient) {
        scene->ambientRed = static_cast<double>(light->color.x * light->intensity);
        scene->ambientGreen = static_cast<double>(light->color.y * light->intensity);
        scene->ambientBlue = static_cast<double>(light->color.z * light->intensity);
        return;
    }
    LightRecord* record = NewLightRecord(scene, &converter->tails.lights);
    CopyRecordName(record->name, name);
    record->colorRed = light->color.x;
    record->colorGreen = light->color.y;
    record->colorBlue = light->color.z;
    record->multiplier = light->intensity;
    kit::Vector3 position = kit::Translation(world);
    record->positionX = position.x;
    record->positionY = position.y;
    record->positionZ = position.z;
    bool aimed = light->lightType == kit::LightType::kSpot || light->lightType == kit::LightType::kDirectional;
    if (aimed) {
        // The light looks down its local -Z axis, so the target is a point 100 units along it. A
        // world matrix that only moves by (5, 0, 0) gives position (5, 0, 0) and target (5, 0,
        // -100).
        kit::Vector3 target = kit::TransformPoint(world, {0.0f, 0.0f, -100.0f});
        record->targetX = target.x;
        record->targetY = target.y;
        record->targetZ = target.z;
    }
    switch (light->lightType) {
        case kit::LightType::kDirectional: record->type = kLightDirectional; break;
        case kit::LightType::kPoint: record->type = kLightPoint; break;
        case kit::LightType::kSpot: {
            record->type = kLightSpot;
            record->hotspot = light->outerCone;
            record->falloff = light->falloffAngle;
            float linear = light->linearAttenuation;
            // A linear term of about zero means no attenuation. The test also guards the divisions
            // by it below.
            record->attenuationOn = kit::IsEquivalent(linear, 0.0f) ? 0 : 1;
            if (record->attenuationOn) {
                double c = light->constantAttenuation, l = linear;
                // Inverts the spot exporter's line by finding where it reaches 1 and 10. Constant
                // 0.5 and linear 0.05 give 0.5 / 0.05 = 10 and 9.5 / 0.05 = 190.
                record->innerRange = (1.0 - c) / l;
                record->outerRange = (10.0 - c) / l;
            }
            break;
        }
        // Not reached, since the ambient branch above has already returned.
        case kit::LightType::kAmbient: break;
    }
}
