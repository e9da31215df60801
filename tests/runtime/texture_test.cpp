/*
 * Tests image decoding on its own, then follows a scene's textures through the runtime's function
 * table: loading, drawing, listing, resampling, replacing and writing to a file. The fixture acts
 * as the file system: a test puts paths and bytes into a list, and the file-open callback records
 * each request and answers from that list. Most results are read back from a rendered picture of a
 * square facing the viewer. Files must be listed before the first call that needs the image.
 */
#include <cstring>

#include "platform/platform.h"
#include "runtime/texture_set.h"
#include "tests/runtime/instance_fixture.h"
#include "tests/runtime/png_files.h"

#include <stb_image_write.h>

namespace {

const int32_t kSize = 24;

std::vector<uint8_t> Uniform(int32_t width, int32_t height, std::vector<uint8_t> rgba) {
    std::vector<uint8_t> pixels;
    for (int32_t i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    return pixels;
}

// The stb writers may deliver one image in several pieces, so the bytes are added to the vector
// passed as context and never replace what is there.
void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

TEST(ImageDecodeTest, TheFourFormatsDecode) {
    std::vector<uint8_t> rgba = Uniform(4, 4, {200, 40, 90, 255});
    // JPEG is lossy and gets a tolerance of 6; the other three must return the exact colour.
    struct Case {
        const char* format;
        int tolerance;
        std::vector<uint8_t> bytes;
    } cases[] = {{"png", 0, {}}, {"tga", 0, {}}, {"bmp", 0, {}}, {"jpeg", 6, {}}};
    stbi_write_png_to_func(Append, &cases[0].bytes, 4, 4, 4, rgba.data(), 16);
    stbi_write_tga_to_func(Append, &cases[1].bytes, 4, 4, 4, rgba.data());
    stbi_write_bmp_to_func(Append, &cases[2].bytes, 4, 4, 4, rgba.data());
    stbi_write_jpg_to_func(Append, &cases[3].bytes, 4, 4, 4, rgba.data(), 95);
    for (const Case& c : cases) {
        rt::Image image;
        ASSERT_TRUE(rt::DecodeImage(c.bytes.data(), c.bytes.size(), image)) << c.format;
        ASSERT_EQ(image.width, 4);
        ASSERT_EQ(image.height, 4);
        // Looks at pixel 5, column 1 of row 1, and only at its colour, since JPEG stores no alpha.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(image.rgba[5 * 4 + k], rgba[k], c.tolerance) << c.format;
    }
    rt::Image image;
    const uint8_t junk[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    // Bytes of no known format and an empty input must both be refused with false.
    EXPECT_FALSE(rt::DecodeImage(junk, sizeof junk, image));
    EXPECT_FALSE(rt::DecodeImage(nullptr, 0, image));
}

// A white square with a constant material whose diffuse map is `path`; files come from `files`.
class TextureTest : public InstanceTest {
protected:
    void LoadTextured(const char* path, double offsetU = 0) {
        scene_ = scenes::NewScene();
        // White with constant shading, so no light alters the colour and the picture shows the
        // texture's own values.
        MaterialRecord* material = scenes::AddMaterial(scene_.get(), {1, 1, 1}, kShadingConstant);
        std::strcpy(material->maps[kMapDiffuse].imagePath, path);
        material->maps[kMapDiffuse].offsetU = offsetU;
        // A second path in Windows form, which gives the scene two textures. The tests of names
        // and indices rely on that count.
        std::strcpy(material->maps[kMapGlow].imagePath, "C:\\maps\\glow.png");
        scenes::AddSquare(scene_.get(), 1.0, 0.0, 0);
        ASSERT_TRUE(LoadCell(scene_.get()));
        v_->SetFileOpenCallback(instance_, &TextureTest::Open, this);
    }

    // Static because the runtime takes a plain function; the fixture comes back through the
    // context pointer. The stream is handed over with its one reference, so the runtime's Release
    // deletes it. Null means the file cannot be opened.
    static Q7KRuntimeStream* ZQ_CDECL Open(const char16_t* path, void* context) {
        auto* self = static_cast<TextureTest*>(context);
        self->opened_.push_back(path);
        for (auto& [name, bytes] : self->files_)
            if (name == path) {
                // The bytes are copied into the stream, so the list stays whole for a later load
                // of the same path.
                streams::TestStream* stream = streams::TestStream::OnHeap(bytes);
                self->handed_.push_back(stream);
                return stream->AsStream();
            }
        return nullptr;
    }

    std::vector<uint8_t> Centre() {
        std::vector<uint8_t> image = RenderImage(kSize, kSize);
        // The middle pixel, row 12 and column 12, starts at byte (12 * 24 + 12) * 4 = 1200.
        // Pictures hold blue first, so the bytes are swapped to compare with colours written red
        // first.
        const uint8_t* p = &image[(kSize / 2 * kSize + kSize / 2) * 4];
        return {p[2], p[1], p[0]};
    }

    scenes::ScenePtr scene_;
    std::vector<std::pair<std::u16string, std::vector<uint8_t>>> files_;
    std::vector<std::u16string> opened_;
    std::vector<streams::TestStream*> handed_;
};

TEST_F(TextureTest, DiffuseMapIsReadThroughTheCallbackOnceAndReleased) {
    files_.push_back({u"/scenes/wood.png", pngs::Encode(2, 2, Uniform(2, 2, {200, 40, 90, 255}))});
    LoadTextured("wood.png");
    EXPECT_EQ(Centre(), (std::vector<uint8_t>{200, 40, 90}));
    // The second picture must come from the image already loaded, as the count of opened files
    // below shows. That count of 1 also means that drawing does not ask for the glow map.
    EXPECT_EQ(Centre(), (std::vector<uint8_t>{200, 40, 90}));
    ASSERT_EQ(opened_.size(), 1u);  // relative to the scene's folder, and only once
    EXPECT_EQ(opened_[0], u"/scenes/wood.png");
    // The heap stream deleted itself on the runtime's Release; nothing leaks under the sanitizer.
}

TEST_F(TextureTest, MissingOrBrokenImageIsNeutralAndSaysSo) {
    files_.push_back({u"/scenes/broken.png", {'j', 'u', 'n', 'k'}});
    for (const char* path : {"missing.png", "broken.png"}) {
        // Cleared so that the message about the first path cannot satisfy the check for the
        // second.
        texts_.clear();
        LoadTextured(path);
        std::vector<uint8_t> neutral = Centre();
        EXPECT_EQ(neutral, (std::vector<uint8_t>{128, 128, 128})) << path;
        EXPECT_TRUE(Said(u"texture not found: /scenes/")) << path;
    }
}

TEST_F(TextureTest, OffsetShiftsTheRepeatedImage) {
    // Left texel red, right texel blue; the offset by half the width swaps them.
    files_.push_back({u"/scenes/halves.png", pngs::Encode(2, 1, {255, 0, 0, 255, 0, 0, 255, 255})});
    auto dominant = [&](double offsetU) {
        LoadTextured("halves.png", offsetU);
        std::vector<uint8_t> image = RenderImage(kSize, kSize);
        // Two pixels left of the middle, inside the left half of the square. Comparing red with
        // blue is enough to tell which texel is there.
        const uint8_t* left = &image[(kSize / 2 * kSize + kSize / 2 - 2) * 4];
        return left[2] > left[0] ? 'r' : 'b';
    };
    EXPECT_EQ(dominant(0), 'r');
    EXPECT_EQ(dominant(0.5), 'b');
    // A whole-width offset is one full repeat and brings the first picture back.
    EXPECT_EQ(dominant(1.0), 'r');
}

TEST_F(TextureTest, NamesListEveryDistinctPathWithItsSlots) {
    LoadTextured("wood.png");
    ASSERT_EQ(v_->GetTextureCount(instance_), 2);
    std::vector<char16_t> name(kTextureNameUnits, u'x');
    // The result is a set of bits, one for each map slot that uses the path. The name is the path
    // as the material stores it, not joined to the scene's folder.
    EXPECT_EQ(v_->GetTextureName(instance_, 0, name.data()), 1 << kMapDiffuse);
    EXPECT_EQ(std::u16string(name.data()), u"wood.png");
    EXPECT_EQ(v_->GetTextureName(instance_, 1, name.data()), 1 << kMapGlow);
    EXPECT_EQ(std::u16string(name.data()), u"C:\\maps\\glow.png");
    // Marks the buffer so that the last check can show that an index out of range returns 0 and
    // writes no name.
    name[0] = u'x';
    EXPECT_EQ(v_->GetTextureName(instance_, 2, name.data()), 0);
    EXPECT_EQ(v_->GetTextureName(instance_, -1, name.data()), 0);
    EXPECT_EQ(name[0], u'x');
}

// Red and green above blue and half-transparent white. The four texels differ, so swapped rows,
// columns or channels, or a lost alpha, would show.
const std::vector<uint8_t> kQuarters = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

TEST_F(TextureTest, QueryResamplesToTheAskedSizeInBlueGreenRedAlpha) {
    files_.push_back({u"/scenes/quarters.png", pngs::Encode(2, 2, kQuarters)});
    LoadTextured("quarters.png");
    // Asks for 4 x 2 from a 2 x 2 image: each texel appears twice across and the rows stay as they
    // are. Red, stored as 255, 0, 0, 255, comes back as 0, 0, 255, 255.
    RuntimeImage image{4, 2, 0, nullptr};
    ASSERT_EQ(v_->QueryTextureImage(instance_, 0, &image), 1);
    EXPECT_EQ(image.rowBytes, 16);
    ASSERT_NE(image.pixels, nullptr);
    std::vector<uint8_t> got(image.pixels, image.pixels + 32);
    const std::vector<uint8_t> expected = {0,   0,   255, 255, 0,   0,   255, 255, 0,   255, 0,   255, 0,   255, 0,   255,
                                           255, 0,   0,   255, 255, 0,   0,   255, 255, 255, 255, 128, 255, 255, 255, 128};
    EXPECT_EQ(got, expected);
    for (auto [width, height] : {std::pair{0, 2}, {2, -1}, {9000, 2}}) {
        // The row size and pointer start with leftover values to prove that a refused query resets
        // both. The pointer only has to be non-null.
        RuntimeImage refused{width, height, 77, reinterpret_cast<uint8_t*>(&image)};
        EXPECT_EQ(v_->QueryTextureImage(instance_, 0, &refused), 0);
        EXPECT_EQ(refused.rowBytes, 0);
        EXPECT_EQ(refused.pixels, nullptr);
    }
    RuntimeImage outside{2, 2, 77, nullptr};
    EXPECT_EQ(v_->QueryTextureImage(instance_, 5, &outside), 0);
    EXPECT_EQ(outside.rowBytes, 0);
}

TEST_F(TextureTest, ReplacementRendersUntilRestored) {
    files_.push_back({u"/scenes/wood.png", pngs::Encode(1, 1, {200, 40, 90, 255})});
    files_.push_back({u"/other/red.png", pngs::Encode(1, 1, {255, 0, 0, 255})});
    LoadTextured("wood.png");
    EXPECT_EQ(Centre(), (std::vector<uint8_t>{200, 40, 90}));
    EXPECT_EQ(v_->SetTextureSource(instance_, 0, u"/other/red.png"), 1);
    EXPECT_EQ(Centre(), (std::vector<uint8_t>{255, 0, 0}));
    // A replacement that cannot be opened returns 0 and leaves the previous one in use, so the
    // square is still red.
    EXPECT_EQ(v_->SetTextureSource(instance_, 0, u"/other/missing.png"), 0);
    EXPECT_EQ(Centre(), (std::vector<uint8_t>{255, 0, 0}));
    // Null removes the replacement and brings back the scene's own image. It still needs a valid
    // index, as the last line shows.
    EXPECT_EQ(v_->SetTextureSource(instance_, 0, nullptr), 1);
    EXPECT_EQ(Centre(), (std::vector<uint8_t>{200, 40, 90}));
    EXPECT_EQ(v_->SetTextureSource(instance_, 3, nullptr), 0);
}

TEST_F(TextureTest, WrittenFileDecodesToTheImage) {
    files_.push_back({u"/scenes/quarters.png", pngs::Encode(2, 2, kQuarters)});
    LoadTextured("quarters.png");
    EXPECT_EQ(v_->PrepareTextureExport(instance_, 0), 1);
    // The scene has two textures, so 2 is the first index past the end.
    EXPECT_EQ(v_->PrepareTextureExport(instance_, 2), 0);
    std::u16string folder;
    ASSERT_TRUE(platform::TempFolder(folder));
    // The accented letter checks that a path outside ASCII survives the way to the file and back.
    std::u16string path = folder + u"runtime-written-texture-\u00e9.png";
    ASSERT_EQ(v_->WriteTextureFile(instance_, 0, path.c_str(), 0), 1);
    std::vector<uint8_t> bytes = pngs::ReadFile(path);
    ASSERT_FALSE(bytes.empty());
    // The bytes are already in memory, so the file can go before the checks that might end the
    // test early.
    platform::RemoveFile(path.c_str());
    rt::Image image;
    ASSERT_TRUE(rt::DecodeImage(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.width, 2);
    // Compares all 16 bytes, so the alpha of 128 must survive the file as well as the colours.
    EXPECT_EQ(image.rgba, kQuarters);
    EXPECT_EQ(v_->WriteTextureFile(instance_, 7, path.c_str(), 0), 0);
}

}  // namespace
