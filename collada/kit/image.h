// Images: a file path, resolved against the document's base folder when read.
#pragma once

#include <libxml/tree.h>

#include <string>

#include "collada/kit/entity.h"

namespace kit {

class FCDImage : public FCDEntity {
public:
    explicit FCDImage(FCDocument* document) : FCDEntity(document, EntityType::kImage) {}

    // A local path, or empty when the document's reference was refused or missing.
    const std::u16string& GetFilename() const { return filename_; }
    void SetFilename(const std::u16string& filename) { filename_ = filename; }

private:
    std::u16string filename_;
};

// Reads every <image> child of `parent` (a library, an effect, a profile or a technique) into
// the document's image library.
void ReadImages(FCDocument& document, const xmlNode* parent);

}  // namespace kit
