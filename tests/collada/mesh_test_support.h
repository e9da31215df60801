// A converter with a loaded document and an empty scene, whose geometry and controller
// instances are imported as the visual-scene walk does it, plus small document builders.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "collada/collada_converter.h"
#include "collada/converter_helpers.h"
#include "collada/kit/controller.h"
#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/geometry.h"
#include "collada/kit/material.h"
#include "collada/kit/scene_node.h"
#include "scene/scene_operations.h"

namespace meshtest {

// Both arguments are pasted in as raw XML, so callers pass well-formed elements. The visual scene
// has the id S and the scene element instantiates it by that id, which makes it the root that the
// harness later walks; the nodes given here become its children.
inline std::string Document(const std::string& geometries, const std::string& nodes) {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<library_geometries>)" +
           geometries + R"(</library_geometries>
<library_visual_scenes><visual_scene id="S">)" +
           nodes + R"(</visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#S"/></scene>
</COLLADA>)";
}

// The extra text lands after the closing mesh tag but still inside the geometry element, so it can
// hold siblings of the mesh, not parts of it.
inline std::string Geometry(const std::string& id, const std::string& mesh, const std::string& extra = "") {
    return "<geometry id=\"" + id + "\"><mesh>" + mesh + "</mesh>" + extra + "</geometry>";
}

// The float array's count is the number of spaces plus one, so values must be separated by exactly
// one space: "0 0 0 1 0 0" has five spaces and gives 6. The accessor's count and stride are taken
// as passed and not checked against the values, which lets a test make them disagree.
inline std::string Source(const std::string& id, const std::string& values, int count, int stride,
                          const std::string& params = "") {
    return "<source id=\"" + id + "\"><float_array id=\"" + id + "-a\" count=\"" +
           std::to_string(std::count(values.begin(), values.end(), ' ') + 1) + "\">" + values +
           "</float_array><technique_common><accessor source=\"#" + id + "-a\" count=\"" + std::to_string(count) +
           "\" stride=\"" + std::to_string(stride) + "\">" + params + "</accessor></technique_common></source>";
}

// The inputs are raw input elements; a primitive's VERTEX input refers to this id with a leading
// #.
inline std::string Vertices(const std::string& id, const std::string& inputs) {
    return "<vertices id=\"" + id + "\">" + inputs + "</vertices>";
}

// A node instantiating the geometry, binding each symbol to the material of that id.
inline std::string Node(const std::string& id, const std::string& geometry,
                        const std::vector<std::pair<std::string, std::string>>& bindings = {}) {
    std::string text = "<node id=\"" + id + "\"><instance_geometry url=\"#" + geometry + "\">";
    // Without bindings the bind_material element is left out altogether, not written empty.
    if (!bindings.empty()) {
        text += "<bind_material><technique_common>";
        for (const auto& [symbol, target] : bindings)
            text += "<instance_material symbol=\"" + symbol + "\" target=\"#" + target + "\"/>";
        text += "</technique_common></bind_material>";
    }
    return text + "</instance_geometry></node>";
}

