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
    bool hasTranslucency = false;
    TransparencyMode transparencyMode = TransparencyMode::kRgbZero;
    float specularFactor = 1.0f;
    float emissionFactor = 1.0f;
    bool hasEmissionFactor = false;

    // Opacity from the transparent colour, its mode and the transparency.
    float GetOpacity() const;

    size_t GetTextureCount(TextureChannel channel) const;
    FCDTexture* GetTexture(TextureChannel channel, size_t index) const;
    FCDTexture* AddTexture(TextureChannel channel);

private:
    FCDEffect* parent_;
    std::vector<std::unique_ptr<FCDTexture>> textures_[static_cast<int>(TextureChannel::kCount)];
};

class FCDEffect : public FCDEntity {
public:
    explicit FCDEffect(FCDocument* document);
    ~FCDEffect() override;

    // The first COMMON profile, or null.
    FCDEffectStandard* FindProfile(ProfileType type) const;
    FCDEffectStandard* AddProfile(ProfileType type);

private:
    std::vector<std::unique_ptr<FCDEffectStandard>> profiles_;
};

}  // namespace kit
