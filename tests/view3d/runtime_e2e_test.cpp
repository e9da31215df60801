// The wrapper against the runtime library beside the test executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "view3d/no_scene_pattern.h"
#include "view3d/light_schemes.h"
#include "view3d/runtime_loader.h"
#include "view3d/runtime_wrapper.h"
#include "view3d/test_scenes.h"

namespace {

// At this size Render works on rows of 32 * 4 = 128 bytes and a buffer of 4096 bytes.
constexpr int32_t kSize = 32;

// Draws the whole image as one band at time 0, so two results differ only through what was changed
// on the wrapper between the calls. The buffer starts as 0x33 so that bytes the wrapper leaves
// alone can be recognised afterwards.
std::vector<uint8_t> Render(RuntimeWrapper& wrapper) {
    std::vector<uint8_t> pixels(kSize * kSize * 4, 0x33);
    const double time = 0.0;
    wrapper.RenderBand(&time, pixels.data(), kSize, kSize, kSize * 4, 0, 0, kSize, kSize, kSize, kSize, false);
    return pixels;
}

// Guards the process-wide current directory around each test: SetUp records it and TearDown
// compares. A wrapper that is a fixture member is destroyed after TearDown, so for such tests the
// comparison covers the load but not the unload.
class RuntimeLibrary : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform::CurrentDirectory(directoryBefore)); }
    void TearDown() override {
        std::u16string after;
        ASSERT_TRUE(platform::CurrentDirectory(after));
        EXPECT_EQ(after, directoryBefore) << "the current directory survives every load";
    }
    std::u16string directoryBefore;
};

TEST_F(RuntimeLibrary, LoadsOnceForTwoWrappersAndUnloadsWithTheLast) {
    // Held by pointer so that the test chooses the moment each wrapper lets go of the library.
    auto first = std::make_unique<RuntimeWrapper>();
    auto second = std::make_unique<RuntimeWrapper>();
    first->AcquireRuntime();
    const platform::Library library = LoaderState().runtimeLibrary;
    // This has to stop the test: with a null handle the equality checks below would hold without
    // any library.
    ASSERT_NE(library, nullptr) << "the runtime library sits in required/ beside the executable";
    EXPECT_NE(LoaderState().createInstanceEntry, nullptr);
    second->AcquireRuntime();
    EXPECT_EQ(LoaderState().runtimeLibrary, library);
    EXPECT_EQ(LoaderState().runtimeUserCount, 2);
    first.reset();
    // One user is left after the first wrapper goes, so the handle must stay; it becomes null when
    // the count reaches 0.
    EXPECT_EQ(LoaderState().runtimeLibrary, library);
    second.reset();
    EXPECT_EQ(LoaderState().runtimeLibrary, nullptr);
    EXPECT_EQ(LoaderState().runtimeUserCount, 0);
}

// The platform's calls, but an executable folder without a runtime library beside it.
bool FolderWithoutRuntime(std::u16string& folder) {
    if (!platform::ExecutableFolder(folder)) return false;
    folder += u"no-runtime-here";
    folder += platform::kPathSeparator;
    return true;
}

TEST_F(RuntimeLibrary, MissingLibraryGivesWrappersWithoutAnInstance) {
    // Only the folder lookup is replaced; loading, symbol lookup and freeing remain the platform's
    // own, so the failure comes from a real load attempt.
    const RuntimeLibrarySystem system = {&FolderWithoutRuntime, &platform::LoadLibraryFromFolder,
                                         &platform::LibrarySymbol, &platform::FreeLibrary};
    SetRuntimeLibrarySystem(&system);
    {
        // The inner block destroys the wrapper while the replaced system is still installed and
        // alive, and before the user count is checked.
        RuntimeWrapper wrapper;
        Scene scene = MakeCube();
        SceneRecord* cell = scene.get();
        uint8_t hardware = 0;
        // The document handed over is the pointer itself: &cell with sizeof cell passes the bytes
        // of the address, not the scene's content. The scene must therefore stay alive while a
        // load uses it.
        EXPECT_FALSE(wrapper.LoadIntoRuntime(&cell, sizeof cell, u"cube.dae.p3d", kSize, kSize, &hardware, nullptr));
        EXPECT_EQ(wrapper.instance, nullptr);
        EXPECT_EQ(LoaderState().runtimeLibrary, nullptr);
        EXPECT_TRUE(IsNoScenePattern(Render(wrapper)));
    }
    // The installed system is a local variable, so it is taken out before it goes out of scope.
    SetRuntimeLibrarySystem(nullptr);
    EXPECT_EQ(LoaderState().runtimeUserCount, 0);
}

