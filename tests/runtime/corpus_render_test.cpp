// Documents of the corpus rendered through the runtime's document loading, written as PNG files
// for the eye. Skipped while no document translation is linked into the runtime.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/runtime/instance_fixture.h"
#include "tests/runtime/png_files.h"

namespace {

const int32_t kSize = 256;

Q7KRuntimeStream* ZQ_CDECL OpenFile(const char16_t* path, void*) {
    std::vector<uint8_t> bytes = pngs::ReadFile(path);
    if (bytes.empty()) return nullptr;
    return streams::TestStream::OnHeap(std::move(bytes))->AsStream();
}

struct CorpusCase {
    const char* name;
    const char* path;  // under the corpus folder
};

void PrintTo(const CorpusCase& c, std::ostream* out) { *out << c.name; }

class CorpusRenderTest : public InstanceTest, public ::testing::WithParamInterface<CorpusCase> {};

TEST_P(CorpusRenderTest, RendersCoveredAndFramed) {
    std::string path = std::string(CORPUS_DIR "/") + GetParam().path;
    std::u16string widePath = platform::FromUtf8(path);
    std::vector<uint8_t> bytes = pngs::ReadFile(widePath);
    ASSERT_FALSE(bytes.empty()) << path;
    streams::TestStream document(bytes, widePath);
    ASSERT_EQ(v_->LoadStream(instance_, document.AsStream(), 0, 0), 1) << path;
    v_->CompleteLoad(instance_, 0, 1, -1);
    RuntimeBounds bounds{};
    v_->GetProperty(instance_, PropBounds, &bounds, 0);
    ASSERT_NE(std::memcmp(bounds.boundsMax, bounds.boundsMin, sizeof bounds.boundsMax), 0) << "no geometry in " << path;
    v_->SetFileOpenCallback(instance_, OpenFile, nullptr);
    RuntimeBackgroundColor background{{0.7, 0.7, 0.7, 1.0}};
    v_->SetProperty(instance_, PropBackgroundColor, &background);
    std::vector<uint8_t> image = RenderImage(kSize, kSize, 64);

    std::string out = std::string(RENDER_OUTPUT_DIR "/") + GetParam().name + ".png";
    EXPECT_TRUE(pngs::WriteBgra(out, kSize, kSize, image)) << out;
    // Geometry is told from the background by colour: the background is opaque grey.
    int32_t covered = 0, minX = kSize, maxX = -1, minY = kSize, maxY = -1;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x) {
            const uint8_t* p = &image[(y * kSize + x) * 4];
            if (p[0] == 179 && p[1] == 179 && p[2] == 179) continue;
            ++covered;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    EXPECT_GT(covered, kSize * kSize / 200) << out;
    EXPECT_LT(covered, kSize * kSize) << out;
    // Framed: the model's extent is centred in the middle half of the image and not a sliver.
    EXPECT_GT((minX + maxX) / 2, kSize / 4);
    EXPECT_LT((minX + maxX) / 2, 3 * kSize / 4);
    EXPECT_GT((minY + maxY) / 2, kSize / 4);
    EXPECT_LT((minY + maxY) / 2, 3 * kSize / 4);
    EXPECT_GT(std::max(maxX - minX, maxY - minY), kSize / 5);
}

const CorpusCase kDocuments[] = {
    {"duck", "cts/StandardDataSets/collada/library_geometries/geometry/mesh/triangles/duck_triangles/duck_triangles.dae"},
    {"coke_can", "gazebo/coke_can/meshes/coke_can.dae"},
    {"point_3_lights", "cts/StandardDataSets/collada/library_lights/point/point_3_lights/point_3_lights.dae"},
};

INSTANTIATE_TEST_SUITE_P(Documents, CorpusRenderTest, ::testing::ValuesIn(kDocuments),
                         [](const ::testing::TestParamInfo<CorpusCase>& info) { return std::string(info.param.name); });

}  // namespace
