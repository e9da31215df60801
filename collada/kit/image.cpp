/*
 * Moves images between XML and the document's image library. ReadImages makes one entity per image
 * child, and ReadImage fills it, turning the init_from text into a local path with
 * ImageReferenceToPath. WriteImageLibrary goes the other way through ImagePathToReference, inside
 * the frame that WriteEntityLibrary provides.
 */
#include "collada/kit/image.h"

#include "collada/kit/document.h"
#include "collada/kit/image_uri.h"
#include "collada/kit/material_xml.h"
#include "collada/kit/xml_read.h"
#include "collada/kit/xml_write.h"

namespace kit {

namespace {

// The entity is added before its reference is checked, so an image whose reference is refused
// stays in the library with its id, name and extras but an empty file name.
void ReadImage(FCDocument& document, const xmlNode* element) {
    FCDImage* image = document.GetImageLibrary().AddEntity();
    image->SetReadDaeId(xml::Attribute(element, "id"));
    image->SetName(xml::ToUtf16(xml::Attribute(element, "name")));
    if (const xmlNode* from = xml::FirstChild(element, "init_from")) {
        std::u16string path;
        std::string why;
        std::string reference = xml::Text(from);
        if (ImageReferenceToPath(reference, document.GetBaseFolder(), path, why))
            image->SetFilename(path);
        else
            document.Report(ErrorLevel::kWarning, from, "the image \"" + reference + "\" " + why + ": left out");
    }
    ReadExtras(document, element, *image->GetExtra());
}

}  // namespace

void ReadImages(FCDocument& document, const xmlNode* parent) {
    for (const xmlNode* element : xml::Children(parent, "image")) ReadImage(document, element);
}

void ReadImageLibrary(FCDocument& document, const xmlNode* library) { ReadImages(document, library); }

void WriteImageLibrary(const FCDocument& document, xmlNode* collada) {
    WriteEntityLibrary(document.GetImageLibrary(), collada, "library_images", "image",
                       [](const FCDImage& image, xmlNode* element) {
                           xml::AddChild(element, "init_from", ImagePathToReference(image.GetFilename()));
                       });
}

}  // namespace kit