class LoadedScene : public RuntimeLibrary {
protected:
    // Loads the cube and keeps a first image that the tests compare against. Acquiring separately
    // beforehand lets a missing instance fail with its own message; the load that follows adds no
    // second user, as ReloadKeepsOneAcquisition confirms.
    void SetUp() override {
        RuntimeLibrary::SetUp();
        wrapper.AcquireRuntime();
        ASSERT_NE(wrapper.instance, nullptr) << "the runtime library gives no instance";
        cell = scene.get();
        uint8_t hardware = 0;
        const double background[4] = {0.7, 0.7, 0.7, 0.7};
        ASSERT_TRUE(wrapper.LoadIntoRuntime(&cell, sizeof cell, u"cube.dae.p3d", kSize, kSize, &hardware, background));
        // Looking at the cube from +Z, far enough to see all of it.
        PoseRecord eye{};
        // The cube spans -1 to 1, so its near face is 7 units from the eye.
        eye.translationZ = 8;
        wrapper.SetCamera(&eye, 45, 1, 0);
        baseline = Render(wrapper);
    }

    // Pixels that differ from the baseline.
    int Changed(const std::vector<uint8_t>& pixels) const {
        // Counts whole pixels, not bytes: a difference in one or in all four bytes adds 1, so the
        // result lies between 0 and 1024.
        int changed = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            if (std::memcmp(&pixels[i], &baseline[i], 4) != 0) ++changed;
        }
        return changed;
    }

    // Members are destroyed in reverse order, so the wrapper goes before the scene that cell
    // points to. Keep the scene declared first.
    Scene scene = MakeCube();
    SceneRecord* cell = nullptr;
    RuntimeWrapper wrapper;
    std::vector<uint8_t> baseline;
};

TEST_F(LoadedScene, RendersRealPixels) {
    EXPECT_FALSE(IsNoScenePattern(baseline));
    // Pixel (16, 16) starts at byte (16 * 32 + 16) * 4 = 2112.
    const uint8_t* centre = &baseline[(kSize / 2 * kSize + kSize / 2) * 4];
    const uint8_t* corner = &baseline[0];
    EXPECT_NE(std::memcmp(centre, corner, 4), 0) << "the cube covers the centre, not the corner";
    // This relies on no rendered byte being 0x33 by itself, which matters when the background or
    // material colours are changed.
    EXPECT_EQ(std::count(baseline.begin(), baseline.end(), 0x33), 0) << "every byte was written";
    BoundsRecord bounds{};
    wrapper.GetLoadBounds(&bounds);
    EXPECT_DOUBLE_EQ(bounds.minX, -1.0);
    EXPECT_DOUBLE_EQ(bounds.maxZ, 1.0);
}

TEST_F(LoadedScene, CameraChangesThePixels) {
    PoseRecord eye{};
    eye.translationZ = 4;
    eye.translationX = 1.5;
    wrapper.SetCamera(&eye, 45, 1, 0);
    EXPECT_GT(Changed(Render(wrapper)), 0);
}

TEST_F(LoadedScene, LightSchemeChangesThePixels) {
    wrapper.SetLightScheme(1);  // no lights
    EXPECT_GT(Changed(Render(wrapper)), 0);
}

TEST_F(LoadedScene, RenderModeChangesThePixels) {
    const double white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
    wrapper.SetRenderMode(6, white, black, 1, 80, 1);  // wireframe
    EXPECT_GT(Changed(Render(wrapper)), 0);
}

TEST_F(LoadedScene, PoseChangesThePixelsAndTheBounds) {
    // Starting from the current pose keeps the translation set by the load, so the rotations are
    // the only difference.
    PoseRecord pose = wrapper.currentPose;
    pose.rotationY = 40;
    pose.rotationX = 25;
    EXPECT_EQ(wrapper.SetModelPose(pose), 0);
    EXPECT_GT(Changed(Render(wrapper)), 0);
    BoundsRecord bounds{};
    wrapper.GetBounds(&bounds);
    EXPECT_GT(bounds.maxX, 1.0 + 1e-6) << "a turned cube reaches further";
}

TEST_F(LoadedScene, ScaleChangesThePixels) {
    EXPECT_EQ(wrapper.SetModelScale(0.5, 0.5, 0.5), 0);
    EXPECT_GT(Changed(Render(wrapper)), 0);
    BoundsRecord bounds{};
    wrapper.GetBounds(&bounds);
    // The corner at 1 moves to 0.5 because the cube's centre is the origin; the tolerance absorbs
    // rounding in the matrix arithmetic.
    EXPECT_NEAR(bounds.maxX, 0.5, 1e-9);
}

TEST_F(LoadedScene, ReloadKeepsOneAcquisition) {
    EXPECT_TRUE(wrapper.ReloadIntoRuntime(&cell, sizeof cell, u"cube.dae.p3d"));
    EXPECT_NE(wrapper.instance, nullptr);
    EXPECT_TRUE(wrapper.loaded);
    // The instance may be replaced by a reload, but the wrapper still counts as a single user of
    // the library.
    EXPECT_EQ(LoaderState().runtimeUserCount, 1);
}

}  // namespace
