// Images: a file path, resolved against the document's base folder when read.
#pragma once

#include <string>

#include "collada/kit/entity.h"

namespace kit {

class FCDImage : public FCDEntity {
public:
    explicit FCDImage(FCDocument* document) : FCDEntity(document, EntityType::kImage) {}

    const std::u16string& GetFilename() const { return filename_; }
    void SetFilename(const std::u16string& filename) { filename_ = filename; }

private:
    std::u16string filename_;
};

}  // namespace kit
