// The elements of a COMMON profile's lighting models, in the schema's order, shared by the
// effect reader and writer: what each holds and which lighting models have it.
#pragma once

#include "collada/kit/effect.h"

namespace kit {

enum : unsigned { kConstantModel = 1, kLambertModel = 2, kPhongModel = 4, kBlinnModel = 8 };
constexpr unsigned kEveryModel = kConstantModel | kLambertModel | kPhongModel | kBlinnModel;

struct EffectChannelElement {
    const char* name;
    const char* alias;                       // another spelling read, or null
    Vector4 FCDEffectStandard::*colour;      // null unless the element holds a colour
    float FCDEffectStandard::*value;         // null unless the element holds a float
    TextureChannel textures;                 // kCount: no textures
    bool texturesInElement;                  // the schema lets the element hold a texture
    unsigned models;                         // 0: only in the technique's extra
};

constexpr EffectChannelElement kEffectChannelElements[] = {
    {"emission", nullptr, &FCDEffectStandard::emissionColor, nullptr, TextureChannel::kGlow, true, kEveryModel},
    {"ambient", nullptr, &FCDEffectStandard::ambientColor, nullptr, TextureChannel::kAmbient, true,
     kLambertModel | kPhongModel | kBlinnModel},
    {"diffuse", nullptr, &FCDEffectStandard::diffuseColor, nullptr, TextureChannel::kDiffuse, true,
     kLambertModel | kPhongModel | kBlinnModel},
    {"specular", nullptr, &FCDEffectStandard::specularColor, nullptr, TextureChannel::kSpecular, true,
     kPhongModel | kBlinnModel},
    {"shininess", nullptr, nullptr, &FCDEffectStandard::shininess, TextureChannel::kShininess, false,
     kPhongModel | kBlinnModel},
    {"reflective", nullptr, &FCDEffectStandard::reflectivityColor, nullptr, TextureChannel::kReflection, true, kEveryModel},
    {"reflectivity", nullptr, nullptr, &FCDEffectStandard::reflectivityFactor, TextureChannel::kCount, false, kEveryModel},
    {"transparent", nullptr, &FCDEffectStandard::translucencyColor, nullptr, TextureChannel::kTransparent, true, kEveryModel},
    {"transparency", nullptr, nullptr, &FCDEffectStandard::translucencyFactor, TextureChannel::kCount, false, kEveryModel},
    {"bump", nullptr, nullptr, nullptr, TextureChannel::kBump, false, 0},
    {"spec_level", "SPEC_LEVEL", nullptr, &FCDEffectStandard::specularFactor, TextureChannel::kSpecularLevel, false, 0},
    {"emission_level", "EMISSION_LEVEL", nullptr, &FCDEffectStandard::emissionFactor, TextureChannel::kGlow, false, 0},
};

// Techniques of a profile's extra whose elements count as the profile's own.
constexpr const char* kEffectExtraProfiles[] = {"MAX3D", "MAYA", "FCOLLADA"};

struct LightingModelName {
    const char* element;
    FCDEffectStandard::LightingType type;
    unsigned model;
};
constexpr LightingModelName kLightingModels[] = {
    {"constant", FCDEffectStandard::LightingType::kConstant, kConstantModel},
    {"lambert", FCDEffectStandard::LightingType::kLambert, kLambertModel},
    {"phong", FCDEffectStandard::LightingType::kPhong, kPhongModel},
    {"blinn", FCDEffectStandard::LightingType::kBlinn, kBlinnModel},
};

}  // namespace kit
