// Writing a document: the libraries in schema order under a default asset, dumped as indented
// UTF-8, streamed to a temporary file beside the target and moved over it only when complete.
#include <libxml/tree.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include "collada/kit/document.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/xml_stream.h"
#include "collada/kit/xml_write.h"
#include "platform/platform.h"

namespace kit {

namespace {

// A file beside `path` that nothing had yet, for the text until it is whole: "<path>.tmp", else
// "<path>.1.tmp" and on, created in one step so no file of the user's is ever overwritten; null
// when none of a hundred can be made.
std::FILE* CreateFileBeside(const std::u16string& path, std::u16string& name) {
    for (int n = 0; n < 100; ++n) {
        // The caller gets the chosen name back through `name`, which it needs for the later rename
        // or removal.
        name = path + (n == 0 ? u"" : u"." + platform::FromUtf8(std::to_string(n))) + u".tmp";
        if (std::FILE* file = platform::CreateNewFile(name.c_str())) return file;
    }
    return nullptr;
}

const char kNamespace[] = "http://www.collada.org/2005/11/COLLADASchema";

std::string NowIso8601() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (const std::tm* utc = std::gmtime(&now)) parts = *utc;
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as "2024-01". The time is
    // UTC, as the closing Z says.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

// The clock is read once, so the created and modified times are equal. Unit and up axis are fixed
// values and are not taken from the document.
void WriteAsset(xmlNode* collada) {
    xmlNode* asset = xml::AddChild(collada, "asset");
    std::string now = NowIso8601();
    xml::AddChild(asset, "created", now);
    xml::AddChild(asset, "modified", now);
    xmlNode* unit = xml::AddChild(asset, "unit");
    xml::SetAttribute(unit, "name", "meter");
    xml::SetAttribute(unit, "meter", "1");
    xml::AddChild(asset, "up_axis", "Y_UP");
}

bool WriteToFileSink(void* file, const char* bytes, size_t size) {
    // A short write, such as on a full disk, returns fewer bytes than asked and so counts as
    // failure.
    return std::fwrite(bytes, 1, size, static_cast<std::FILE*>(file)) == size;
}

}  // namespace

std::string FCDocument::WriteToText() {
    // An exception from BuildTree passes to the caller here, whereas WriteToFile turns it into a
    // reported error.
    return BuildTree()->Text();
}

std::unique_ptr<xml::StreamedTree> FCDocument::BuildTree() {
    std::unique_ptr<xml::StreamedTree> tree(new xml::StreamedTree);
    xmlDoc* document = tree->document();
    xmlNode* collada = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("COLLADA"));
    xmlDocSetRootElement(document, collada);
    // The null prefix makes this the default namespace, so element names are written without a
    // prefix.
    xmlSetNs(collada, xmlNewNs(collada, reinterpret_cast<const xmlChar*>(kNamespace), nullptr));
    xml::SetAttribute(collada, "version", "1.4.1");

    WriteAsset(collada);
    WriteCameraLibrary(*this, collada);
    WriteLightLibrary(*this, collada);
    WriteImageLibrary(*this, collada);
    WriteMaterialLibrary(*this, collada);
    WriteEffectLibrary(*this, collada);
    WriteGeometryLibrary(*this, collada);
    WriteAnimationLibrary(*this, collada);
    WriteVisualSceneLibrary(*this, collada);
    // Without an instantiated scene the <scene> element is left out entirely, which ReadScene
    // accepts as a complete document.
    if (visualSceneRoot_ != nullptr) {
        xmlNode* scene = xml::AddChild(collada, "scene");
        xml::SetAttribute(xml::AddChild(scene, "instance_visual_scene"), "url", xml::LocalUrl(visualSceneRoot_->GetDaeId()));
    }
    // Asked for only after the last writer has run, so one warning gives the total instead of one
    // per string.
    if (tree->Unholdable() > 0)
        Report(ErrorLevel::kWarning, std::to_string(tree->Unholdable()) + " characters that XML cannot hold are written as '_'");
    return tree;
}

bool FCDocument::WriteToFile(const std::u16string& path) {
    std::unique_ptr<xml::StreamedTree> tree;
    try {
        // The tree is built before any file is created, so running out of memory at this step
        // leaves the disk untouched.
        tree = BuildTree();
    } catch (const std::exception& error) {
        Report(ErrorLevel::kError, std::string("the document could not be written: ") + error.what());
        return false;
    }
    // An empty path would otherwise produce a temporary file named just ".tmp".
    if (path.empty()) {
        Report(ErrorLevel::kError, "no file to write");
        return false;
    }
    std::u16string temporary;
    std::FILE* file = CreateFileBeside(path, temporary);
    if (file == nullptr) {
        Report(ErrorLevel::kError, "the file cannot be created");
        return false;
    }
    bool written = tree->Write(WriteToFileSink, file);
    // The tree is no longer needed once its bytes are handed over, so its memory is released
    // before the file is finished.
    tree.reset();
    // Buffered bytes may fail only now, so flush and close are checked as well. The calls stand
    // left of && so that they run even after an earlier failure; swapped, a failed write would
    // skip fclose and leak the handle.
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    // The file is closed before the rename because Windows may refuse to move an open one. After a
    // failed write the rename is not attempted, so the existing target stays as it was, and in
    // either case the temporary file is removed.
    if (!written || !platform::RenameFile(temporary.c_str(), path.c_str())) {
        platform::RemoveFile(temporary.c_str());
        Report(ErrorLevel::kError, "the file cannot be written");
        return false;
    }
    return true;
}

}  // namespace kit
