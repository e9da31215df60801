// Materials: a name, an id and the effect they instantiate.
#pragma once

#include <string>

#include "collada/kit/entity.h"

namespace kit {

class FCDEffect;

class FCDMaterial : public FCDEntity {
public:
    explicit FCDMaterial(FCDocument* document) : FCDEntity(document, EntityType::kMaterial) {}

    // The effect of <instance_effect url>, or null.
    FCDEffect* GetEffect() const;
    void SetEffect(FCDEffect* effect) { effect_ = effect; }
    const std::string& GetEffectUrl() const { return effectUrl_; }
    void SetEffectUrl(const std::string& url) { effectUrl_ = url; }

private:
    FCDEffect* effect_ = nullptr;
    std::string effectUrl_;
};

}  // namespace kit
