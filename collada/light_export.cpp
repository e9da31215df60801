/*
 * Turns a scene light record into a light entity in the document's light library. ExportLight
 * chooses by record type; each of the three exporters builds the shared part through NewLight, and
 * the spot one then adds its cone angles and attenuation. Records are only read, and a type
 * outside the three yields null with nothing added to the document.
 */
#include <cmath>

#include "collada/converter_helpers.h"
#include "collada/kit/document.h"
#include "collada/kit/light.h"
#include "collada/record_names.h"

namespace {

// Colour and intensity are stored separately, not multiplied together. The id is the name plus a
// suffix: a record named Key becomes Key-object.
kit::FCDLight* NewLight(ColladaConverter* converter, const LightRecord* record, kit::LightType type) {
    kit::FCDLight* light = converter->document->GetLightLibrary().AddEntity();
    std::string name = RecordName(record->name);
    light->SetName(WidenName(name.c_str()));
    light->SetDaeId(name + "-object");
    light->lightType = type;
    light->color = {static_cast<float>(record->colorRed), static_cast<float>(record->colorGreen),
                    static_cast<float>(record->colorBlue)};
    light->intensity = static_cast<float>(record->multiplier);
    return light;
}

}  // namespace

kit::FCDLight* LightExporter::ExportLight(const LightRecord* record) {
    switch (record->type) {
        case kLightSpot: return ExportSpotLight(record);
        case kLightPoint: return ExportPointLight(record);
        case kLightDirectional: return ExportDirectionalLight(record);
        default: return nullptr;
    }
}

kit::FCDLight* LightExporter::ExportPointLight(const LightRecord* record) {
    return NewLight(converter, record, kit::LightType::kPoint);
}

kit::FCDLight* LightExporter::ExportDirectionalLight(const LightRecord* record) {
    return NewLight(converter, record, kit::LightType::kDirectional);
}

kit::FCDLight* LightExporter::ExportSpotLight(const LightRecord* record) {
    kit::FCDLight* light = NewLight(converter, record, kit::LightType::kSpot);
    // LightImporter pairs falloff with falloffAngle and hotspot with outerCone in the same way, so
    // both sides must change together or the two angles come back exchanged.
    light->falloffAngle = static_cast<float>(record->falloff);
    light->outerCone = static_cast<float>(record->hotspot);
    light->falloffExponent = 1.0f;
    // These three give a factor of 1 at every distance, and they stay in force when attenuation is
    // off or the ranges below give no usable line.
    light->constantAttenuation = 1.0f;
    light->linearAttenuation = 0.0f;
    light->quadraticAttenuation = 0.0f;
    if (record->attenuationOn != 0) {
        double span = record->outerRange - record->innerRange;
        // Solves constant + linear * d for 1 at the inner range and 10 at the outer. Ranges 10 and
        // 190 give span 180, constant 90 / 180 = 0.5 and linear 9 / 180 = 0.05, so d = 10 gives 1
        // and d = 190 gives 10.
        double constant = (record->outerRange - 10.0 * record->innerRange) / span;
        double linear = 9.0 / span;
        if (span != 0.0 && std::isfinite(constant) && std::isfinite(linear)) {
            light->constantAttenuation = static_cast<float>(constant);
            light->linearAttenuation = static_cast<float>(linear);
        } else {
            // No linear model reaches 1 and 10 at one distance.
            converter->document->Report(kit::ErrorLevel::kWarning,
                                        "spot light \"" + RecordName(record->name) + "\" has equal ranges; written unattenuated");
        }
    }
    return light;
}