// Holds one converter, its scene and its importer for the length of a test. Call Load first and
// ImportAll after it; the records that Meshes returns belong to the scene and are gone once the
// harness is destroyed.
class Harness {
public:
    Harness() {
        InitColladaConverter(&converter_);
        scene_ = SetSceneImportDefaults(static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord))));
        // The scene is attached before the importer is built, so the converter already has its
        // scene when InitMeshImporter receives it.
        converter_.scene = scene_;
        importer_ = InitMeshImporter(&importerMemory_, &converter_);
        converter_.document = new kit::FCDocument();
        // The document keeps a pointer to a member of this harness, which is why the destructor
        // detaches it again.
        converter_.document->SetErrorHandler(&handler_);
    }
    ~Harness() {
        DestroyMeshImporter(importer_);
        // The importer sits in a member buffer instead of its own heap block, so its destructor is
        // called by hand and delete must not be used on it.
        importer_->~MeshImporter();
        converter_.document->SetErrorHandler(nullptr);
        FreeScene(scene_);
        // Cleared between freeing the scene and clearing the converter, so that
        // ClearColladaConverter does not find a pointer to freed memory.
        converter_.scene = nullptr;
        ClearColladaConverter(&converter_);
    }
    // A copy's importer_ would still point into the buffer of the original, and both destructors
    // would free the same scene.
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // True when the document loaded without an error.
    bool Load(const std::string& text, const std::u16string& baseFolder = u"") {
        bool loaded = converter_.document->LoadFromText(baseFolder, text.data(), text.size());
        // Both are needed: an error can reach the handler even though LoadFromText returns true.
        return loaded && !handler_.failed();
    }

    // A kit material and its record, as the material import leaves them.
    void AddMaterial(const std::string& id) {
        kit::FCDMaterial* material = converter_.document->GetMaterialLibrary().AddEntity();
        material->SetReadDaeId(id);
        MaterialRecord* record = NewMaterialRecord();
        // An id longer than the field is cut to one byte less than its size. The last byte is not
        // written here, so termination of a long id relies on the record's name starting out
        // zeroed.
        std::strncpy(record->name, id.c_str(), sizeof record->name - 1);
        AppendToList(&scene_->materials, record);
    }

    // Every geometry and controller instance below the visual scene's root, in walk order.
    void ImportAll() {
        // A document without a visual scene imports nothing.
        if (kit::FCDSceneNode* root = converter_.document->GetVisualSceneRoot()) Walk(*root);
    }

    std::vector<const MeshRecord*> Meshes() const {
        std::vector<const MeshRecord*> meshes;
        for (const MeshRecord* mesh = scene_->meshes; mesh != nullptr; mesh = mesh->next) meshes.push_back(mesh);
        return meshes;
    }
    MeshImporter& importer() { return *importer_; }
    ColladaConverter& converter() { return converter_; }
    kit::FCDocument& document() { return *converter_.document; }
    const kit::FUErrorSimpleHandler& handler() const { return handler_; }

private:
    // Depth first: a node's own instances are imported before those of its children, which fixes
    // the order of the records that tests compare.
    void Walk(kit::FCDSceneNode& node) {
        for (size_t i = 0; i < node.GetInstanceCount(); ++i) {
            kit::FCDEntityInstance* instance = node.GetInstance(i);
            kit::FCDEntity* entity = instance->GetEntity();
            // An instance whose target was not resolved has no entity and is skipped without
            // failing the test.
            if (entity == nullptr) continue;
            kit::FCDGeometry* geometry = nullptr;
            // A controller contributes its base geometry, while the instance and the name stay the
            // controller's: node n with controller skin gives "n-instance-skin", whatever the
            // geometry is called. Other entity types are passed over.
            if (entity->GetType() == kit::EntityType::kGeometry) geometry = static_cast<kit::FCDGeometry*>(entity);
            else if (entity->GetType() == kit::EntityType::kController)
                geometry = static_cast<kit::FCDController*>(entity)->GetBaseGeometry();
            else
                continue;
            importer_->ImportMeshInstance(instance, geometry, node.GetDaeId() + "-instance-" + entity->GetDaeId(),
                                          node.CalculateWorldTransform());
        }
        for (size_t i = 0; i < node.GetChildrenCount(); ++i) Walk(*node.GetChild(i));
    }

    ColladaConverter converter_;
    kit::FUErrorSimpleHandler handler_;
    SceneRecord* scene_;
    // Raw storage with the importer's size and alignment; no MeshImporter exists in it until the
    // constructor body runs InitMeshImporter.
    alignas(MeshImporter) unsigned char importerMemory_[sizeof(MeshImporter)];
    MeshImporter* importer_;
};

// A face's corners as written in a record: position, normal and texture-coordinate indices.
inline std::vector<int32_t> Corners(const int32_t* indices, int32_t count) { return {indices, indices + count}; }

}  // namespace meshtest
