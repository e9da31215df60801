// Effects, their COMMON profile and its textures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "collada/kit/entity.h"
#include "collada/kit/extra.h"
#include "collada/kit/matrix.h"

namespace kit {

class FCDEffect;
class FCDEffectStandard;
class FCDImage;

// A <newparam> of an effect or profile: a surface (naming an image), a sampler (naming a
// surface) or a value.
struct FCDEffectParameter {
    enum class Kind { kSurface, kSampler, kValue, kOther };
    std::string sid;
    Kind kind = Kind::kOther;
    std::string reference;     // surface: the image id; sampler: the surface sid
    std::vector<float> values;  // float, float2, float3, float4
};

class FCDTexture {
public:
    explicit FCDTexture(FCDEffectStandard* parent);
    FCDEffectStandard* GetParent() const { return parent_; }

    // The image through sampler and surface, or null when a link is missing.
    FCDImage* GetImage() const;
    // Creates (or reuses, per profile) the surface and sampler of the image.
    void SetImage(FCDImage* image);
    const std::string& GetSamplerSid() const { return samplerSid_; }
    void SetSamplerSid(const std::string& sid) { samplerSid_ = sid; }
    // The texcoord attribute ("UVSET0" on export).
    const std::string& GetSetParameterSemantic() const { return texcoord_; }
    void SetSetParameterSemantic(const std::string& texcoord) { texcoord_ = texcoord; }

    FCDExtra* GetExtra() const { return extra_.get(); }

private:
    FCDEffectStandard* parent_;
    FCDImage* image_ = nullptr;
    std::string samplerSid_;
    std::string texcoord_;
    std::unique_ptr<FCDExtra> extra_;
};

class FCDEffectStandard {
public:
    enum class LightingType { kConstant, kLambert, kPhong, kBlinn, kUnknown };
    enum class TransparencyMode { kAOne, kRgbZero };

    explicit FCDEffectStandard(FCDEffect* parent) : parent_(parent) {}
    FCDEffect* GetParent() const { return parent_; }
    ProfileType GetType() const { return ProfileType::kCommon; }

    LightingType lightingType = LightingType::kPhong;
    Vector4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 ambientColor{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 diffuseColor{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 specularColor{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;
    Vector4 reflectivityColor{1.0f, 1.0f, 1.0f, 1.0f};
    float reflectivityFactor = 0.0f;
    Vector4 translucencyColor{1.0f, 1.0f, 1.0f, 1.0f};
    float translucencyFactor = 1.0f;
    // False when the document gives no <transparent>: then the profile is opaque.
    bool hasTranslucency = true;
    TransparencyMode transparencyMode = TransparencyMode::kRgbZero;
    float specularFactor = 1.0f;
    float emissionFactor = 1.0f;
    bool hasEmissionFactor = false;

    // Opacity from the transparent colour, its mode and the transparency.
    float GetOpacity() const;
    // Reflectivity: the mean of the reflective colour times the reflectivity value.
    float GetReflectivity() const;
    // The emission level, or the mean of the emission colour when none is given.
    float GetEmissionFactor() const;

    size_t GetTextureCount(TextureChannel channel) const;
    FCDTexture* GetTexture(TextureChannel channel, size_t index) const;
    FCDTexture* AddTexture(TextureChannel channel);

    // Parameters of the profile, then of its effect, by sid; null when none.
    const FCDEffectParameter* FindParameter(const std::string& sid) const;
    const std::vector<FCDEffectParameter>& GetParameters() const { return parameters_; }
    FCDEffectParameter& AddParameter(const std::string& sid, FCDEffectParameter::Kind kind);

private:
    FCDEffect* parent_;
    std::vector<std::unique_ptr<FCDTexture>> textures_[static_cast<int>(TextureChannel::kCount)];
    std::vector<FCDEffectParameter> parameters_;
};

class FCDEffect : public FCDEntity {
public:
    explicit FCDEffect(FCDocument* document);
    ~FCDEffect() override;

    // The first COMMON profile, or null.
    FCDEffectStandard* FindProfile(ProfileType type) const;
    FCDEffectStandard* AddProfile(ProfileType type);

    // Parameters of the effect itself, outside any profile.
    const FCDEffectParameter* FindParameter(const std::string& sid) const;
    FCDEffectParameter& AddParameter(const std::string& sid, FCDEffectParameter::Kind kind);

private:
    std::vector<std::unique_ptr<FCDEffectStandard>> profiles_;
    std::vector<FCDEffectParameter> parameters_;
};

}  // namespace kit
