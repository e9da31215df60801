// The requests against the runtime library beside the test executable: a scene from its
// descriptor renders, its textures come back as files and pixels, and without the library bands
// show the no-scene pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_files.h"
#include "view3d/no_scene_pattern.h"
#include "view3d/request_fixture.h"
#include "view3d/request_registry.h"
#include "view3d/runtime_loader.h"
#include "view3d/runtime_wrapper.h"

namespace {

constexpr int32_t kImage = 32;

struct Colour {
    uint8_t red, green, blue;
};

// A 2 x 2 BMP of one colour.
bool WriteBmp(const std::u16string& path, Colour colour) {
    uint8_t file[54 + 16] = {'B', 'M'};
    auto put32 = [&file](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put32(2, sizeof file);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    file[26] = 1;
    file[28] = 24;
    put32(34, 16);
    for (size_t row = 0; row < 2; ++row) {
        for (size_t column = 0; column < 2; ++column) {
            uint8_t* pixel = file + 54 + row * 8 + column * 3;
            pixel[0] = colour.blue;
            pixel[1] = colour.green;
            pixel[2] = colour.red;
        }
    }
    std::FILE* out = platform::OpenFile(path.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(file, 1, sizeof file, out) == sizeof file;
    return std::fclose(out) == 0 && written;
}

bool IsPng(const std::u16string& path) {
    std::FILE* in = platform::OpenFile(path.c_str(), "rb");
    if (in == nullptr) return false;
    uint8_t signature[8] = {};
    const bool read = std::fread(signature, 1, 8, in) == 8;
    std::fclose(in);
    const uint8_t expected[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return read && std::memcmp(signature, expected, 8) == 0;
}

class RealRuntime : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::TempFolder(temp));
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        prefix = temp + platform::FromUtf8(std::string("request-") + test->name() + "-");
    }
    void TearDown() override {
        DispatchRequest3D(102, &block);
        EXPECT_EQ(LoaderState().runtimeLibrary, nullptr) << "the library goes with the last wrapper";
        EXPECT_EQ(LoaderState().runtimeUserCount, 0);
        EXPECT_EQ(BlockItemCount(), 0u);
        for (const std::u16string& file : files) platform::RemoveFile(file.c_str());
    }

    void Load(const SceneRecord* scene) {
        block.pathHandle = host.Path(u"cube.dae");
        block.sceneDescriptor = host.Descriptor(scene);
        block.basicSuite = host.Basic();
        block.renderTarget.width = kImage;
        block.renderTarget.height = kImage;
        ASSERT_EQ(DispatchRequest3D(100, &block), 0);
        ASSERT_NE(block.wrapper, nullptr);
    }

    // Looking at the cube from +Z.
    void Look() {
        block.cameraPose = PoseRecord{};
        block.cameraPose.translationZ = 8;
        block.fieldOfView = 45;
        block.zoom = 1;
        block.orthographic = 0;
        ASSERT_EQ(DispatchRequest3D(104, &block), 0);
    }

    // Rows top to bottom of the image, rendered into their place in `pixels`.
    void RenderRows(std::vector<uint8_t>& pixels, int32_t top, int32_t bottom) {
        PixelBufferRecord& target = block.renderTarget;
        target.pixels = pixels.data() + static_cast<size_t>(top) * kImage * 4;
        target.rowBytes = kImage * 4;
        target.top = top;
        target.left = 0;
        target.bottom = bottom;
        target.right = kImage;
        block.hardwareRendering = 0;
        ASSERT_EQ(DispatchRequest3D(101, &block), 0);
    }

    std::vector<uint8_t> Render() {
        std::vector<uint8_t> pixels(kImage * kImage * 4, 0x33);
        RenderRows(pixels, 0, kImage);
        return pixels;
    }

    std::u16string File(const std::u16string& name) {
        files.push_back(prefix + name);
        return files.back();
    }

    // The colour of the texture's image, as the host reads it.
    Colour TextureColour() {
        block.textureIndex = 0;
        block.textureImage = PixelBufferRecord{};
        block.textureImage.width = 4;
        block.textureImage.height = 4;
        EXPECT_EQ(DispatchRequest3D(113, &block), 0);
        const uint8_t* pixel = block.textureImage.pixels;
        if (pixel == nullptr) return Colour{0, 0, 0};
        return Colour{pixel[block.textureImage.planeMap[0]], pixel[block.textureImage.planeMap[1]],
                      pixel[block.textureImage.planeMap[2]]};
    }

    // Two images, wood and moss; the cube loads with wood as its texture.
    void LoadWoodAndMoss(std::u16string& wood, std::u16string& moss) {
        wood = File(u"wood.bmp");
        moss = File(u"moss.bmp");
        ASSERT_TRUE(WriteBmp(wood, {200, 100, 50}));
        ASSERT_TRUE(WriteBmp(moss, {10, 220, 30}));
        Scene cube = MakeCube();
        const std::string woodPath = platform::ToUtf8(wood);
        std::memcpy(cube->materials->maps[0].imagePath, woodPath.c_str(), woodPath.size() + 1);
        cube->materials->maps[0].amount = 1.0;
        Load(cube.get());
        ASSERT_NE(LoaderState().runtimeLibrary, nullptr);
    }

    void SetTexturePath(const std::u16string& path) {
        std::memcpy(block.texturePath, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    }

    request_test::HostSide host;
    Render3DRequest block{};
    std::u16string temp, prefix;
    std::vector<std::u16string> files;
};

TEST_F(RealRuntime, ASceneFromItsDescriptorRendersRealPixelsInAnyBands) {
    Scene cube = MakeCube();
    Load(cube.get());
    ASSERT_NE(LoaderState().runtimeLibrary, nullptr) << "the runtime library sits in required/";
    EXPECT_DOUBLE_EQ(block.loadBounds.minX, -1.0);
    EXPECT_DOUBLE_EQ(block.loadBounds.maxZ, 1.0);
    Look();
    const std::vector<uint8_t> whole = Render();
    EXPECT_FALSE(IsNoScenePattern(whole));
    EXPECT_EQ(std::count(whole.begin(), whole.end(), 0x33), 0) << "every byte was written";
    const uint8_t* centre = &whole[(kImage / 2 * kImage + kImage / 2) * 4];
    EXPECT_NE(std::memcmp(centre, whole.data(), 4), 0) << "the cube covers the centre, not the corner";
    std::vector<uint8_t> banded(whole.size(), 0x33);
    for (int32_t top = 0; top < kImage; top += 7) RenderRows(banded, top, std::min(top + 7, kImage));
    EXPECT_EQ(banded, whole);

    ASSERT_EQ(DispatchRequest3D(110, &block), 0);
    EXPECT_NEAR(block.cameraPose.translationZ, 8, 1e-9);
    EXPECT_NEAR(block.fieldOfView, 45, 1e-9);
    EXPECT_EQ(block.textureCount, 0u);
}

// Four bytes of the host's under a name that marks a scene in memory are no scene record's address.
TEST_F(RealRuntime, AHostDocumentOfFourBytesIsNoSceneInMemory) {
    uint8_t document[4] = {0x10, 0x32, 0x54, 0x76};
    block.pathHandle = host.Path(u"cube.p3d");
    block.basicSuite = host.Basic();
    block.sourceData = document;
    block.sourceSize = sizeof document;
    block.renderTarget.width = kImage;
    block.renderTarget.height = kImage;
    ASSERT_EQ(DispatchRequest3D(100, &block), 0);
    ASSERT_NE(block.wrapper, nullptr);
    EXPECT_TRUE(IsNoScenePattern(Render()));
    ASSERT_EQ(DispatchRequest3D(112, &block), 0);
    EXPECT_TRUE(IsNoScenePattern(Render()));
}

// Pose, lights and scale sent back as the layer reports them leave every pixel as it was: the
// runtime and the wrapper agree on the lights from the load on.
TEST_F(RealRuntime, RequestsThatKeepTheSettingsChangeNoPixel) {
    Scene cube = MakeCube();
    Load(cube.get());
    ASSERT_NE(LoaderState().runtimeLibrary, nullptr);
    Look();
    const std::vector<uint8_t> before = Render();
    ASSERT_EQ(DispatchRequest3D(110, &block), 0);
    for (int32_t request : {103, 107, 109}) {
        ASSERT_EQ(DispatchRequest3D(request, &block), 0);
        EXPECT_TRUE(Render() == before) << request;
    }
}

// The host's first light flag travels with the lights: a set that raises it still applies them.
TEST_F(RealRuntime, LightsApplyWhateverTheirFirstFlag) {
    Scene cube = MakeCube();
    Load(cube.get());
    ASSERT_NE(LoaderState().runtimeLibrary, nullptr);
    Look();
    ASSERT_EQ(DispatchRequest3D(110, &block), 0);
    const LightSettings reported = block.lights;
    block.lights.lightFactor = 0.9;
    ASSERT_EQ(DispatchRequest3D(107, &block), 0);
    const std::vector<uint8_t> brighter = Render();
    block.lights = reported;
    ASSERT_EQ(DispatchRequest3D(107, &block), 0);
    const std::vector<uint8_t> before = Render();
    EXPECT_FALSE(brighter == before) << "the light factor shows";
    for (uint8_t flag : {0, 1}) {
        block.lights = reported;
        ASSERT_EQ(DispatchRequest3D(107, &block), 0);
        EXPECT_TRUE(Render() == before) << int(flag);
        block.lights.lightFactor = 0.9;
        block.lights.lightFlag1 = flag;
        ASSERT_EQ(DispatchRequest3D(107, &block), 0);
        EXPECT_TRUE(Render() == brighter) << int(flag);
        ASSERT_EQ(DispatchRequest3D(110, &block), 0);
        EXPECT_EQ(block.lights.lightFactor, 0.9) << int(flag);
    }
}

// Replacing and restoring a texture again and again keeps no more than the one file in memory.
TEST_F(RealRuntime, ReplacedTexturesKeepNoFileBytesBehind) {
    std::u16string wood, moss;
    LoadWoodAndMoss(wood, moss);
    if (HasFatalFailure()) return;
    const RuntimeWrapper* wrapper = BlockWrapper(&block);
    ASSERT_NE(wrapper, nullptr);
    block.textureIndex = 0;
    SetTexturePath(moss);
    for (int pair = 0; pair < 100; ++pair) {
        ASSERT_EQ(DispatchRequest3D(108, &block), 0);
        ASSERT_EQ(DispatchRequest3D(114, &block), 0);
        ASSERT_LE(wrapper->openedFiles.size(), 1u) << pair;
    }
    const Colour colour = TextureColour();
    EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue}), (std::vector<int>{200, 100, 50}));
}

