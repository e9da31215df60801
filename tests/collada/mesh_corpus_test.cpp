// Real documents: every one opens without an error from its geometry, and the strips and fans
// of the conformance suite's plane come in as their triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mesh_test_support.h"

namespace {

namespace fs = std::filesystem;
using meshtest::Harness;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> CorpusDocuments() {
    std::vector<fs::path> documents;
    std::error_code error;
    for (fs::recursive_directory_iterator it(DAE_CORPUS_DIR, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".dae") documents.push_back(it->path());
    std::sort(documents.begin(), documents.end());
    return documents;
}

TEST(MeshCorpus, EveryDocumentOpensAndImportsItsMeshes) {
    std::vector<fs::path> documents = CorpusDocuments();
    ASSERT_GT(documents.size(), 400u);
    size_t meshes = 0;
    for (const fs::path& path : documents) {
        SCOPED_TRACE(path.string());
        std::string text = ReadFile(path);
        Harness harness;
        bool loaded = false;
        EXPECT_NO_THROW(loaded = harness.Load(text, path.parent_path().u16string() + u"/"));
        if (!loaded) {
            // Only a visual scene in another file may keep a document from loading: such
            // references are never followed. A mesh never does.
            for (const auto& message : harness.handler().messages())
                if (message.level == kit::ErrorLevel::kError)
                    EXPECT_EQ(message.text.rfind("the visual scene", 0), 0u) << message.text;
            continue;
        }
        EXPECT_NO_THROW(harness.ImportAll());
        for (const MeshRecord* mesh : harness.Meshes()) {
            ++meshes;
            for (int32_t i = 0; i < mesh->faceCount; ++i)
                for (int32_t j = 0; j < mesh->faces[i].cornerCount; ++j) {
                    ASSERT_LT(mesh->faces[i].positionIndices[j], std::max(mesh->vertexCount, 1));
                    ASSERT_LT(mesh->faces[i].normalIndices[j], std::max(mesh->normalCount, 1));
                    ASSERT_LT(mesh->faces[i].texcoordIndices[j], std::max(mesh->texcoordCount, 1));
                }
        }
    }
    EXPECT_GT(meshes, 300u);
}

int32_t FaceCount(const std::string& file) {
    Harness harness;
    std::string text = ReadFile(fs::path(DAE_CORPUS_DIR) / "cts/StandardDataSets/collada_other/library_geometries/geometry/mesh" / file);
    EXPECT_TRUE(harness.Load(text)) << file;
    harness.ImportAll();
    int32_t faces = 0;
    for (const MeshRecord* mesh : harness.Meshes()) {
        for (int32_t i = 0; i < mesh->faceCount; ++i) EXPECT_EQ(mesh->faces[i].cornerCount, 3);
        faces += mesh->faceCount;
    }
    return faces;
}

// Counted from the files: a strip or fan of n corners is n - 2 triangles; the fan file also
// holds 4040 plain triangles. The line file's geometries hold lines only.
TEST(MeshCorpus, SeymourPlaneStripsAndFansGiveTheirTriangleCounts) {
    EXPECT_EQ(FaceCount("tristrips/seymour_plane_tristrips/seymour_plane_tristrips.dae"), 11727 + 831);
    EXPECT_EQ(FaceCount("trifans/seymour_plane_trifans/seymour_plane_trifans.dae"), 14477 + 792);
    EXPECT_EQ(FaceCount("lines/seymour_plane_lines/seymour_plane_lines.dae"), 0);
}

}  // namespace
