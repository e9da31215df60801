// Saving a 3D layer through the real module: write prepare and write start on the scene the host
// kept from an open, on empty scenes, and on what must not overwrite the file already there.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "collada/collada_converter.h"
#include "host/basic_suite.h"
#include "host/buffer_suite.h"
#include "host/descriptor/descriptor_handle_format.h"
#include "host/descriptor/host_descriptor_suites.h"
#include "scene/descriptor_suites.h"
#include "scene/scene_descriptor.h"
#include "scene/scene_operations.h"
#include "tests/collada/schema_check.h"
#include "tests/shell/document_fixture.h"

namespace {

constexpr char kPrevious[] = "the previous document";

class SaveDocument : public document::DocumentTest {
protected:
    // Opens the camera-and-lights document and keeps the layer's scene, as the host does.
    Handle OpenScene() {
        host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights));
        EXPECT_TRUE(outcome.ok());
        return outcome.scene;
    }

    static size_t Count(const host::Descriptor& tree, const char (&listKey)[5]) {
        const host::Value* list = tree.Find(MakeFourCC(listKey));
        return list != nullptr ? list->list.items.size() : 0;
    }

    // A triangle mesh named `name` over three vertices with one normal and one texture
    // coordinate; `normal` and `texcoord` are the indices every corner of its first face gets, its
    // second face has both. A node set of `instanceName` moves it with two position keys.
    static Handle MeshScene(const std::string& name, int32_t normal, int32_t texcoord, const std::string& instanceName) {
        SceneRecord* scene = static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord)));
        MeshRecord* mesh = NewMeshRecord(scene);
        std::memcpy(mesh->name, name.c_str(), name.size() + 1);
        mesh->vertexCount = 3;
        mesh->vertices = static_cast<double*>(CheckedAlloc(9 * sizeof(double)));
        const double positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        std::memcpy(mesh->vertices, positions, sizeof positions);
        mesh->normalCount = mesh->texcoordCount = 1;
        mesh->normals = static_cast<double*>(CheckedAlloc(3 * sizeof(double)));
        mesh->normals[0] = mesh->normals[1] = 0;
        mesh->normals[2] = 1;
        mesh->texcoords = static_cast<double*>(CheckedAlloc(2 * sizeof(double)));
        mesh->texcoords[0] = mesh->texcoords[1] = 0.5;
        mesh->faceCount = 2;
        mesh->faces = static_cast<FaceRecord*>(CheckedAlloc(2 * sizeof(FaceRecord)));
        for (int32_t f = 0; f < 2; ++f) {
            FaceRecord& face = mesh->faces[f];
            face.cornerCount = 3;
            face.materialIndex = -1;
            int32_t** lists[] = {&face.positionIndices, &face.normalIndices, &face.texcoordIndices, &face.extraIndices};
            for (int32_t** list : lists) *list = static_cast<int32_t*>(CheckedAlloc(3 * sizeof(int32_t)));
            for (int32_t k = 0; k < 3; ++k) {
                face.positionIndices[k] = k;
                face.normalIndices[k] = f == 0 ? normal : 0;
                face.texcoordIndices[k] = f == 0 ? texcoord : 0;
            }
        }
        KeyFrameSet* set = NewKeyFrameSet();
        AppendToList(&scene->keyFrameSets, set);
        std::memcpy(set->instanceName, instanceName.c_str(), instanceName.size() + 1);
        std::memcpy(set->name, instanceName.c_str(), instanceName.size() + 1);
        set->kind = kKeyFrameSetNode;
        KeyTrack* track = NewKeyTrack(0, 2);
        track->keys[1].frame = 30;
        track->keys[1].vectorX = 2;
        AppendToList(&set->positionTracks, track);
        Handle handle = nullptr;
        EXPECT_EQ(SceneToDescriptor(host::HostDescriptorSuite(), host::HostListSuite(), scene, &handle), 1);
        FreeScene(scene);
        return handle;
    }

    // The scene records the module reads from a saved document.
    static SceneRecord* ParseFile(const std::u16string& path) {
        const std::string bytes = document::ReadFile(path);
        ColladaConverter converter;
        InitColladaConverter(&converter);
        SceneRecord* scene =
            ParseColladaBuffer(&converter, path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
        DestroyColladaConverter(&converter);
        return scene;
    }

    static size_t Occurrences(const std::string& text, const std::string& what) {
        size_t count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
        return count;
    }

    static std::vector<int32_t> LightTypes(const host::Descriptor& tree) {
        std::vector<int32_t> types;
        const host::Value* list = tree.Find(MakeFourCC("lite"));
        if (list == nullptr) return types;
        for (const host::ListItem& item : list->list.items) {
            const host::Value* type = item.object.Find(MakeFourCC("Type"));
            types.push_back(type != nullptr ? type->integer : -1);
        }
        return types;
    }
};

