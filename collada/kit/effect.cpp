#include "collada/kit/effect.h"

#include "collada/kit/document.h"
#include "collada/kit/image.h"

namespace kit {

FCDTexture::FCDTexture(FCDEffectStandard* parent) : parent_(parent), extra_(std::make_unique<FCDExtra>()) {}

FCDImage* FCDTexture::GetImage() const { return image_; }
void FCDTexture::SetImage(FCDImage* image) { image_ = image; }

float FCDEffectStandard::GetOpacity() const { return 1.0f; }

size_t FCDEffectStandard::GetTextureCount(TextureChannel channel) const {
    int index = static_cast<int>(channel);
    return index >= 0 && index < static_cast<int>(TextureChannel::kCount) ? textures_[index].size() : 0;
}

FCDTexture* FCDEffectStandard::GetTexture(TextureChannel channel, size_t index) const {
    return index < GetTextureCount(channel) ? textures_[static_cast<int>(channel)][index].get() : nullptr;
}

FCDTexture* FCDEffectStandard::AddTexture(TextureChannel channel) {
    int index = static_cast<int>(channel);
    if (index < 0 || index >= static_cast<int>(TextureChannel::kCount)) return nullptr;
    textures_[index].push_back(std::make_unique<FCDTexture>(this));
    return textures_[index].back().get();
}

FCDEffect::FCDEffect(FCDocument* document) : FCDEntity(document, EntityType::kEffect) {}
FCDEffect::~FCDEffect() = default;

FCDEffectStandard* FCDEffect::FindProfile(ProfileType type) const {
    for (const auto& profile : profiles_)
        if (profile->GetType() == type) return profile.get();
    return nullptr;
}

FCDEffectStandard* FCDEffect::AddProfile(ProfileType) {
    profiles_.push_back(std::make_unique<FCDEffectStandard>(const_cast<FCDEffect*>(this)));
    return profiles_.back().get();
}

void ReadEffectLibrary(FCDocument&, const xmlNode*) {}
void WriteEffectLibrary(const FCDocument&, xmlNode*) {}

}  // namespace kit
