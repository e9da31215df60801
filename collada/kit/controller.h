// Controllers: only the chain to their base geometry matters (skinning and morphing are not applied).
#pragma once

#include <string>

#include "collada/kit/entity.h"

namespace kit {

class FCDGeometry;

class FCDController : public FCDEntity {
public:
    explicit FCDController(FCDocument* document) : FCDEntity(document, EntityType::kController) {}

    // The reference of its <skin source> or <morph source>.
    const std::string& GetBaseTarget() const { return baseTarget_; }
    void SetBaseTarget(const std::string& url) { baseTarget_ = url; }
    bool IsSkin() const { return isSkin_; }
    void SetSkin(bool skin) { isSkin_ = skin; }

    // The geometry at the end of the chain of skins and morphs, or null when a link does not
    // resolve or the chain loops.
    FCDGeometry* GetBaseGeometry() const;

private:
    std::string baseTarget_;
    bool isSkin_ = true;
};

}  // namespace kit
