// Small COLLADA documents, parses and writes through the converter, per-test file names and
// schema validation for the COLLADA tests.
#pragma once

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "collada/collada_converter.h"
#include "platform/platform.h"
#include "scene/scene_operations.h"
#include "schema_check.h"
#include "test_files.h"

namespace fixture {

// Lets unique_ptr hand a scene to FreeScene instead of delete. unique_ptr never calls its deleter
// on a null pointer, so a failed parse can be held in a Scene too.
struct SceneFree {
    void operator()(SceneRecord* scene) const { FreeScene(scene); }
};
using Scene = std::unique_ptr<SceneRecord, SceneFree>;

// A document around `libraries`, instantiating visual scene "S" when `withScene`.
inline std::string Dae(const std::string& libraries, bool withScene = true) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n" +
                       libraries;
    // This element is what selects the visual scene, so `libraries` must define id "S" itself,
    // usually through VisualScene, unless the test wants the reference to fail.
    if (withScene) text += "<scene><instance_visual_scene url=\"#S\"/></scene>\n";
    return text + "</COLLADA>\n";
}

inline std::string VisualScene(const std::string& nodes) {
    return "<library_visual_scenes><visual_scene id=\"S\">" + nodes + "</visual_scene></library_visual_scenes>\n";
}

// The converter is gone before the scene reaches the caller, so the scene must not depend on it.
// An empty text arrives as size 0, which the parser takes as "read up to the NUL"; std::string's
// data() always ends in one.
inline Scene Parse(const std::string& text, std::string* reason = nullptr, const char16_t* path = u"scene.dae") {
    ColladaConverter converter;
    InitColladaConverter(&converter);
    SceneRecord* scene = ParseColladaBuffer(&converter, path, text.data(), static_cast<uint32_t>(text.size()), reason);
    DestroyColladaConverter(&converter);
    return Scene(scene);
}

// Borrows the scene: the caller still owns it afterwards, whether or not the write succeeded.
inline bool Write(SceneRecord* scene, const std::u16string& path, std::string* reason = nullptr) {
    ColladaConverter converter;
    InitColladaConverter(&converter);
    bool written = WriteColladaFile(&converter, path.c_str(), scene, reason);
    DestroyColladaConverter(&converter);
    return written;
}

// A file of the running case's own.
inline std::u16string TestFile(const std::u16string& suffix) { return test_files::CasePath("kit_", suffix); }

using test_files::ReadFile;
using test_files::WriteFile;
using schema_check::SchemaErrors;

inline std::string Name(const char* field) { return std::string(field); }

}  // namespace fixture