// A preview read start that no read finish followed leaves its buffer: write prepare frees it.
TEST_F(SaveDocument, WritePrepareFreesTheBufferAPreviewReadLeft) {
    host::OpenOptions options;
    options.preview = true;
    options.lastSelector = 2;
    host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
    ASSERT_EQ(outcome.results, (std::vector<int16_t>{0, 0}));
    ASSERT_EQ(host::LiveBufferCount(), 1);
    EXPECT_EQ(session().Run(13), 0);
    EXPECT_EQ(host::LiveBufferCount(), 0);
    EXPECT_EQ(session().globals()->bufferId, 0u);
    EXPECT_EQ(session().globals()->bandBuffer, nullptr);
    EXPECT_EQ(session().Run(4), 0);
    EXPECT_EQ(session().TakeProblems(), std::vector<std::string>{});
}

TEST_F(SaveDocument, ASavedLayerOpensAgainWithTheSameScene) {
    Handle scene = OpenScene();
    ASSERT_NE(scene, nullptr);
    const std::u16string saved = TestFile(u"_saved.dae");
    const int32_t acquiresBefore = host::SuiteAcquireCount(kDescriptorSuiteId, kDescriptorSuiteVersion);
    // The first save after the module was loaded acquires its suites in the same call.
    EXPECT_EQ(host::SaveDocument(session(), scene, saved), 0);
    EXPECT_EQ(host::SuiteAcquireCount(kDescriptorSuiteId, kDescriptorSuiteVersion), acquiresBefore + 1);
    EXPECT_EQ(host::OutstandingSuites(kListSuiteId, kListSuiteVersion), 1);
    // A second save converts its own scene and keeps the suites it holds.
    const std::u16string again = TestFile(u"_again.dae");
    EXPECT_EQ(host::SaveDocument(session(), scene, again), 0);
    EXPECT_EQ(host::SuiteAcquireCount(kDescriptorSuiteId, kDescriptorSuiteVersion), acquiresBefore + 1);
    EXPECT_EQ(document::ReadFile(saved), document::ReadFile(again));
    EXPECT_EQ(host::ModuleOwnedObjectCount(), 0u);

    host::OpenOutcome& reopened = Open(saved);
    ASSERT_TRUE(reopened.ok());
    host::Descriptor before, after;
    ASSERT_TRUE(host::TreeFromHandle(scene, &before));
    ASSERT_TRUE(host::TreeFromHandle(reopened.scene, &after));
    EXPECT_EQ(Count(after, "lite"), 2u);
    EXPECT_EQ(Count(after, "caml"), 1u);
    EXPECT_EQ(LightTypes(after), LightTypes(before));
    // Read continue, after the saves, let go of the suites they kept.
    EXPECT_EQ(host::OutstandingSuites(kDescriptorSuiteId, kDescriptorSuiteVersion), 0);
}

TEST_F(SaveDocument, AnEmptySceneWritesADocumentWithAnEmptyScene) {
    SceneRecord* empty = static_cast<SceneRecord*>(CheckedAlloc(sizeof(SceneRecord)));
    ASSERT_NE(empty, nullptr);
    Handle scene = nullptr;
    ASSERT_EQ(SceneToDescriptor(host::HostDescriptorSuite(), host::HostListSuite(), empty, &scene), 1);
    FreeScene(empty);
    const std::u16string saved = TestFile(u"_empty.dae");
    EXPECT_EQ(host::SaveDocument(session(), scene, saved), 0);
    const std::string text = document::ReadFile(saved);
    EXPECT_NE(text.find("<visual_scene"), std::string::npos);
    EXPECT_NE(text.find("<node id=\"empty-node\"/>"), std::string::npos);  // the one node a visual scene needs
    host::DisposeHandle(scene);
}

