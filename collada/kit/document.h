// A COLLADA 1.4.1 document: its libraries, its visual scene, its ids and the error handler it
// reports to. Loaded from memory, written to a file by UTF-16 path.
#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "collada/kit/ids.h"
#include "collada/kit/kit_types.h"
#include "collada/kit/library.h"

namespace kit {

class FCDAnimation;
class FCDCamera;
class FCDController;
class FCDEffect;
class FCDEntity;
class FCDGeometry;
class FCDImage;
class FCDLight;
class FCDMaterial;
class FCDSceneNode;
class FUErrorSimpleHandler;
class NumberCapture;
namespace xml {
class StreamedTree;
}

class FCDocument {
public:
    FCDocument();
    ~FCDocument();
    FCDocument(const FCDocument&) = delete;
    FCDocument& operator=(const FCDocument&) = delete;

    // Messages go to `handler` (none: they are dropped). The handler outlives the calls.
    void SetErrorHandler(FUErrorSimpleHandler* handler) { handler_ = handler; }
    void Report(ErrorLevel level, const xmlNode* where, const std::string& text);
    void Report(ErrorLevel level, const std::string& text) { Report(level, nullptr, text); }

    // Parses `text` and builds the model (after SetFileUrl when the text has a file). The text ends at `size` bytes or at its first NUL,
    // whichever comes first; size 0 means NUL-terminated. Relative references resolve against
    // `baseFolder`. False when a part of the document cannot be read; malformed XML and a root
    // other than COLLADA are reported as errors.
    bool LoadFromText(const std::u16string& baseFolder, const char* text, size_t size);

    // Relative references of a written document are taken relative to this file.
    void SetFileUrl(const std::u16string& path);
    const std::u16string& GetFileUrl() const { return fileUrl_; }
    // The folder of the file (or the load's base folder), with its trailing separator.
    const std::u16string& GetBaseFolder() const { return baseFolder_; }

    // Writes the document as indented UTF-8 COLLADA 1.4.1. The file is replaced only when the
    // whole text was written; failures are reported as errors and answer false.
    bool WriteToFile(const std::u16string& path);
    // The text WriteToFile would write.
    std::string WriteToText();

    // The root node of the instantiated visual scene, or null.
    FCDSceneNode* GetVisualSceneRoot() const { return visualSceneRoot_; }
    void SetVisualSceneRoot(FCDSceneNode* root) { visualSceneRoot_ = root; }
    // A new visual scene, which becomes the instantiated one.
    FCDSceneNode* AddVisualScene();

    FCDLibrary<FCDAnimation>& GetAnimationLibrary() { return *animations_; }
    FCDLibrary<FCDCamera>& GetCameraLibrary() { return *cameras_; }
    FCDLibrary<FCDController>& GetControllerLibrary() { return *controllers_; }
    FCDLibrary<FCDEffect>& GetEffectLibrary() { return *effects_; }
    FCDLibrary<FCDGeometry>& GetGeometryLibrary() { return *geometries_; }
    FCDLibrary<FCDImage>& GetImageLibrary() { return *images_; }
    FCDLibrary<FCDLight>& GetLightLibrary() { return *lights_; }
    FCDLibrary<FCDMaterial>& GetMaterialLibrary() { return *materials_; }
    FCDLibrary<FCDSceneNode>& GetVisualSceneLibrary() { return *visualScenes_; }
    // The <library_nodes> nodes: reached only through node instances.
    FCDLibrary<FCDSceneNode>& GetNodeLibrary() { return *nodes_; }
    const FCDLibrary<FCDAnimation>& GetAnimationLibrary() const { return *animations_; }
    const FCDLibrary<FCDCamera>& GetCameraLibrary() const { return *cameras_; }
    const FCDLibrary<FCDController>& GetControllerLibrary() const { return *controllers_; }
    const FCDLibrary<FCDEffect>& GetEffectLibrary() const { return *effects_; }
    const FCDLibrary<FCDGeometry>& GetGeometryLibrary() const { return *geometries_; }
    const FCDLibrary<FCDImage>& GetImageLibrary() const { return *images_; }
    const FCDLibrary<FCDLight>& GetLightLibrary() const { return *lights_; }
    const FCDLibrary<FCDMaterial>& GetMaterialLibrary() const { return *materials_; }
    const FCDLibrary<FCDSceneNode>& GetVisualSceneLibrary() const { return *visualScenes_; }
    const FCDLibrary<FCDSceneNode>& GetNodeLibrary() const { return *nodes_; }