// Two layers of one document, one with its texture replaced: each layer's image file shows its
// own texture, whichever layer the host describes last.
TEST_F(RealRuntime, EachLayersImageFileShowsItsOwnTexture) {
    std::u16string wood, moss;
    LoadWoodAndMoss(wood, moss);
    if (HasFatalFailure()) return;
    block.textureIndex = 0;
    SetTexturePath(moss);
    ASSERT_EQ(DispatchRequest3D(108, &block), 0);
    ASSERT_EQ(DispatchRequest3D(110, &block), 0);
    ASSERT_EQ(block.textureCount, 1u);
    const std::u16string mossImage = block.texturePngPaths[0];
    files.push_back(mossImage);
    const std::string mossBytes = test_files::ReadFile(mossImage);
    EXPECT_FALSE(mossBytes.empty());

    Render3DRequest other = block;
    other.wrapper = nullptr;
    other.sourceData = nullptr;
    other.sourceSize = 0;
    other.texturePngPaths = nullptr;
    other.textureNames = nullptr;
    other.textureValues = nullptr;
    other.textureCount = 0;
    ASSERT_EQ(DispatchRequest3D(100, &other), 0);
    ASSERT_EQ(DispatchRequest3D(110, &other), 0);
    ASSERT_EQ(other.textureCount, 1u);
    const std::u16string woodImage = other.texturePngPaths[0];
    files.push_back(woodImage);
    EXPECT_NE(woodImage, mossImage);
    EXPECT_NE(test_files::ReadFile(woodImage), mossBytes);
    EXPECT_EQ(test_files::ReadFile(mossImage), mossBytes) << "the first layer's image is still its own";
    ASSERT_EQ(DispatchRequest3D(102, &other), 0);
}

