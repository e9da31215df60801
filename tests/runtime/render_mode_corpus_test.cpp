// A real textured model in every render mode: each draws something, no two alike.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/runtime/instance_fixture.h"
#include "tests/runtime/png_files.h"

namespace {

const char kDuck[] =
    "cts/StandardDataSets/collada/library_geometries/geometry/mesh/triangles/duck_triangles/duck_triangles.dae";

Q7KRuntimeStream* ZQ_CDECL OpenTexture(const char16_t* path, void*) {
    std::vector<uint8_t> bytes = pngs::ReadFile(path);
    // An empty result from ReadFile becomes a null stream; otherwise the stream takes over the
    // bytes and lives on the heap, as it must outlast this call.
    return bytes.empty() ? nullptr : streams::TestStream::OnHeap(std::move(bytes))->AsStream();
}

TEST_F(InstanceTest, TheCorpusDuckInEveryRenderMode) {
    std::u16string path = platform::FromUtf8(std::string(CORPUS_DIR "/") + kDuck);
    std::vector<uint8_t> bytes = pngs::ReadFile(path);
    ASSERT_FALSE(bytes.empty());
    streams::TestStream document(bytes, path);
    ASSERT_EQ(v_->LoadStream(instance_, document.AsStream(), 0, 0), 1);
    v_->CompleteLoad(instance_, 0, 1, -1);
    v_->SetFileOpenCallback(instance_, OpenTexture, nullptr);
    RuntimeBackgroundColor background{{0.7, 0.7, 0.7, 1.0}};
    v_->SetProperty(instance_, PropBackgroundColor, &background);
    // The record is read first so that its other fields go back unchanged; the loop replaces only
    // the mode value.
    RuntimeRenderModeRecord mode;
    ASSERT_EQ(v_->GetProperty(instance_, PropRenderMode, &mode, 0), 1);
    std::vector<std::vector<uint8_t>> pictures;
    for (int32_t value = 0; value < 16; ++value) {
        mode.renderModeValue = value;
        v_->SetProperty(instance_, PropRenderMode, &mode);
        pictures.push_back(RenderImage(192, 192, 64));
        int drawn = 0;
        // Looks at the first byte of each four-byte pixel. The background's 0.7 * 255 is 178.5,
        // which rounds to 179. A drawn pixel that happens to hold 179 there is not counted, so the
        // count can only be too low.
        for (size_t i = 0; i < pictures.back().size(); i += 4) drawn += pictures.back()[i] != 179;
        EXPECT_GT(drawn, 20) << "mode " << value;
        // Compares with each earlier picture, so the 16 modes make 120 pairs.
        for (int32_t other = 0; other < value; ++other) EXPECT_NE(pictures[other], pictures.back()) << other << " " << value;
    }
}

}  // namespace
