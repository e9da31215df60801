/*
 * Converts lights between XML and FCDLight. ReadLight picks the kind from a child of
 * technique_common, takes color, attenuation and falloff from that child, and gets intensity and
 * outer cone from the extras. WriteLight emits the elements that suit the light's kind and puts
 * the remaining values in a freshly built extra. Both directions take their element names from
 * kLightKinds.
 */
#include "collada/kit/light.h"

#include "collada/kit/document.h"
#include "collada/kit/xml_read.h"
#include "collada/kit/xml_write.h"

namespace kit {

namespace {

// Names the technique on writing only; ReadExtraValue accepts a value from any technique, whatever
// its profile.
const char kExtraProfile[] = "FCOLLADA";

struct LightKind {
    const char* element;
    LightType type;
};
constexpr LightKind kLightKinds[] = {
    {"ambient", LightType::kAmbient},
    {"directional", LightType::kDirectional},
    {"point", LightType::kPoint},
    {"spot", LightType::kSpot},
};

// A value outside the table yields "point", which is also the default kind of a new light.
const char* ElementOf(LightType type) {
    for (const LightKind& kind : kLightKinds)
        if (kind.type == type) return kind.element;
    return "point";
}

// The first technique of the light's extras holding `name`, as a number.
bool ReadExtraValue(FCDocument& document, const xmlNode* light, const char* name, float& value) {
    // Extras are searched one after the other and the first hit ends the search. Without a hit,
    // `value` keeps what the caller put in it.
    for (const xmlNode* extra : xml::Children(light, "extra"))
        for (const xmlNode* technique : xml::Children(extra, "technique"))
            if (const xmlNode* found = xml::FirstChild(technique, name)) {
                value = xml::ReadFloat(document, found, value);
                return true;
            }
    return false;
}

void ReadLight(FCDocument& document, const xmlNode* element) {
    FCDLight* light = document.GetLightLibrary().AddEntity();
    light->SetReadDaeId(xml::Attribute(element, "id"));
    light->SetName(xml::ToUtf16(xml::Attribute(element, "name")));
    const xmlNode* common = xml::FirstChild(element, "technique_common");
    const xmlNode* kind = nullptr;
    // The table's order decides, not the document's: with both a spot and a point child, the light
    // is read as a point. `kind` is null after the loop only if no candidate matched.
    for (const LightKind& candidate : kLightKinds)
        if ((kind = xml::FirstChild(common, candidate.element)) != nullptr) {
            light->lightType = candidate.type;
            break;
        }
    if (kind == nullptr) {
        document.Report(ErrorLevel::kWarning, element, "a light of no known type is read as a point light");
    } else {
        if (const xmlNode* color = xml::FirstChild(kind, "color")) {
            std::vector<float> values = xml::ReadFloats(document, color);
            // Fewer than three numbers leave the default white; numbers after the third are
            // ignored.
            if (values.size() >= 3) light->color = {values[0], values[1], values[2]};
        }
        // These are read for whichever kind was found, even one for which WriteLight leaves them
        // out. The current value goes in as the fallback.
        light->constantAttenuation = xml::ReadFloat(document, xml::FirstChild(kind, "constant_attenuation"), light->constantAttenuation);
        light->linearAttenuation = xml::ReadFloat(document, xml::FirstChild(kind, "linear_attenuation"), light->linearAttenuation);
        light->quadraticAttenuation = xml::ReadFloat(document, xml::FirstChild(kind, "quadratic_attenuation"), light->quadraticAttenuation);
        light->falloffAngle = xml::ReadFloat(document, xml::FirstChild(kind, "falloff_angle"), light->falloffAngle);
        light->falloffExponent = xml::ReadFloat(document, xml::FirstChild(kind, "falloff_exponent"), light->falloffExponent);
    }
    // Outside the branch above, so a light of unknown type still gets its extra values.
    ReadExtraValue(document, element, "intensity", light->intensity);
    ReadExtraValue(document, element, "outer_cone", light->outerCone);
    ReadExtras(document, element, *light->GetExtra());
}

void WriteLight(const FCDLight& light, xmlNode* library) {
    xmlNode* element = xml::AddChild(library, "light");
    xml::SetAttribute(element, "id", light.GetDaeId());
    xml::SetName(element, light.GetName());
    xmlNode* kind = xml::AddChild(xml::AddChild(element, "technique_common"), ElementOf(light.lightType));
    const float color[3] = {light.color.x, light.color.y, light.color.z};
    xml::AddChild(kind, "color", xml::FormatFloats(color, 3));
    // The schema gives ambient and directional lights a color only, so the attenuation they hold
    // in memory is not written.
    if (light.lightType == LightType::kPoint || light.lightType == LightType::kSpot) {
        xml::AddChild(kind, "constant_attenuation", xml::FormatFloat(light.constantAttenuation));
        xml::AddChild(kind, "linear_attenuation", xml::FormatFloat(light.linearAttenuation));
        xml::AddChild(kind, "quadratic_attenuation", xml::FormatFloat(light.quadraticAttenuation));
    }
    if (light.lightType == LightType::kSpot) {
        xml::AddChild(kind, "falloff_angle", xml::FormatFloat(light.falloffAngle));
        xml::AddChild(kind, "falloff_exponent", xml::FormatFloat(light.falloffExponent));
    }
    // Intensity and outer cone live in the extra; other extra data of a light is not written.
    FCDExtra extra;
    FCDETechnique* technique = extra.GetDefaultType()->AddTechnique(kExtraProfile);
    technique->AddParameter("intensity", light.intensity);
    if (light.lightType == LightType::kSpot) technique->AddParameter("outer_cone", light.outerCone);
    WriteExtra(extra, element);
}

}  // namespace

void ReadLightLibrary(FCDocument& document, const xmlNode* library) {
    for (const xmlNode* element : xml::Children(library, "light")) ReadLight(document, element);
}

// Without lights nothing is added, as the schema wants at least one light in the library element.
void WriteLightLibrary(const FCDocument& document, xmlNode* collada) {
    const auto& lights = document.GetLightLibrary();
    if (lights.IsEmpty()) return;
    xmlNode* library = xml::AddChild(collada, "library_lights");
    for (size_t i = 0; i < lights.GetEntityCount(); ++i) WriteLight(*lights.GetEntity(i), library);
}

}  // namespace kit
