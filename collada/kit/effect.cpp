/*
 * Links an effect's textures to images and derives single shading levels from colours and factors.
 * A texture names a sampler parameter, which names a surface parameter, which names an image id
 * looked up in the document. Parameters are searched in the profile first and then in its effect.
 * The effect owns its profiles, and each profile owns its textures, so the parent pointers used on
 * the way up stay valid as long as the owners live.
 */
#include "collada/kit/effect.h"

#include "collada/kit/document.h"
#include "collada/kit/image.h"

namespace kit {

FCDTexture::FCDTexture(FCDEffectStandard* parent) : parent_(parent), extra_(std::make_unique<FCDExtra>()) {}

FCDImage* FCDTexture::GetImage() const {
    // An image given through SetImage wins over the chain. Otherwise the chain is walked on each
    // call and nothing is cached: "wood-sampler" leads to "wood-surface", then to the image
    // "wood".
    if (image_ != nullptr) return image_;
    const FCDEffectParameter* sampler = parent_->FindParameter(samplerSid_);
    if (sampler == nullptr || sampler->kind != FCDEffectParameter::Kind::kSampler) return nullptr;
    const FCDEffectParameter* surface = parent_->FindParameter(sampler->reference);
    if (surface == nullptr || surface->kind != FCDEffectParameter::Kind::kSurface || surface->reference.empty())
        return nullptr;
    FCDEntity* entity = parent_->GetParent()->GetDocument()->FindEntity(surface->reference);
    return entity && entity->GetType() == EntityType::kImage ? static_cast<FCDImage*>(entity) : nullptr;
}

void FCDTexture::SetImage(FCDImage* image) {
    image_ = image;
    if (image == nullptr) {
        // Without this, GetImage would still find the old image through the sampler. The
        // parameters themselves stay, as other textures may share them.
        samplerSid_.clear();
        return;
    }
    std::string surfaceSid = image->GetDaeId() + "-surface";
    std::string samplerSid = image->GetDaeId() + "-sampler";
    // Existing parameters are reused, so two textures with the same image in one profile share a
    // single surface and sampler.
    if (parent_->FindParameter(surfaceSid) == nullptr)
        parent_->AddParameter(surfaceSid, FCDEffectParameter::Kind::kSurface).reference = image->GetDaeId();
    if (parent_->FindParameter(samplerSid) == nullptr)
        parent_->AddParameter(samplerSid, FCDEffectParameter::Kind::kSampler).reference = surfaceSid;
    samplerSid_ = samplerSid;
}

float FCDEffectStandard::GetOpacity() const {
    if (!hasTranslucency) return 1.0f;
    const Vector4& c = translucencyColor;
    if (transparencyMode == TransparencyMode::kAOne) return translucencyFactor * c.w;
    // Here white means fully transparent: white with a factor of 0.25 gives 1 - 0.25 * 3 / 3 =
    // 0.75. In the kAOne branch above, alpha 1 with a factor of 0.25 gives 0.25.
    return 1.0f - translucencyFactor * (c.x + c.y + c.z) / 3.0f;
}

float FCDEffectStandard::GetReflectivity() const {
    const Vector4& c = reflectivityColor;
    return (c.x + c.y + c.z) / 3.0f * reflectivityFactor;
}

float FCDEffectStandard::GetEmissionFactor() const {
    // The flag decides, not the value, because emissionFactor starts at 1 even when no level was
    // given. Otherwise a colour of (0.3, 0.6, 0) gives 0.3.
    if (hasEmissionFactor) return emissionFactor;
    const Vector4& c = emissionColor;
    return (c.x + c.y + c.z) / 3.0f;
}

size_t FCDEffectStandard::GetTextureCount(TextureChannel channel) const {
    int index = static_cast<int>(channel);
    // A channel outside the array, kCount included, counts as empty. GetTexture relies on this to
    // avoid indexing with a bad channel.
    return index >= 0 && index < static_cast<int>(TextureChannel::kCount) ? textures_[index].size() : 0;
}

FCDTexture* FCDEffectStandard::GetTexture(TextureChannel channel, size_t index) const {
    return index < GetTextureCount(channel) ? textures_[static_cast<int>(channel)][index].get() : nullptr;
}

FCDTexture* FCDEffectStandard::AddTexture(TextureChannel channel) {
    int index = static_cast<int>(channel);
    if (index < 0 || index >= static_cast<int>(TextureChannel::kCount)) return nullptr;
    // Textures are held by pointer, so those returned earlier stay valid when the vector grows.
    textures_[index].push_back(std::make_unique<FCDTexture>(this));
    return textures_[index].back().get();
}

namespace {
const FCDEffectParameter* FindIn(const std::vector<FCDEffectParameter>& parameters, const std::string& sid) {
    // An unset link has an empty sid and must not match a parameter without a name. Among
    // duplicates the first one wins.
    if (sid.empty()) return nullptr;
    for (const FCDEffectParameter& parameter : parameters)
        if (parameter.sid == sid) return &parameter;
    return nullptr;
}

FCDEffectParameter& AddTo(std::vector<FCDEffectParameter>& parameters, const std::string& sid,
                          FCDEffectParameter::Kind kind) {
    // No check for an existing sid is made here. The returned reference holds only until the next
    // parameter is added to the same list, since growth may move the elements.
    parameters.push_back(FCDEffectParameter{sid, kind, std::string(), {}});
    return parameters.back();
}
}  // namespace

const FCDEffectParameter* FCDEffectStandard::FindParameter(const std::string& sid) const {
    // A parameter of the profile hides one with the same sid in the effect.
    if (const FCDEffectParameter* own = FindIn(parameters_, sid)) return own;
    return parent_ != nullptr ? parent_->FindParameter(sid) : nullptr;
}

FCDEffectParameter& FCDEffectStandard::AddParameter(const std::string& sid, FCDEffectParameter::Kind kind) {
    return AddTo(parameters_, sid, kind);
}

FCDEffect::FCDEffect(FCDocument* document) : FCDEntity(document, EntityType::kEffect) {}
FCDEffect::~FCDEffect() = default;

FCDEffectStandard* FCDEffect::FindProfile(ProfileType type) const {
    for (const auto& profile : profiles_)
        if (profile->GetType() == type) return profile.get();
    return nullptr;
}

// The type is not consulted: each profile is an FCDEffectStandard, which reports kCommon. After a
// second call FindProfile still returns the first one.
FCDEffectStandard* FCDEffect::AddProfile(ProfileType) {
    profiles_.push_back(std::make_unique<FCDEffectStandard>(this));
    return profiles_.back().get();
}

const FCDEffectParameter* FCDEffect::FindParameter(const std::string& sid) const { return FindIn(parameters_, sid); }

FCDEffectParameter& FCDEffect::AddParameter(const std::string& sid, FCDEffectParameter::Kind kind) {
    return AddTo(parameters_, sid, kind);
}

}  // namespace kit
