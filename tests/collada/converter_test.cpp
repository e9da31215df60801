/*
 * Runs the converter's two entry points, parsing from memory and writing to a path, and checks
 * both the results and what they leave behind. Most cases start from one shared camera document,
 * parse it into a scene and then inspect that scene or write it out. Failures must give a null
 * scene or false, and where a reason is asked for, it must not be empty. Cases that drive a
 * converter directly initialise it, free the returned scenes themselves and destroy it at the end;
 * the others leave this to the fixture. Files are made under per-case names and removed at the end
 * of the case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "collada_fixture.h"

namespace {

using fixture::Dae;
using fixture::Parse;
using fixture::VisualScene;

// The smallest document that yields a camera: visual scene "S" holds one node, which instances
// "cam". The node's translation 1 2 3 is what a later case reads back as positionZ 3.
const std::string kOneCamera = Dae(R"(<library_cameras><camera id="cam"><optics><technique_common>
  <perspective><yfov>40</yfov></perspective></technique_common></optics></camera></library_cameras>)" +
                                   VisualScene(R"(<node id="n"><translate>1 2 3</translate><instance_camera url="#cam"/></node>)"));

TEST(ParseColladaBuffer, DocumentsThatFailAndWhy) {
    // The row for another file edits the finished text: the first "#S" is the one in the scene's
    // url, because the visual scene's id is written without a '#'. The url becomes "other.dae#S"
    // while a visual scene "S" still exists locally, so resolving by the fragment alone would
    // wrongly succeed.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"malformed XML", "<COLLADA><library_lights></COLLADA>"},
        {"root other than COLLADA", "<?xml version=\"1.0\"?><scene/>"},
        {"empty text", ""},
        {"visual scene not in the document", Dae("<library_visual_scenes><visual_scene id=\"T\"/></library_visual_scenes>")},
        {"visual scene in another file", Dae(VisualScene("")).replace(Dae(VisualScene("")).find("#S"), 2, "other.dae#S")},
        {"scene naming a camera", Dae("<library_cameras><camera id=\"S\"/></library_cameras>")},
    };
    for (const Case& c : cases) {
        std::string reason;
        fixture::Scene scene = Parse(c.text, &reason);
        EXPECT_EQ(scene, nullptr) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        // A reason has to fit on one line, so multi-line parser output must not pass through
        // unchanged.
        EXPECT_EQ(reason.find('\n'), std::string::npos) << c.what;
    }
}

TEST(ParseColladaBuffer, NoSceneElementGivesAnEmptyScene) {
    // The node does instance the camera, but without a scene element nothing selects the visual
    // scene. A camera in the result would mean libraries were imported directly instead of through
    // the scene.
    fixture::Scene scene = Parse(Dae(R"(<library_cameras><camera id="cam"/></library_cameras>)" + VisualScene(
                                         "<node><instance_camera url=\"#cam\"/></node>"),
                                     false));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->cameras, nullptr);
    EXPECT_EQ(scene->lights, nullptr);
    EXPECT_EQ(scene->meshes, nullptr);
    EXPECT_EQ(scene->keyFrameSets, nullptr);
    // The expected value is 0.1f widened to double, about 0.10000000149. A plain 0.1 is too far
    // from it for EXPECT_DOUBLE_EQ.
    EXPECT_DOUBLE_EQ(scene->ambientRed, static_cast<double>(0.1f));  // the import defaults
}

TEST(ParseColladaBuffer, TextEndsAtSizeOrTheFirstNul) {
    ColladaConverter converter;
    InitColladaConverter(&converter);
    // The NUL is appended as a one-character string because a literal "\0<garbage" would be cut at
    // its NUL when joined, and the text would lose its tail.
    std::string text = kOneCamera + std::string(1, '\0') + "<garbage";
    // Size 0: up to the NUL. The whole size: the NUL still ends it.
    for (uint32_t size : {0u, static_cast<uint32_t>(text.size())}) {
        SceneRecord* scene = ParseColladaBuffer(&converter, u"a.dae", text.c_str(), size);
        ASSERT_NE(scene, nullptr) << size;
        EXPECT_NE(scene->cameras, nullptr);
        FreeScene(scene);
    }
    // A size that cuts the text short leaves it malformed.
    EXPECT_EQ(ParseColladaBuffer(&converter, u"a.dae", text.c_str(), 100), nullptr);
    DestroyColladaConverter(&converter);
}

TEST(ParseColladaBuffer, Utf16TextFails) {
    std::u16string wide = u"\ufeff" + platform::FromUtf8(kOneCamera);
    // The code units are passed as raw bytes, two for each, so that Parse sees the UTF-16 encoding
    // itself. In little-endian order the text begins FF FE 3C 00, which puts a NUL at the fourth
    // byte.
    std::string bytes(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    std::string reason;
    EXPECT_EQ(Parse(bytes, &reason), nullptr);
    EXPECT_FALSE(reason.empty());
}

TEST(ParseColladaBuffer, TwoParsesInARowLeaveTheFirstSceneToItsCaller) {
    ColladaConverter converter;
    InitColladaConverter(&converter);
    SceneRecord* first = ParseColladaBuffer(&converter, u"a.dae", kOneCamera.c_str(), 0);
    ASSERT_NE(first, nullptr);
    SceneRecord* second = ParseColladaBuffer(&converter, u"b.dae", kOneCamera.c_str(), 0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The converter points at its latest scene but does not own it: both scenes are freed below,
    // before the converter is destroyed, whereas the fixture's Parse destroys the converter first.
    // Both orders must work.
    EXPECT_EQ(converter.scene, second);
    ASSERT_NE(first->cameras, nullptr);
    // Read only after the second parse, so a parse that freed or reused the previous scene would
    // show here.
    EXPECT_DOUBLE_EQ(first->cameras->positionZ, 3.0);
    FreeScene(first);
    FreeScene(second);
    DestroyColladaConverter(&converter);
    EXPECT_EQ(converter.document, nullptr);
    EXPECT_EQ(converter.cameraImporter, nullptr);
}

TEST(ParseColladaBuffer, ReferencesToTheDocumentsOwnFileResolveWhateverThePathLength) {
    // The folder is the whole path up to its last separator, however long.
    std::u16string folder = u"C:\\";
    while (folder.size() < 400) folder += u"deep folder\\";
    // Each round adds 12 characters to the initial 3, so the folder ends at 3 + 34 * 12 = 411
    // characters, well past the 260 of the classic Windows path limit.
    std::u16string path = folder + u"self.dae";
    std::string text = kOneCamera;
    // The quotes are part of the match, so the whole attribute value is exchanged and the url
    // becomes "./self.dae#S", a relative reference that leads back to the document's own path.
    text.replace(text.find("\"#S\""), 4, "\"./self.dae#S\"");
    ColladaConverter converter;
    InitColladaConverter(&converter);
    SceneRecord* scene = ParseColladaBuffer(&converter, path.c_str(), text.c_str(), 0);
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->cameras, nullptr);
    FreeScene(scene);
    // Another file in the same folder is never opened: the reference fails.
    text.replace(text.find("./self.dae"), 10, "./else.dae");
    EXPECT_EQ(ParseColladaBuffer(&converter, path.c_str(), text.c_str(), 0), nullptr);
    DestroyColladaConverter(&converter);
}

TEST(WriteColladaFile, MissingFolderFailsAndWritesNothing) {
    fixture::Scene scene = Parse(kOneCamera);
    ASSERT_NE(scene, nullptr);
    // The slash makes the first part of the suffix a folder name. Nothing creates that folder, so
    // the target cannot be opened.
    std::u16string path = fixture::TestFile(u"_missing_folder/out.dae");
    std::string reason;
    EXPECT_FALSE(fixture::Write(scene.get(), path, &reason));
    EXPECT_FALSE(reason.empty());
    std::string text;
    EXPECT_FALSE(fixture::ReadFile(path, text));
}

TEST(WriteColladaFile, AFailedWriteLeavesThePreviousFileAsItWas) {
    fixture::Scene scene = Parse(kOneCamera);
    ASSERT_NE(scene, nullptr);
    // A folder in the target's place cannot be replaced by the written file.
    std::filesystem::path target(fixture::TestFile(u"_folder.dae"));
    // Clears what an interrupted run may have left: create_directory returns false for a folder
    // that already exists, which would stop the case at the next line.
    std::filesystem::remove_all(target);
    ASSERT_TRUE(std::filesystem::create_directory(target));
    // The file inside keeps the folder from being empty, so it cannot simply be removed to make
    // room, and its content shows whether the folder was touched.
    ASSERT_TRUE(fixture::WriteFile((target / "inside").u16string(), "previous"));
    EXPECT_FALSE(fixture::Write(scene.get(), target.u16string()));
    std::string text;
    ASSERT_TRUE(fixture::ReadFile((target / "inside").u16string(), text));
    EXPECT_EQ(text, "previous");
    // A failed save must also clear away its own temporary text.
    EXPECT_FALSE(std::filesystem::exists(target.u16string() + u".tmp"));
    std::filesystem::remove_all(target);

    // The counterpart: an ordinary file in the target's place is replaced, so the failure above
    // comes from the folder and not from the target already existing.
    std::u16string path = fixture::TestFile(u".dae");
    ASSERT_TRUE(fixture::WriteFile(path, "previous"));
    EXPECT_TRUE(fixture::Write(scene.get(), path));
    ASSERT_TRUE(fixture::ReadFile(path, text));
    EXPECT_NE(text.find("<COLLADA"), std::string::npos);
    platform::RemoveFile(path.c_str());
}

// Files that happen to have the names a save would take for its temporary text are the user's.
TEST(WriteColladaFile, FilesBesideTheTargetKeepTheirContent) {
    fixture::Scene scene = Parse(kOneCamera);
    ASSERT_NE(scene, nullptr);
    std::u16string path = fixture::TestFile(u".dae");
    std::vector<std::u16string> beside{path + u".tmp", path + u".1.tmp"};
    for (const std::u16string& name : beside) ASSERT_TRUE(fixture::WriteFile(name, "mine"));
    EXPECT_TRUE(fixture::Write(scene.get(), path));
    for (const std::u16string& name : beside) {
        std::string text;
        ASSERT_TRUE(fixture::ReadFile(name, text));
        EXPECT_EQ(text, "mine");
        platform::RemoveFile(name.c_str());
    }
    // With both names above taken, a save may move on to the next number; that file must not
    // remain either.
    EXPECT_FALSE(std::filesystem::exists(path + u".2.tmp"));
    std::string text;
    ASSERT_TRUE(fixture::ReadFile(path, text));
    EXPECT_NE(text.find("<COLLADA"), std::string::npos);
    platform::RemoveFile(path.c_str());
}

}  // namespace