TEST_F(RealRuntime, WithoutTheLibraryBandsShowTheNoScenePattern) {
    const RuntimeLibrarySystem system = {
        [](std::u16string& folder) {
            if (!platform::ExecutableFolder(folder)) return false;
            folder += u"no-runtime-here";
            folder += platform::kPathSeparator;
            return true;
        },
        &platform::LoadLibraryFromFolder, &platform::LibrarySymbol, &platform::FreeLibrary};
    SetRuntimeLibrarySystem(&system);
    Scene cube = MakeCube();
    Load(cube.get());
    EXPECT_TRUE(IsNoScenePattern(Render()));
    EXPECT_EQ(block.loadBounds.maxX, 0.0);
    ASSERT_EQ(DispatchRequest3D(102, &block), 0);
    SetRuntimeLibrarySystem(nullptr);
}

TEST_F(RealRuntime, TexturesComeBackAsFilesAndPixelsAndCanBeReplaced) {
    std::u16string wood, moss;
    LoadWoodAndMoss(wood, moss);
    if (HasFatalFailure()) return;

    ASSERT_EQ(DispatchRequest3D(110, &block), 0);
    ASSERT_EQ(block.textureCount, 1u);
    EXPECT_EQ(std::u16string(block.textureNames[0]), wood);
    const std::u16string image = File(u"wood.bmp.png");
    EXPECT_EQ(std::u16string(block.texturePngPaths[0]), image);
    EXPECT_TRUE(IsPng(image)) << "the runtime wrote the texture's image for the host";

    Colour colour = TextureColour();
    EXPECT_EQ(block.textureImage.rowBytes, 16);
    EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue}), (std::vector<int>{200, 100, 50}));
    SetTexturePath(moss);
    ASSERT_EQ(DispatchRequest3D(108, &block), 0);
    colour = TextureColour();
    EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue}), (std::vector<int>{10, 220, 30}));
    const std::u16string saved = File(u"saved.png");
    SetTexturePath(saved);
    ASSERT_EQ(DispatchRequest3D(115, &block), 0);
    EXPECT_TRUE(IsPng(saved));
    ASSERT_EQ(DispatchRequest3D(114, &block), 0);
    colour = TextureColour();
    EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue}), (std::vector<int>{200, 100, 50}));
}

}  // namespace