    // Lookups by stored id, exact comparison. Null when absent or of another kind.
    FCDEntity* FindEntity(const std::string& id) const;
    FCDSceneNode* FindSceneNode(const std::string& id) const;
    FCDCamera* FindCamera(const std::string& id) const;
    // A local reference "#id", or "file#id" where the file is this document's own (relative to
    // its folder); other documents are never opened, so their references resolve to nothing.
    FCDEntity* ResolveUrl(const std::string& url) const;

    // Id bookkeeping of the entities (see FCDEntity).
    IdTable& GetIds() { return ids_; }
    void RegisterEntity(const std::string& id, FCDEntity* entity);
    void UnregisterEntity(const std::string& id, FCDEntity* entity);

    // While a load reads its libraries: the numbers of the big mesh lists, read during the
    // parse instead of kept as text in the tree. Null otherwise.
    NumberCapture* GetCapturedNumbers() const { return capturedNumbers_; }

private:
    // The document as a tree ready to be written; throws when memory runs out.
    std::unique_ptr<xml::StreamedTree> BuildTree();

    bool NamesThisDocument(const std::string& path) const;

    FUErrorSimpleHandler* handler_ = nullptr;
    std::u16string baseFolder_;
    std::u16string fileUrl_;
    FCDSceneNode* visualSceneRoot_ = nullptr;
    NumberCapture* capturedNumbers_ = nullptr;
    IdTable ids_;
    std::unordered_map<std::string, FCDEntity*> entities_;
    std::unique_ptr<FCDLibrary<FCDAnimation>> animations_;
    std::unique_ptr<FCDLibrary<FCDCamera>> cameras_;
    std::unique_ptr<FCDLibrary<FCDController>> controllers_;
    std::unique_ptr<FCDLibrary<FCDEffect>> effects_;
    std::unique_ptr<FCDLibrary<FCDGeometry>> geometries_;
    std::unique_ptr<FCDLibrary<FCDImage>> images_;
    std::unique_ptr<FCDLibrary<FCDLight>> lights_;
    std::unique_ptr<FCDLibrary<FCDMaterial>> materials_;
    std::unique_ptr<FCDLibrary<FCDSceneNode>> visualScenes_;
    std::unique_ptr<FCDLibrary<FCDSceneNode>> nodes_;
};

// Library readers and writers. Each reader takes one library_* element; each writer adds its
// library_* element under the COLLADA element, or nothing when the library is empty. The
// document calls them in the schema's order.
void ReadAnimationLibrary(FCDocument& document, const xmlNode* library);
void ReadCameraLibrary(FCDocument& document, const xmlNode* library);
void ReadControllerLibrary(FCDocument& document, const xmlNode* library);
void ReadEffectLibrary(FCDocument& document, const xmlNode* library);
void ReadGeometryLibrary(FCDocument& document, const xmlNode* library);
void ReadImageLibrary(FCDocument& document, const xmlNode* library);
void ReadLightLibrary(FCDocument& document, const xmlNode* library);
void ReadMaterialLibrary(FCDocument& document, const xmlNode* library);
void ReadVisualSceneLibrary(FCDocument& document, const xmlNode* library);
void ReadNodeLibrary(FCDocument& document, const xmlNode* library);

void WriteAnimationLibrary(const FCDocument& document, xmlNode* collada);
void WriteCameraLibrary(const FCDocument& document, xmlNode* collada);
void WriteEffectLibrary(const FCDocument& document, xmlNode* collada);
void WriteGeometryLibrary(const FCDocument& document, xmlNode* collada);
void WriteImageLibrary(const FCDocument& document, xmlNode* collada);
void WriteLightLibrary(const FCDocument& document, xmlNode* collada);
void WriteMaterialLibrary(const FCDocument& document, xmlNode* collada);
void WriteVisualSceneLibrary(const FCDocument& document, xmlNode* collada);

}  // namespace kit
