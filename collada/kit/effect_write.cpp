// Writing effects: one COMMON profile each, its surfaces and samplers, then the lighting model
// with the elements the schema lets it hold, in the schema's order. What the model cannot hold
// (specular on lambert, bump, shininess textures, the levels, the colour under a texture) goes
// to an FCOLLADA technique of the technique's extra, where the reader finds it again.
#include "collada/kit/document.h"
#include "collada/kit/effect.h"
#include "collada/kit/effect_channels.h"
#include "collada/kit/material_xml.h"
#include "collada/kit/xml_write.h"

namespace kit {

namespace {

// Must stay one of kEffectExtraProfiles, or the reader would pass over what is written under it.
const char kExtraProfile[] = "FCOLLADA";
const char kDefaultTexcoord[] = "UVSET0";

// kUnknown, the reader's result when it finds no lighting element, matches no entry and is written
// as lambert.
unsigned ModelOf(FCDEffectStandard::LightingType type) {
    for (const LightingModelName& model : kLightingModels)
        if (model.type == type) return model.model;
    return kLambertModel;
}

// `model` must be a single bit, as ModelOf returns; a combined mask would equal no entry.
const char* ModelElement(unsigned model) {
    for (const LightingModelName& entry : kLightingModels)
        if (entry.model == model) return entry.element;
    return "lambert";
}

// The element that carries a channel's textures: the first of the table naming the channel.
bool CarriesTextures(const EffectChannelElement& channel) {
    // emission and emission_level share kGlow; without this test glow textures would be written
    // under both and read back twice. The address comparison works only if `channel` refers to the
    // table entry itself, not to a copy.
    if (channel.textures == TextureChannel::kCount) return false;
    for (const EffectChannelElement& other : kEffectChannelElements)
        if (other.textures == channel.textures) return &other == &channel;
    return false;
}

void WriteTexture(const FCDTexture& texture, xmlNode* parent) {
    xmlNode* element = xml::AddChild(parent, "texture");
    xml::SetAttribute(element, "texture", texture.GetSamplerSid());
    const std::string& texcoord = texture.GetSetParameterSemantic();
    xml::SetAttribute(element, "texcoord", texcoord.empty() ? kDefaultTexcoord : texcoord);
    WriteExtra(*texture.GetExtra(), element);
}

void WriteValue(const FCDEffectStandard& profile, const EffectChannelElement& channel, xmlNode* element) {
    if (channel.colour != nullptr) {
        const Vector4& c = profile.*channel.colour;
        const float values[4] = {c.x, c.y, c.z, c.w};
        xml::AddChild(element, "color", xml::FormatFloats(values, 4));
    } else if (channel.value != nullptr) {
        xml::AddChild(element, "float", xml::FormatFloat(profile.*channel.value));
    }
}

void SetOpaqueMode(const FCDEffectStandard& profile, const EffectChannelElement& channel, xmlNode* element) {
    if (channel.colour != &FCDEffectStandard::translucencyColor) return;
    bool aOne = profile.transparencyMode == FCDEffectStandard::TransparencyMode::kAOne;
    xml::SetAttribute(element, "opaque", aOne ? "A_ONE" : "RGB_ZERO");
}

// Whether the extra needs the value of an element the model has no place for: always, but
// for the emission level, which is written only when one was given.
bool ExtraTakesValue(const FCDEffectStandard& profile, const EffectChannelElement& channel) {
    if (channel.value == &FCDEffectStandard::emissionFactor) return profile.hasEmissionFactor;
    return channel.colour != nullptr || channel.value != nullptr;
}

// Splits one channel between the lighting element and the extra. For phong with two diffuse
// textures, the first goes into the model's diffuse, and the extra's diffuse takes the colour and
// the second texture. On lambert, specular has no place in the model, so its value and textures
// all go to the extra.
void WriteChannel(const FCDEffectStandard& profile, const EffectChannelElement& channel, unsigned model,
                  xmlNode* lighting, xmlNode*& extraTechnique, xmlNode* technique) {
    bool inModel = (channel.models & model) != 0;
    size_t textureCount = CarriesTextures(channel) ? profile.GetTextureCount(channel.textures) : 0;
    size_t firstInExtra = 0;
    bool colourToExtra = false;
    if (inModel) {
        // The reader takes the mere presence of transparent as translucency, so the element has to
        // be left out altogether.
        if (channel.colour == &FCDEffectStandard::translucencyColor && !profile.hasTranslucency) return;
        xmlNode* element = xml::AddChild(lighting, channel.name);
        SetOpaqueMode(profile, channel, element);
        // The element holds either a texture or a value, so one texture fits here and displaces
        // the colour. shininess takes the else branch even when textured: its value stays, and
        // firstInExtra remains 0, which sends all its textures to the extra.
        if (textureCount != 0 && channel.texturesInElement) {
            WriteTexture(*profile.GetTexture(channel.textures, 0), element);
            firstInExtra = 1;
            colourToExtra = channel.colour != nullptr;
        } else {
            WriteValue(profile, channel, element);
        }
    }
    bool valueToExtra = inModel ? colourToExtra : ExtraTakesValue(profile, channel);
    // Nothing is left over, as with an untextured colour the model can hold (0 >= 0).
    if (!valueToExtra && firstInExtra >= textureCount) return;
    // Created on first need and shared with later channels through the reference, so a profile
    // gets one such extra or none.
    if (extraTechnique == nullptr) {
        extraTechnique = xml::AddChild(xml::AddChild(technique, "extra"), "technique");
        xml::SetAttribute(extraTechnique, "profile", kExtraProfile);
    }
    xmlNode* element = xml::AddChild(extraTechnique, channel.name);
    if (valueToExtra) WriteValue(profile, channel, element);
    for (size_t i = firstInExtra; i < textureCount; ++i) WriteTexture(*profile.GetTexture(channel.textures, i), element);
}

// Only surfaces and samplers are written. Numbers a channel took from a value parameter were
// copied into the profile by the reader, and WriteValue puts them out in place.
void WriteParameters(const FCDEffectStandard& profile, xmlNode* element) {
    for (const FCDEffectParameter& parameter : profile.GetParameters()) {
        if (parameter.kind == FCDEffectParameter::Kind::kSurface) {
            xmlNode* surface = xml::AddChild(xml::AddChild(element, "newparam"), "surface");
            // The chained AddChild calls return the surface, so the newparam that takes the sid is
            // its parent.
            xml::SetAttribute(surface->parent, "sid", parameter.sid);
            xml::SetAttribute(surface, "type", "2D");
            xml::AddChild(surface, "init_from", parameter.reference);
        } else if (parameter.kind == FCDEffectParameter::Kind::kSampler) {
            xmlNode* sampler = xml::AddChild(xml::AddChild(element, "newparam"), "sampler2D");
            xml::SetAttribute(sampler->parent, "sid", parameter.sid);
            xml::AddChild(sampler, "source", parameter.reference);
        }
    }
}

// The lighting element is added before the channels are written, so the extra that WriteChannel
// may create comes after it, as the schema orders them.
void WriteProfile(const FCDEffectStandard& profile, xmlNode* effect) {
    xmlNode* common = xml::AddChild(effect, "profile_COMMON");
    WriteParameters(profile, common);
    xmlNode* technique = xml::AddChild(common, "technique");
    xml::SetAttribute(technique, "sid", "common");
    unsigned model = ModelOf(profile.lightingType);
    xmlNode* lighting = xml::AddChild(technique, ModelElement(model));
    xmlNode* extraTechnique = nullptr;
    for (const EffectChannelElement& channel : kEffectChannelElements)
        WriteChannel(profile, channel, model, lighting, extraTechnique, technique);
}

}  // namespace

void WriteEffectLibrary(const FCDocument& document, xmlNode* collada) {
    WriteEntityLibrary(document.GetEffectLibrary(), collada, "library_effects", "effect",
                       [](const FCDEffect& effect, xmlNode* element) {
                           if (const FCDEffectStandard* profile = effect.FindProfile(ProfileType::kCommon)) {
                               WriteProfile(*profile, element);
                           } else {
                               // The schema wants a profile; an empty opaque one reads back as the defaults.
                               FCDEffectStandard empty(nullptr);
                               // Keeps the transparent element out, whatever default the
                               // constructor sets.
                               empty.hasTranslucency = false;
                               WriteProfile(empty, element);
                           }
                           // The schema puts an effect's extra after its profiles.
                           WriteExtra(*effect.GetExtra(), element);
                       });
}

}  // namespace kit
