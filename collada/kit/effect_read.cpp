// Reading effects: images and parameters of the effect and of its first COMMON profile, the
// lighting model, and every element of the model found in the lighting element or in the
// MAX3D, MAYA and FCOLLADA techniques of the technique's extra, in that order.
#include <cstring>
#include <vector>

#include "collada/kit/document.h"
#include "collada/kit/effect.h"
#include "collada/kit/effect_channels.h"
#include "collada/kit/image.h"
#include "collada/kit/xml_read.h"

namespace kit {

namespace {

// Text that is all whitespace returns early, since substr at npos would throw. For " ab " the
// bounds are 1 and 2, so two characters are kept.
std::string Trimmed(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return std::string();
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// The image a surface starts from: init_from text, or the ref of an init_planar or
// init_volume <all>.
std::string SurfaceImage(const xmlNode* surface) {
    if (const xmlNode* from = xml::FirstChild(surface, "init_from")) return Trimmed(xml::Text(from));
    for (const char* init : {"init_planar", "init_volume"})
        if (const xmlNode* all = xml::FirstChild(xml::FirstChild(surface, init), "all")) return xml::Attribute(all, "ref");
    return std::string();
}

// Reads the newparam children into an effect or a profile, whichever `Owner` is. A parameter
// without a sid is skipped, since references are made by sid. Its kind comes from the first match
// among surface, sampler2D and the float types, tried in that order.
template <typename Owner>
void ReadParameters(FCDocument& document, const xmlNode* parent, Owner& owner) {
    for (const xmlNode* element : xml::Children(parent, "newparam")) {
        std::string sid = xml::Attribute(element, "sid");
        if (sid.empty()) continue;
        if (const xmlNode* surface = xml::FirstChild(element, "surface")) {
            owner.AddParameter(sid, FCDEffectParameter::Kind::kSurface).reference = SurfaceImage(surface);
            continue;
        }
        if (const xmlNode* sampler = xml::FirstChild(element, "sampler2D")) {
            owner.AddParameter(sid, FCDEffectParameter::Kind::kSampler).reference =
                Trimmed(xml::Text(xml::FirstChild(sampler, "source")));
            continue;
        }
        bool read = false;
        for (const char* name : {"float", "float2", "float3", "float4"})
            if (const xmlNode* value = xml::FirstChild(element, name)) {
                owner.AddParameter(sid, FCDEffectParameter::Kind::kValue).values = xml::ReadFloats(document, value);
                read = true;
                break;
            }
        if (!read) owner.AddParameter(sid, FCDEffectParameter::Kind::kOther);
    }
}

// The numbers an element gives: its <color> or <float>, the value parameter its <param ref>
// names, or its own text. Empty when it gives none.
std::vector<float> ElementValues(FCDocument& document, const FCDEffectStandard& profile, const xmlNode* element) {
    for (const char* name : {"color", "float"})
        if (const xmlNode* value = xml::FirstChild(element, name)) return xml::ReadFloats(document, value);
    if (const xmlNode* param = xml::FirstChild(element, "param")) {
        const FCDEffectParameter* parameter = profile.FindParameter(xml::Attribute(param, "ref"));
        if (parameter != nullptr && parameter->kind == FCDEffectParameter::Kind::kValue) return parameter->values;
        document.Report(ErrorLevel::kWarning, param, "the parameter \"" + xml::Attribute(param, "ref") + "\" gives no value");
        return {};
    }
    // The element's own text counts only when it has no child elements, as in a shininess holding
    // just "20". An element with only a texture thus gives no numbers, and ReadChannel goes on to
    // the next place for a value.
    if (xml::FirstChild(element) == nullptr) return xml::ReadFloats(document, element);
    return {};
}

bool IsNamed(const xmlNode* element, const EffectChannelElement& channel) {
    return xml::IsElement(element, channel.name) || (channel.alias != nullptr && xml::IsElement(element, channel.alias));
}

void ReadTextures(FCDocument& document, FCDEffectStandard& profile, const xmlNode* element, TextureChannel channel) {
    for (const xmlNode* source : xml::Children(element, "texture")) {
        FCDTexture* texture = profile.AddTexture(channel);
        texture->SetSamplerSid(xml::Attribute(source, "texture"));
        texture->SetSetParameterSemantic(xml::Attribute(source, "texcoord"));
        ReadExtras(document, source, *texture->GetExtra());
    }
}

// Values and textures follow different rules: the first usable value in the order of `places`
// wins, while textures are collected from all matching elements. That rejoins what WriteChannel
// splits, such as a diffuse texture in the lighting element and its colour in the extra.
void ReadChannel(FCDocument& document, FCDEffectStandard& profile, const std::vector<const xmlNode*>& places,
                 const EffectChannelElement& channel) {
    bool valueFound = false;
    bool textured = false;
    const xmlNode* firstElement = nullptr;
    for (const xmlNode* place : places)
        for (const xmlNode* element : xml::Children(place)) {
            if (!IsNamed(element, channel)) continue;
            if (firstElement == nullptr) firstElement = element;
            if (channel.textures != TextureChannel::kCount) {
                // The channel may hold textures already, from an earlier element or from another
                // table entry: emission and emission_level share kGlow. Comparing the counts tells
                // whether this element added any.
                size_t before = profile.GetTextureCount(channel.textures);
                ReadTextures(document, profile, element, channel.textures);
                textured = textured || profile.GetTextureCount(channel.textures) != before;
            }
            // Placed after the textures, so that a later element can still add textures once the
            // value is settled.
            if (valueFound) continue;
            std::vector<float> values = ElementValues(document, profile, element);
            // Three numbers get a fourth of 1: "0.2 0.4 0.6" becomes (0.2, 0.4, 0.6, 1). With
            // fewer than three, valueFound stays false and a later element may supply the colour.
            if (channel.colour != nullptr && values.size() >= 3) {
                profile.*channel.colour = Vector4{values[0], values[1], values[2], values.size() >= 4 ? values[3] : 1.0f};
                valueFound = true;
            } else if (channel.value != nullptr && !values.empty()) {
                profile.*channel.value = values[0];
                valueFound = true;
            }
        }
    // A colour given only as a texture does not darken it.
    if (channel.colour != nullptr && !valueFound && textured) profile.*channel.colour = Vector4{1.0f, 1.0f, 1.0f, 1.0f};
    // Comparing member pointers picks out the transparent element. Its presence alone sets
    // hasTranslucency, with or without a value, and the opaque mode comes from the first such
    // element. Only the exact text RGB_ZERO selects kRgbZero.
    if (channel.colour == &FCDEffectStandard::translucencyColor) {
        profile.hasTranslucency = firstElement != nullptr;
        std::string mode = xml::Attribute(firstElement, "opaque");
        profile.transparencyMode = mode == "RGB_ZERO" ? FCDEffectStandard::TransparencyMode::kRgbZero
                                                      : FCDEffectStandard::TransparencyMode::kAOne;
        if (!mode.empty() && mode != "RGB_ZERO" && mode != "A_ONE")
            document.Report(ErrorLevel::kWarning, firstElement, "the opaque mode \"" + mode + "\" is read as A_ONE");
    }
    // Remembered so that the writer puts out an emission_level value only when one was read.
    if (channel.value == &FCDEffectStandard::emissionFactor) profile.hasEmissionFactor = valueFound;
}

// Parameters have to be in the profile before the channels are read, because ElementValues looks
// up param references there. Only the first technique is used.
void ReadProfile(FCDocument& document, FCDEffectStandard& profile, const xmlNode* element) {
    const xmlNode* technique = xml::FirstChild(element, "technique");
    // The technique's own parameters first: they hide the profile's of the same sid.
    ReadImages(document, element);
    ReadImages(document, technique);
    ReadParameters(document, technique, profile);
    ReadParameters(document, element, profile);
    const xmlNode* lighting = nullptr;
    profile.lightingType = FCDEffectStandard::LightingType::kUnknown;
    // Table order decides, not document order: a technique holding both phong and constant is read
    // as constant. With none of the four the type stays kUnknown, but elements in the extra are
    // still read.
    for (const LightingModelName& model : kLightingModels)
        if ((lighting = xml::FirstChild(technique, model.element)) != nullptr) {
            profile.lightingType = model.type;
            break;
        }
    std::vector<const xmlNode*> places;
    // First in the list, so a value in the lighting element beats one in the extra.
    if (lighting != nullptr) places.push_back(lighting);
    for (const xmlNode* extra : xml::Children(technique, "extra"))
        for (const xmlNode* extraTechnique : xml::Children(extra, "technique")) {
            std::string name = xml::Attribute(extraTechnique, "profile");
            for (const char* profileName : kEffectExtraProfiles)
                if (name == profileName) places.push_back(extraTechnique);
        }
    for (const EffectChannelElement& channel : kEffectChannelElements) ReadChannel(document, profile, places, channel);
}

// An effect without a COMMON profile is kept with no profile, and the writer then puts out an
// empty one. Parameters declared directly on the effect go to the effect itself, not to the
// profile.
void ReadEffect(FCDocument& document, const xmlNode* element) {
    FCDEffect* effect = document.GetEffectLibrary().AddEntity();
    effect->SetReadDaeId(xml::Attribute(element, "id"));
    effect->SetName(xml::ToUtf16(xml::Attribute(element, "name")));
    ReadImages(document, element);
    ReadParameters(document, element, *effect);
    if (const xmlNode* common = xml::FirstChild(element, "profile_COMMON"))
        ReadProfile(document, *effect->AddProfile(ProfileType::kCommon), common);
    ReadExtras(document, element, *effect->GetExtra());
}

}  // namespace

void ReadEffectLibrary(FCDocument& document, const xmlNode* library) {
    for (const xmlNode* element : xml::Children(library, "effect")) ReadEffect(document, element);
}

}  // namespace kit
