// Lights. Intensity and outer cone have no common element: they come from any technique of the
// light's extra and are written in the "FCOLLADA" technique.
#pragma once

#include "collada/kit/entity.h"
#include "collada/kit/matrix.h"

namespace kit {

class FCDLight : public FCDEntity {
public:
    explicit FCDLight(FCDocument* document) : FCDEntity(document, EntityType::kLight) {}

    LightType lightType = LightType::kPoint;
    Vector3 color{1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    float falloffExponent = 0.0f;
    float falloffAngle = 180.0f;  // degrees
    float outerCone = 180.0f;     // degrees
};

}  // namespace kit
