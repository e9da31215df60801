// Material documents for the material tests: a parse that keeps its converter (so the tests can
// ask the importer), writes to per-test files, and validation against the COLLADA schema.
#pragma once

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdio>
#include <memory>
#include <string>

#include "collada/collada_converter.h"
#include "collada/converter_helpers.h"
#include "collada/kit/document.h"
#include "collada/kit/error_handler.h"
#include "collada/kit/material.h"
#include "platform/platform.h"
#include "scene/scene_operations.h"
#include "schema_check.h"
#include "test_files.h"

namespace material_test {

inline std::string Dae(const std::string& libraries) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n" +
           libraries + "</COLLADA>\n";
}

// One material "m" with one effect holding `profile` (the inside of <profile_COMMON>), and
// `images` in an image library.
inline std::string MaterialDae(const std::string& profile, const std::string& images = "") {
    std::string text;
    if (!images.empty()) text += "<library_images>" + images + "</library_images>\n";
    text += "<library_effects><effect id=\"m-fx\"><profile_COMMON>" + profile + "</profile_COMMON></effect></library_effects>\n";
    text += "<library_materials><material id=\"m\"><instance_effect url=\"#m-fx\"/></material></library_materials>\n";
    return Dae(text);
}

// A parse whose converter lives as long as the result.
class Parsed {
public:
    explicit Parsed(const std::string& text, const char16_t* path = u"/models/scene.dae") {
        InitColladaConverter(&converter_);
        scene_ = ParseColladaBuffer(&converter_, path, text.data(), static_cast<uint32_t>(text.size()), &reason_);
    }
    ~Parsed() {
        FreeScene(scene_);
        DestroyColladaConverter(&converter_);
    }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    SceneRecord* scene() const { return scene_; }
    const std::string& reason() const { return reason_; }
    MaterialImporter* importer() const { return converter_.materialImporter; }
    kit::FCDocument* document() const { return converter_.document; }
    int32_t materialCount() const {
        int32_t count = 0;
        for (const MaterialRecord* m = scene_ ? scene_->materials : nullptr; m; m = m->next) ++count;
        return count;
    }
    const MaterialRecord* material(int32_t index) const { return ListItemAt(scene_, index); }

private:
    ColladaConverter converter_;
    SceneRecord* scene_ = nullptr;
    std::string reason_;
};

// A file of the running case's own.
inline std::u16string TestFile(const char* suffix) { return test_files::CasePath("material_", platform::FromUtf8(suffix)); }

using test_files::ReadFile;

// Writes `scene` to a per-test file and answers its text; empty when the write failed.
inline std::string WriteScene(SceneRecord* scene) {
    std::u16string path = TestFile(".dae");
    ColladaConverter converter;
    InitColladaConverter(&converter);
    std::string reason;
    bool written = WriteColladaFile(&converter, path.c_str(), scene, &reason);
    DestroyColladaConverter(&converter);
    EXPECT_TRUE(written) << reason;
    std::string text = written ? ReadFile(path) : std::string();
    platform::RemoveFile(path.c_str());
    return text;
}


using schema_check::SchemaErrors;
using schema_check::SchemaErrorsOfNodelessScene;

}  // namespace material_test
