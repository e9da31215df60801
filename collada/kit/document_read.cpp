// Loading a document from memory: libxml2 parses without network access, entity expansion or
// external loads; then the libraries are read in an order that lets every reference resolve.
#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "collada/kit/document.h"
#include "collada/kit/number_capture.h"
#include "collada/kit/scene_node.h"
#include "collada/kit/xml_read.h"

namespace kit {

namespace {

void CollectParserError(void* context, xmlErrorPtr error) {
    auto* document = static_cast<FCDocument*>(context);
    if (error == nullptr || error->level == XML_ERR_NONE) return;
    std::string text = error->message ? error->message : "XML error";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    document->Report(error->level == XML_ERR_WARNING ? ErrorLevel::kWarning : ErrorLevel::kError, nullptr,
                     "line " + std::to_string(error->line) + ": " + text);
}

// Every id in the document is taken before any entity claims a new one.
void ReserveIds(FCDocument& document, const xmlNode* root) {
    const xmlNode* node = root;
    while (node != nullptr) {
        if (node->type == XML_ELEMENT_NODE) {
            std::string id = xml::Attribute(node, "id");
            if (!id.empty()) document.GetIds().Reserve(id);
            if (node->children != nullptr) {
                node = node->children;
                continue;
            }
        }
        while (node != nullptr && node != root && node->next == nullptr) node = node->parent;
        if (node == nullptr || node == root) break;
        node = node->next;
    }
}

struct TextReader {
    const char* next;
    size_t left;
};

int ReadText(void* context, char* buffer, int size) {
    auto* reader = static_cast<TextReader*>(context);
    size_t count = std::min(reader->left, static_cast<size_t>(size > 0 ? size : 0));
    std::memcpy(buffer, reader->next, count);
    reader->next += count;
    reader->left -= count;
    return static_cast<int>(count);
}

void IgnoreParserError(void*, xmlErrorPtr) {}

// Short texts live inside their nodes (compact): the tree is only read, and freeing such a node
// is still safe. The indentation between elements is not kept: nothing reads it, and in a document
// of many small elements it is a good part of the tree (an element's own text, blank or not,
// and text beside other text stay).
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOCDATA | XML_PARSE_COMPACT | XML_PARSE_NOBLANKS;

// Parsed through a callback: parsing from memory would first copy the whole text. With
// `capture`, the mesh lists' numbers are read as the parse goes; null for a malformed text.
xmlDocPtr ParseText(const char* text, size_t length, void* errorContext, xmlStructuredErrorFunc onError,
                    std::unique_ptr<NumberCapture>* capture) {
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (parser == nullptr) throw std::bad_alloc();
    try {
        if (capture != nullptr) capture->reset(new NumberCapture(parser, length));
    } catch (...) {
        xmlFreeParserCtxt(parser);
        throw;
    }
    xmlSetStructuredErrorFunc(errorContext, onError);
    TextReader reader{text, length};
    xmlDocPtr document = xmlCtxtReadIO(parser, ReadText, nullptr, &reader, nullptr, nullptr, kParseOptions);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlFreeParserCtxt(parser);
    if (capture != nullptr && (*capture)->OutOfMemory()) {
        xmlFreeDoc(document);
        throw std::bad_alloc();
    }
    return document;
}

using LibraryReader = void (*)(FCDocument&, const xmlNode*);

void ReadLibraries(FCDocument& document, const xmlNode* root, const char* name, LibraryReader reader) {
    for (const xmlNode* library : xml::Children(root, name)) reader(document, library);
}

bool IsVisualScene(const FCDocument& document, const FCDEntity* entity) {
    const auto& scenes = document.GetVisualSceneLibrary();
    for (size_t i = 0; i < scenes.GetEntityCount(); ++i)
        if (scenes.GetEntity(i) == entity) return true;
    return false;
}

bool ReadScene(FCDocument& document, const xmlNode* root) {
    const xmlNode* scene = xml::FirstChild(root, "scene");
    if (scene == nullptr) return true;
    const xmlNode* instance = xml::FirstChild(scene, "instance_visual_scene");
    if (instance == nullptr) return true;
    std::string url = xml::Attribute(instance, "url");
    FCDEntity* entity = document.ResolveUrl(url);
    if (entity == nullptr || !IsVisualScene(document, entity)) {
        document.Report(ErrorLevel::kError, instance, "the visual scene \"" + url + "\" is not in this document");
        return false;
    }
    document.SetVisualSceneRoot(static_cast<FCDSceneNode*>(entity));
    return true;
}

}  // namespace

bool FCDocument::LoadFromText(const std::u16string& baseFolder, const char* text, size_t size) {
    baseFolder_ = baseFolder;
    if (!fileUrl_.empty() && fileUrl_.compare(0, baseFolder_.size(), baseFolder_) != 0) fileUrl_.clear();
    if (text == nullptr) {
        Report(ErrorLevel::kError, "no text");
        return false;
    }
    size_t length = size != 0 ? strnlen(text, size) : std::strlen(text);
    if (length > static_cast<size_t>(INT32_MAX)) {
        Report(ErrorLevel::kError, "the text is too long");
        return false;
    }

    std::unique_ptr<NumberCapture> capture;
    xmlDocPtr xmlDocument = ParseText(text, length, this, CollectParserError, &capture);
    if (xmlDocument != nullptr && !capture->Complete()) {
        // A mesh list holds more than text: the tree's text is what it means. Its messages
        // were given by the first parse.
        xmlFreeDoc(xmlDocument);
        capture.reset();
        xmlDocument = ParseText(text, length, nullptr, IgnoreParserError, nullptr);
    }
    if (xmlDocument == nullptr) {
        Report(ErrorLevel::kError, "the text is not well-formed XML");
        return true;  // reported; the caller checks the handler
    }

    bool complete = true;
    const xmlNode* root = xmlDocGetRootElement(xmlDocument);
    if (!xml::IsElement(root, "COLLADA")) {
        Report(ErrorLevel::kError, root, "the root element is not COLLADA");
    } else {
        std::string version = xml::Attribute(root, "version");
        if (version.compare(0, 4, "1.4.") != 0)
            Report(ErrorLevel::kWarning, root, "COLLADA version \"" + version + "\" is read as 1.4.1");
        capturedNumbers_ = capture.get();
        try {
            ReserveIds(*this, root);
            ReadLibraries(*this, root, "library_images", ReadImageLibrary);
            ReadLibraries(*this, root, "library_effects", ReadEffectLibrary);
            ReadLibraries(*this, root, "library_materials", ReadMaterialLibrary);
            ReadLibraries(*this, root, "library_geometries", ReadGeometryLibrary);
            ReadLibraries(*this, root, "library_controllers", ReadControllerLibrary);
            ReadLibraries(*this, root, "library_cameras", ReadCameraLibrary);
            ReadLibraries(*this, root, "library_lights", ReadLightLibrary);
            ReadLibraries(*this, root, "library_nodes", ReadNodeLibrary);
            ReadLibraries(*this, root, "library_visual_scenes", ReadVisualSceneLibrary);
            // Channels bind to nodes' transforms and cameras, so these come last.
            ReadLibraries(*this, root, "library_animations", ReadAnimationLibrary);
            complete = ReadScene(*this, root);
        } catch (...) {
            capturedNumbers_ = nullptr;
            xmlFreeDoc(xmlDocument);
            throw;
        }
        capturedNumbers_ = nullptr;
    }
    xmlFreeDoc(xmlDocument);
    return complete;
}

}  // namespace kit
