// A converter around one document for the animation tests: load text or build a document, run
// the node-animation import over every instance, export sets, validate written text.
#pragma once

#include "schema_check.h"

#include <libxml/parser.h>


#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "collada/collada_converter.h"
#include "collada/converter_helpers.h"
#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/scene_node.h"
#include "scene/scene_operations.h"

#ifndef DAE_SHARED_DIR
#define DAE_SHARED_DIR ""
#endif

namespace animation_test {

// The separator is added here, so the relative path is given without a leading slash.
inline std::string SharedPath(const std::string& relative) { return std::string(DAE_SHARED_DIR) + "/" + relative; }

// Owns a complete converter: document, animation importer and exporter, scene exporter and an
// empty scene. Load fills the document, ImportAll turns its animations into key frame sets in the
// scene, and Sets lists them.
class Converter {
public:
    // The converter record is initialised before its members are filled in. The helpers get raw
    // storage of their own size, which the Init functions set up, and they receive the address of
    // the member `converter`.
    Converter() {
        InitColladaConverter(&converter);
        converter.document = new kit::FCDocument();
        converter.document->SetErrorHandler(&handler);
        converter.animationImporter = InitAnimationConverter(::operator new(sizeof(AnimationConverter)), &converter);
        converter.animationExporter = InitAnimationConverter(::operator new(sizeof(AnimationConverter)), &converter);
        converter.sceneExporter = InitSceneExporter(::operator new(sizeof(SceneExporter)), &converter);
        converter.scene = SetSceneImportDefaults(static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord))));
    }
    // The handler is a member declared after the converter and so is destroyed before it;
    // detaching it first keeps the document from pointing at a dead object. The scene is freed
    // before the record holding its pointer is cleared.
    ~Converter() {
        converter.document->SetErrorHandler(nullptr);
        FreeScene(converter.scene);
        ClearColladaConverter(&converter);
    }
    // A copy would free the same scene and clear the same pointers a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    kit::FCDocument& document() { return *converter.document; }
    SceneRecord* scene() { return converter.scene; }
    AnimationConverter& importer() { return *converter.animationImporter; }
    AnimationConverter& exporter() { return *converter.animationExporter; }
    SceneExporter& sceneExporter() { return *converter.sceneExporter; }

    // False when the document is refused or when the handler has recorded a failure, even if
    // parsing itself returned true.
    bool Load(const std::string& text) { return document().LoadFromText(u"", text.c_str(), text.size()) && !handler.failed(); }

    // Every instance that resolves, node by node depth first, named after its entity; with
    // `unresolved`, every instance but node instances, the others named after their reference.
    void ImportAll(bool unresolved = false) {
        kit::FCDSceneNode* root = document().GetVisualSceneRoot();
        if (root == nullptr) return;
        std::vector<kit::FCDSceneNode*> pending{root};
        while (!pending.empty()) {
            kit::FCDSceneNode* node = pending.back();
            pending.pop_back();
            for (size_t i = 0; i < node->GetInstanceCount(); ++i) {
                kit::FCDEntityInstance* instance = node->GetInstance(i);
                if (kit::FCDEntity* entity = instance->GetEntity())
                    importer().ImportNodeAnimation(node, instance, entity->GetDaeId());
                else if (unresolved && instance->GetEntityType() != kit::EntityType::kSceneNode)
                    importer().ImportNodeAnimation(node, instance, instance->GetUrl());
            }
            // Children go on the stack last to first, so the first is popped next and its whole
            // subtree comes before its sibling. The countdown also copes with zero children,
            // although the index is unsigned.
            for (size_t i = node->GetChildrenCount(); i-- > 0;) pending.push_back(node->GetChild(i));
        }
    }

    // The pointers are borrowed from the scene's linked list, in list order, and end with this
    // converter.
    std::vector<KeyFrameSet*> Sets() const {
        std::vector<KeyFrameSet*> sets;
        for (KeyFrameSet* set = converter.scene->keyFrameSets; set != nullptr; set = set->next) sets.push_back(set);
        return sets;
    }

    ColladaConverter converter;
    kit::FUErrorSimpleHandler handler{kit::ErrorLevel::kError};
};

inline std::string SchemaFile() { return SharedPath("schema/collada_schema_1_4_1.xsd"); }
// Lets a test find out whether the schema file can be opened before relying on it.
inline bool HaveSchema() { return std::ifstream(SchemaFile()).good(); }

// Empty when the text is valid against the COLLADA 1.4.1 schema, else the first complaint.
inline std::string SchemaComplaint(const std::string& text) { return schema_check::SchemaErrors(text); }

}  // namespace animation_test
