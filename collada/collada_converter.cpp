/*
 * Runs one COLLADA parse or one write through a converter that holds the document, the scene and
 * the helpers. Both entry points first clear the converter, then build the helpers of their
 * direction and a new document, with a stack-based error handler attached while they work. The
 * helpers reach each other and the document through their back pointer, so they are destroyed
 * before the document. After a call the helpers and document stay in the converter until the next
 * clear, whereas the scene belongs to the caller.
 */
#include "collada/collada_converter.h"

#include <new>
#include <string>

#include "collada/converter_helpers.h"
#include "collada/kit/document.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/scene_node.h"
#include "scene/scene_operations.h"

namespace {

// The fallback covers a failure about which the handler recorded no message, such as a load that
// merely returned false.
void SetReason(std::string* reason, const kit::FUErrorSimpleHandler& handler, const char* fallback) {
    if (reason == nullptr) return;
    *reason = handler.FirstFailure();
    if (reason->empty()) *reason = fallback;
}

template <typename Helper>
Helper* Allocate() {
    // Raw storage only: the caller constructs the helper in it by placement new, and DestroyHelper
    // ends it with an explicit destructor call and the matching operator delete.
    return static_cast<Helper*>(::operator new(sizeof(Helper)));
}

// `clear` runs while the object is still alive, then the destructor, then the release of the
// memory. Helper must be the exact type that was built, as the destructor is not virtual. Setting
// the caller's pointer to null makes a second clear do nothing.
template <typename Helper, typename Clear>
void DestroyHelper(Helper*& helper, Clear clear) {
    if (helper == nullptr) return;
    clear(helper);
    helper->~Helper();
    ::operator delete(helper);
    helper = nullptr;
}

void DetachPlain(ConverterHelper* helper) { DetachHelper(helper); }

// The folder part of the path, separator kept; the whole path when it has none.
std::u16string BaseFolder(const char16_t* path) {
    std::u16string folder = path ? std::u16string(path) : std::u16string();
    // Either separator counts. For "a/b.dae" the cut is 1 and the result keeps 2 characters, "a/";
    // a null path gives an empty folder.
    size_t cut = folder.find_last_of(u"/\\");
    if (cut != std::u16string::npos) folder.resize(cut + 1);
    return folder;
}

}  // namespace

void DetachFromConverter(ConverterHelper* helper) { helper->converter = nullptr; }
void DetachHelper(ConverterHelper* helper) { DetachFromConverter(helper); }

AnimationConverter* InitAnimationConverter(void* memory, ColladaConverter* converter) {
    AnimationConverter* helper = AttachToConverter(new (memory) AnimationConverter(), converter);
    helper->frameRate = 30.0f;
    return helper;
}

SceneExporter* InitSceneExporter(void* memory, ColladaConverter* converter) {
    SceneExporter* helper = AttachToConverter(new (memory) SceneExporter(), converter);
    helper->visualSceneRoot = nullptr;
    return helper;
}

// The exported entries hold raw pointers to records, nodes and entities; dropping the list frees
// none of those.
void ClearSceneExporter(SceneExporter* exporter) {
    exporter->visualSceneRoot = nullptr;
    exporter->exported.clear();
    DetachFromConverter(exporter);
}

std::u16string WidenName(const char* name) {
    std::u16string wide;
    if (name == nullptr) return wide;
    // Reading through unsigned char keeps bytes from 0x80 up positive: 0xE9 becomes 0x00E9, while
    // a signed char would widen to 0xFFE9.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) wide.push_back(char16_t(*p));
    return wide;
}

// Overwrites the pointers without releasing anything, so it is meant for a converter that holds
// nothing yet. It must run before the first clear, which reads those pointers.
void InitColladaConverter(ColladaConverter* converter) { *converter = ColladaConverter{}; }

void ClearColladaConverter(ColladaConverter* converter) {
    DestroyHelper(converter->cameraImporter, DetachPlain);
    DestroyHelper(converter->lightImporter, DetachPlain);
    DestroyHelper(converter->materialImporter, DetachPlain);
    DestroyHelper(converter->meshImporter, DestroyMeshImporter);
    DestroyHelper(converter->nodeImporter, DetachPlain);
    DestroyHelper(converter->animationImporter, DetachPlain);
    DestroyHelper(converter->sceneExporter, ClearSceneExporter);
    DestroyHelper(converter->meshExporter, DetachPlain);
    DestroyHelper(converter->cameraExporter, DetachPlain);
    DestroyHelper(converter->lightExporter, DetachPlain);
    DestroyHelper(converter->materialExporter, DestroyMaterialExporter);
    DestroyHelper(converter->animationExporter, DetachPlain);
    converter->scene = nullptr;
    // The tails point into the scene just forgotten; kept, they would make the next import append
    // to records of another scene.
    converter->tails = SceneListTails{};
    delete converter->document;
    converter->document = nullptr;
}