// Hosts that use a negative index for a corner without normal or texture coordinate: the save
// keeps the mesh, and only the corners that have them carry them.
TEST_F(SaveDocument, CornersWithoutNormalOrTexcoordAreSaved) {
    struct Case {
        const char* what;
        int32_t normal, texcoord;
        size_t normalInputs, texcoordInputs;  // of the two faces' polygon sets
    } cases[] = {
        {"every corner has both", 0, 0, 1, 1},
        {"no normal", -1, 0, 1, 2},
        {"no texture coordinate", 0, -1, 2, 1},
        {"neither", -1, -1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Handle scene = MeshScene("corners", c.normal, c.texcoord, "corners");
        const std::u16string saved = TestFile(u"_corners.dae");
        EXPECT_EQ(host::SaveDocument(session(), scene, saved), 0);
        host::DisposeHandle(scene);
        const std::string text = document::ReadFile(saved);
        EXPECT_EQ(schema_check::SchemaErrors(text), "");
        EXPECT_EQ(Occurrences(text, "<geometry "), 1u);
        EXPECT_EQ(Occurrences(text, "semantic=\"NORMAL\""), c.normalInputs);
        EXPECT_EQ(Occurrences(text, "semantic=\"TEXCOORD\""), c.texcoordInputs);

        SceneRecord* reread = ParseFile(saved);
        ASSERT_NE(reread, nullptr);
        ASSERT_NE(reread->meshes, nullptr);
        EXPECT_EQ(reread->meshes->faceCount, 2);
        FreeScene(reread);
    }
}

// Mesh names come back from the host cut to 39 characters, instance names to 79: a node set whose
// instance name is longer than 39 still animates its mesh.
TEST_F(SaveDocument, AnimationFindsMeshesWhoseNamesTheHostCut) {
    for (size_t length : {20u, 39u, 40u, 60u, 79u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        Handle scene = MeshScene(name, 0, 0, name);
        const std::u16string saved = TestFile(u"_cut.dae");
        EXPECT_EQ(host::SaveDocument(session(), scene, saved), 0);
        host::DisposeHandle(scene);
        const std::string text = document::ReadFile(saved);
        EXPECT_EQ(schema_check::SchemaErrors(text), "");
        EXPECT_GE(Occurrences(text, "<channel "), 1u);
    }
}

// Whatever stops a save, the file it would have replaced stays as it was and no temporary
// file is left beside it.
TEST_F(SaveDocument, AFailedSaveLeavesThePreviousFileIntact) {
    Handle scene = OpenScene();
    ASSERT_NE(scene, nullptr);
    Handle garbage = host::NewHandle(64, "not a tree");
    std::memset(*garbage, 0x5A, 64);
    struct Case {
        const char* name;
        Handle scene;
        void (*before)();
        void (*after)();
    } cases[] = {
        // First, while the module holds no suites: a save keeps those it acquires.
        {"no descriptor suite", scene, [] { host::FailSuiteAcquire(kDescriptorSuiteId, kDescriptorSuiteVersion, true); },
         [] { host::FailSuiteAcquire(kDescriptorSuiteId, kDescriptorSuiteVersion, false); }},
        {"no scene handle", nullptr, [] {}, [] {}},
        {"a handle holding no tree", garbage, [] {}, [] {}},
        {"the tree cannot be read", scene, [] { host::FailDescriptorAllocationAt(1); },
         [] { host::FailDescriptorAllocationAt(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string target = TestFile(u"_target.dae");
        ASSERT_TRUE(document::WriteFile(target, kPrevious));
        c.before();
        EXPECT_EQ(host::SaveDocument(session(), c.scene, target), kResultFileFailed);
        c.after();
        EXPECT_EQ(document::ReadFile(target), kPrevious);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(target + u".tmp")));
        EXPECT_EQ(host::ModuleOwnedObjectCount(), 0u);
        EXPECT_EQ(session().TakeProblems(), std::vector<std::string>{});
    }

    // The document cannot be written: a folder stands where the file would go.
    const std::u16string target = TestFile(u"_blocked.dae");
    const std::filesystem::path blocker(target);
    std::filesystem::remove_all(blocker);
    ASSERT_TRUE(std::filesystem::create_directory(blocker));
    ASSERT_TRUE(document::WriteFile((blocker / "inside").u16string(), kPrevious));
    EXPECT_EQ(host::SaveDocument(session(), scene, target), kResultFileFailed);
    EXPECT_EQ(document::ReadFile((blocker / "inside").u16string()), kPrevious);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(target + u".tmp")));
    std::filesystem::remove_all(blocker);
    // Once it can, the same save writes the file.
    EXPECT_EQ(host::SaveDocument(session(), scene, target), 0);
    EXPECT_NE(document::ReadFile(target).find("<COLLADA"), std::string::npos);
    host::DisposeHandle(garbage);
}

TEST_F(SaveDocument, APathThatDoesNotFitWritesNothing) {
    Handle scene = OpenScene();
    ASSERT_NE(scene, nullptr);
    std::u16string folder;
    ASSERT_TRUE(platform::TempFolder(folder));
    const std::u16string tooLong = folder + std::u16string(2048, u'x');
    EXPECT_EQ(host::SaveDocument(session(), scene, tooLong), kResultFileFailed);
    EXPECT_EQ(host::ModuleOwnedObjectCount(), 0u);
}

// Every host allocation of the save, made to fail in turn: the save fails and the file stays.
TEST_F(SaveDocument, EachFailedHostAllocationFailsTheSaveCleanly) {
    Handle scene = OpenScene();
    ASSERT_NE(scene, nullptr);
    const std::u16string target = TestFile(u"_target.dae");
    for (int32_t n = 1; n < 200; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(document::WriteFile(target, kPrevious));
        host::ResetDescriptorAllocationCount();
        host::FailDescriptorAllocationAt(n);
        const int16_t result = host::SaveDocument(session(), scene, target);
        const int32_t made = host::DescriptorAllocationCount();
        host::FailDescriptorAllocationAt(0);
        EXPECT_EQ(host::ModuleOwnedObjectCount(), 0u);
        if (made < n) {
            EXPECT_EQ(result, 0);
            break;
        }
        EXPECT_EQ(result, kResultFileFailed);
        EXPECT_EQ(document::ReadFile(target), kPrevious);
    }
}

}  // namespace