void DestroyColladaConverter(ColladaConverter* converter) { ClearColladaConverter(converter); }

// The scene is handed out only when the load succeeded and neither it nor the import reported an
// error; otherwise it is freed here and the converter forgets it.
SceneRecord* ParseColladaBuffer(ColladaConverter* converter, const char16_t* path, const char* data, uint32_t size,
                                std::string* reason) {
    ClearColladaConverter(converter);
    SceneRecord* scene = static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord)));
    if (scene == nullptr) throw std::bad_alloc();
    converter->scene = SetSceneImportDefaults(scene);
    try {
        converter->cameraImporter = NewConverterHelper<CameraImporter>(Allocate<CameraImporter>(), converter);
        converter->lightImporter = NewConverterHelper<LightImporter>(Allocate<LightImporter>(), converter);
        converter->materialImporter = NewConverterHelper<MaterialImporter>(Allocate<MaterialImporter>(), converter);
        converter->meshImporter = InitMeshImporter(Allocate<MeshImporter>(), converter);
        converter->nodeImporter = NewConverterHelper<NodeImporter>(Allocate<NodeImporter>(), converter);
        converter->animationImporter = InitAnimationConverter(Allocate<AnimationConverter>(), converter);

        kit::FUErrorSimpleHandler handler(kit::ErrorLevel::kError);
        converter->document = new kit::FCDocument();
        converter->document->SetErrorHandler(&handler);
        if (path != nullptr) converter->document->SetFileUrl(path);
        bool loaded = converter->document->LoadFromText(BaseFolder(path), data, size);
        if (loaded && !handler.failed()) {
            // Materials go first because mesh faces find their record through the indices kept per
            // material. The walk starts from the identity, as the root has no parent transform.
            converter->materialImporter->ImportAllMaterials();
            if (kit::FCDSceneNode* root = converter->document->GetVisualSceneRoot())
                converter->nodeImporter->WalkVisualSceneNode(root, kit::Matrix44::Identity());
        }
        // The handler lives on this stack frame while the document outlives the call, so the
        // document must let go of it on every way out.
        converter->document->SetErrorHandler(nullptr);
        if (!loaded || handler.failed()) {
            SetReason(reason, handler, "the document cannot be read");
            FreeScene(scene);
            converter->scene = nullptr;
            return nullptr;
        }
    } catch (...) {
        // The exception may have come before the document was made. By now the handler itself is
        // gone, so only the pointer to it is reset.
        if (converter->document) converter->document->SetErrorHandler(nullptr);
        FreeScene(scene);
        converter->scene = nullptr;
        throw;
    }
    return converter->scene;
}

// The scene stays the caller's, on failure too. An error reported at any step up to the write
// makes the result false.
bool WriteColladaFile(ColladaConverter* converter, const char16_t* path, SceneRecord* scene, std::string* reason) {
    ClearColladaConverter(converter);
    converter->scene = scene;
    converter->cameraExporter = NewConverterHelper<CameraExporter>(Allocate<CameraExporter>(), converter);
    converter->lightExporter = NewConverterHelper<LightExporter>(Allocate<LightExporter>(), converter);
    converter->materialExporter = InitMaterialExporter(Allocate<MaterialExporter>(), converter);
    converter->meshExporter = NewConverterHelper<MeshExporter>(Allocate<MeshExporter>(), converter);
    converter->sceneExporter = InitSceneExporter(Allocate<SceneExporter>(), converter);
    converter->animationExporter = InitAnimationConverter(Allocate<AnimationConverter>(), converter);

    kit::FUErrorSimpleHandler handler(kit::ErrorLevel::kError);
    converter->document = new kit::FCDocument();
    converter->document->SetErrorHandler(&handler);
    std::u16string file = path ? std::u16string(path) : std::u16string();
    try {
        converter->document->SetFileUrl(file);
        // Materials are exported ahead of the scene so that those its meshes use can already be
        // looked up by name.
        converter->materialExporter->ExportAllMaterials();
        converter->sceneExporter->ExportScene();
        converter->document->WriteToFile(file);
    } catch (...) {
        converter->document->SetErrorHandler(nullptr);
        throw;
    }
    converter->document->SetErrorHandler(nullptr);
    if (handler.failed()) {
        SetReason(reason, handler, "the document cannot be written");
        return false;
    }
    return true;
}
