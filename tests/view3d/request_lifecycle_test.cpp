// Load, band, reload and release requests against the recording runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "view3d/request_fixture.h"
#include "view3d/no_scene_pattern.h"
#include "view3d/runtime_loader.h"
#include "view3d/runtime_wrapper.h"

namespace {

using request_test::kSize;
using Lifecycle = request_test::RequestTest;

TEST_F(Lifecycle, LoadFromTheDescriptorHandsTheRuntimeTheCell) {
    block->sourceData = pixels.data();  // document bytes as well: the descriptor wins
    block->sourceSize = 100;
    Load();
    ASSERT_NE(CellScene(), nullptr);
    EXPECT_EQ(CellScene()->meshes->vertexCount, 8);
    FakeRuntime& runtime = *library.Last();
    EXPECT_EQ(runtime.streamName, u"C:\\scenes\\cube.dae.p3d");
    ASSERT_EQ(runtime.streamBytes.size(), 4u);
    EXPECT_EQ(std::memcmp(runtime.streamBytes.data(), block->sourceData, 4), 0);
    EXPECT_NE(block->wrapper, nullptr);
    EXPECT_EQ(request_test::HostSide::OutstandingSuites(), 0);
}

TEST_F(Lifecycle, LoadBackgroundFollowsTheWishAndTheFieldReportsTheDefaultRenderer) {
    for (uint8_t wish : {0, 1}) {
        block->hardwareRendering = wish;
        Load();
        const std::vector<PropertyWrite> writes = library.Last()->WritesOf(PropBackgroundColor);
        ASSERT_EQ(writes.size(), 1u);
        const double grey = wish == 0 ? 0.7 : 0.0;
        EXPECT_EQ(writes[0].As<RuntimeBackgroundColor>().rgba[0], grey);
        EXPECT_EQ(block->hardwareRendering, 1) << "the fake's default renderer is a hardware one";
        DispatchRequest3D(102, block.get());
    }
}

TEST_F(Lifecycle, LoadWithNothingToLoadGivesAnInstanceAndTheNoScenePattern) {
    block->sceneDescriptor = nullptr;
    Load();
    EXPECT_EQ(library.live.size(), 1u);
    EXPECT_TRUE(std::none_of(library.Last()->calls.begin(), library.Last()->calls.end(),
                             [](const std::string& call) { return call.rfind("LoadStream", 0) == 0; }));
    PixelBufferRecord& target = block->renderTarget;
    target.pixels = pixels.data();
    target.rowBytes = kSize * 4;
    target.bottom = kSize;
    target.right = kSize;
    ASSERT_EQ(DispatchRequest3D(101, block.get()), 0);
    EXPECT_TRUE(IsNoScenePattern(pixels));
}

TEST_F(Lifecycle, AFailedConversionKeepsTheNullCellAndMakesNoWrapper) {
    struct Case {
        bool descriptorHandle;  // false: a handle that holds no descriptor
        bool suites;            // false: the host gives no suites
        bool listSuite;         // false: the host gives no list suite
    };
    for (const Case& c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        block->sceneDescriptor = c.descriptorHandle ? descriptor : host.Path(u"not a descriptor");
        block->basicSuite = c.suites ? host.Basic() : nullptr;
        host::FailSuiteAcquire(kListSuiteId, kListSuiteVersion, !c.listSuite);
        ASSERT_EQ(DispatchRequest3D(100, block.get()), 0);
        EXPECT_EQ(block->wrapper, nullptr);
        EXPECT_EQ(block->sourceSize, 4u);
        ASSERT_NE(block->sourceData, nullptr);
        EXPECT_EQ(CellScene(), nullptr);
        EXPECT_TRUE(library.live.empty());
        DispatchRequest3D(102, block.get());
        EXPECT_EQ(block->sourceData, nullptr) << "the null cell is the module's";
    }
}

TEST_F(Lifecycle, ReleaseTwiceFindsNothingTheSecondTime) {
    Load();
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    ASSERT_EQ(DispatchRequest3D(102, block.get()), 0);
    EXPECT_EQ(library.retired, 1);
    EXPECT_EQ(library.unloads, 1);
    EXPECT_EQ(LoaderState().runtimeUserCount, 0);
    const Render3DRequest after = *block;
    ASSERT_EQ(DispatchRequest3D(102, block.get()), 0);
    EXPECT_EQ(std::memcmp(&after, block.get(), sizeof after), 0);
    EXPECT_EQ(block->wrapper, nullptr);
    EXPECT_EQ(block->sourceData, nullptr);
    EXPECT_EQ(block->lightSchemeNames, nullptr);
    EXPECT_EQ(block->textureCount, 0u);
}

// Only what the module made for the block is freed: host bytes of 4, the wrapper a copied block
// names, lists it never made.
TEST_F(Lifecycle, ReleaseFreesOnlyWhatTheModuleMade) {
    uint8_t document[4] = {1, 2, 3, 4};
    block->sceneDescriptor = nullptr;
    block->sourceData = document;
    block->sourceSize = 4;
    Load();
    Render3DRequest copy = *block;
    ASSERT_EQ(DispatchRequest3D(102, &copy), 0);
    EXPECT_EQ(copy.sourceData, document) << "a host document is left alone";
    EXPECT_EQ(copy.sourceSize, 4u);
    EXPECT_EQ(copy.wrapper, nullptr);
    EXPECT_EQ(library.retired, 0) << "the wrapper is the original block's";
    // Requests on the copy do nothing; the original goes on.
    ASSERT_NE(block->wrapper, nullptr);
    const size_t callsBefore = library.Last()->calls.size();
    copy.wrapper = block->wrapper;
    const Render3DRequest stale = copy;
    for (int32_t request : {101, 103, 104, 110, 113, 116}) {
        EXPECT_EQ(DispatchRequest3D(request, &copy), 0);
        EXPECT_EQ(std::memcmp(&stale, &copy, sizeof stale), 0) << request;
    }
    EXPECT_EQ(library.Last()->calls.size(), callsBefore);
    ASSERT_EQ(DispatchRequest3D(116, block.get()), 0);
    EXPECT_EQ(library.Last()->calls.size(), callsBefore + 1) << "the original's wrapper still works";

    char16_t* foreignNames[2] = {nullptr, nullptr};
    block->lightSchemeNames = foreignNames;
    block->lightSchemeNameCount = 2;
    block->textureNames = foreignNames;
    block->textureCount = 7;  // a count with no arrays behind it
    ASSERT_EQ(DispatchRequest3D(102, block.get()), 0);
    EXPECT_EQ(library.retired, 1);
    EXPECT_EQ(block->wrapper, nullptr);
    EXPECT_EQ(block->lightSchemeNames, nullptr);
    EXPECT_EQ(block->textureCount, 0u);
    ASSERT_EQ(DispatchRequest3D(102, &copy), 0);
    EXPECT_EQ(library.retired, 1) << "no wrapper is destroyed twice";
}

// A host that duplicates a layer copies its block and loads the copy: the original keeps its
// wrapper, its scene and its runtime.
TEST_F(Lifecycle, LoadOnACopiedBlockLeavesTheOriginalGoingOn) {
    Load();
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    RuntimeWrapper* original = block->wrapper;
    const void* originalCell = block->sourceData;
    auto copy = std::make_unique<Render3DRequest>(*block);
    ASSERT_EQ(DispatchRequest3D(100, copy.get()), 0);
    EXPECT_EQ(library.retired, 0);
    EXPECT_EQ(library.live.size(), 2u);
    ASSERT_NE(copy->wrapper, nullptr);
    EXPECT_NE(copy->wrapper, original);
    EXPECT_NE(copy->sourceData, originalCell);
    EXPECT_EQ(block->wrapper, original);
    ASSERT_NE(CellScene(), nullptr);
    EXPECT_EQ(CellScene()->meshes->vertexCount, 8) << "the original's scene is still there";

    FakeRuntime& originalRuntime = *library.live.front();
    const size_t callsBefore = originalRuntime.calls.size();
    ASSERT_EQ(DispatchRequest3D(116, block.get()), 0);
    EXPECT_EQ(originalRuntime.calls.size(), callsBefore + 1);

    // The copy's lists are its own; the original's go with the original.
    ASSERT_EQ(DispatchRequest3D(110, copy.get()), 0);
    EXPECT_NE(copy->lightSchemeNames, block->lightSchemeNames);
    ASSERT_EQ(DispatchRequest3D(102, copy.get()), 0);
    EXPECT_EQ(library.retired, 1);
    EXPECT_EQ(library.live.front(), &originalRuntime);
    ASSERT_NE(block->lightSchemeNames, nullptr);
    EXPECT_NE(block->lightSchemeNames[0], nullptr);
}

// A stale copy of a released block names what later allocations may have taken: another block's
// wrapper, cell and lists. Requests on it reach none of them, and its release frees none of them.
TEST_F(Lifecycle, AStaleBlockNamingAnotherBlocksItemsFreesNothing) {
    Load();
    ASSERT_EQ(DispatchRequest3D(110, block.get()), 0);
    const size_t listed = BlockItemCount();
    const size_t calls = library.Last()->calls.size();
    auto stale = std::make_unique<Render3DRequest>();
    for (int32_t request : {110, 112, 116, 102}) {
        stale->wrapper = block->wrapper;
        stale->sourceData = block->sourceData;
        stale->sourceSize = block->sourceSize;
        stale->lightSchemeNames = block->lightSchemeNames;
        stale->lightSchemeNameCount = block->lightSchemeNameCount;
        stale->textureValues = block->textureValues;
        ASSERT_EQ(DispatchRequest3D(request, stale.get()), 0) << request;
    }
    EXPECT_EQ(library.retired, 0);
    EXPECT_EQ(library.Last()->calls.size(), calls);
    EXPECT_EQ(BlockItemCount(), listed);
    EXPECT_NE(BlockWrapper(block.get()), nullptr);
    ASSERT_NE(CellScene(), nullptr);
    EXPECT_EQ(CellScene()->meshes->vertexCount, 8);
}

// Where the allocator hands the next wrapper the address of the last one, a stale copy of the
// released block names the new block's wrapper.
TEST_F(Lifecycle, AStaleCopyDoesNotReachTheWrapperThatTookItsAddress) {
    // Layers without a scene: the wrapper is the first thing each load allocates.
    block->sceneDescriptor = nullptr;
    Load();
    const Render3DRequest stale = *block;
    ASSERT_EQ(DispatchRequest3D(102, block.get()), 0);
    auto second = std::make_unique<Render3DRequest>();
    SetLoadInputs(*second);
    second->sceneDescriptor = nullptr;
    ASSERT_EQ(DispatchRequest3D(100, second.get()), 0);
    const bool reused = second->wrapper == stale.wrapper;
    Render3DRequest copy = stale;
    ASSERT_EQ(DispatchRequest3D(102, &copy), 0);
    EXPECT_EQ(BlockWrapper(second.get()), second->wrapper);
    EXPECT_EQ(library.live.size(), 1u) << "the second block's instance lives";
    ASSERT_EQ(DispatchRequest3D(102, second.get()), 0);
    if (!reused) GTEST_SKIP() << "this allocator gave the second wrapper a new address";
}

// Only the module's own cell travels under the name that marks a scene in memory: host bytes
// under such a name would be taken for a scene record's address.
TEST_F(Lifecycle, HostBytesNeverTravelAsASceneInMemory) {
    struct Case {
        std::u16string path;
        bool loads;
    };
    uint8_t document[4] = {1, 2, 3, 4};
    for (const Case& c : {Case{u"C:\\scenes\\cube.p3d", false}, Case{u"C:\\scenes\\cube.P3D", false},
                          Case{u"C:\\scenes\\cube.dae", true}}) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        block->pathHandle = host.Path(c.path);
        block->sceneDescriptor = nullptr;
        block->sourceData = document;
        block->sourceSize = sizeof document;
        for (int32_t request : {100, 112}) {
            ASSERT_EQ(DispatchRequest3D(request, block.get()), 0);
            ASSERT_NE(block->wrapper, nullptr);
            FakeRuntime* runtime = library.Last();
            ASSERT_NE(runtime, nullptr);
            EXPECT_EQ(runtime->streamName, c.loads ? c.path : u"") << request;
        }
        DispatchRequest3D(102, block.get());
        EXPECT_EQ(block->sourceData, document);
    }
}

// The block's own cell keeps its name also when a reload comes without the descriptor.
TEST_F(Lifecycle, ReloadWithoutTheDescriptorLoadsTheBlocksCellAsTheScene) {
    Load();
    block->sceneDescriptor = nullptr;
    ASSERT_EQ(DispatchRequest3D(112, block.get()), 0);
    ASSERT_NE(library.Last(), nullptr);
    EXPECT_EQ(library.Last()->streamName, u"C:\\scenes\\cube.dae.p3d");
    EXPECT_EQ(library.retired, 1);
}

TEST_F(Lifecycle, LoadAgainWithoutReleaseGivesBackTheEarlierWrapperAndScene) {
    Load();
    Load();
    EXPECT_EQ(library.retired, 1);
    EXPECT_EQ(library.live.size(), 1u);
    EXPECT_EQ(LoaderState().runtimeUserCount, 1);
    EXPECT_NE(CellScene(), nullptr);
    EXPECT_EQ(BlockItemCount(), 2u) << "the first cell went with the first wrapper";
}

// Paths that do not fit the buffer with the scene suffix refuse the load.
TEST_F(Lifecycle, PathsThatDoNotFitRefuseTheLoad) {
    struct Case {
        size_t units;
        bool withDescriptor;
        bool loads;
    };
    for (const Case& c : {Case{2043, true, true}, Case{2044, true, false}, Case{2047, false, true},
                          Case{2048, false, false}}) {
        block = std::make_unique<Render3DRequest>();
        SetLoadInputs(*block);
        block->pathHandle = host.Path(std::u16string(c.units, u'a'));
        if (!c.withDescriptor) block->sceneDescriptor = nullptr;
        const Render3DRequest before = *block;
        ASSERT_EQ(DispatchRequest3D(100, block.get()), 0);
        EXPECT_EQ(block->wrapper != nullptr, c.loads) << c.units;
        if (!c.loads) {
            EXPECT_EQ(std::memcmp(&before, block.get(), sizeof before), 0) << c.units;
        } else if (c.withDescriptor) {
            EXPECT_EQ(library.Last()->streamName.size(), c.units + 4);
        }
        DispatchRequest3D(102, block.get());
    }
}

TEST_F(Lifecycle, ReloadReplacesTheSceneAfterTheInstanceThatReadItIsGone) {
    Load();
    const void* firstCell = block->sourceData;
    library.prepare = [](FakeRuntime& runtime) { runtime.Report(PropBounds, RuntimeBounds{{1, 2, 3}, {0, 0, 0}}); };
    ASSERT_EQ(DispatchRequest3D(112, block.get()), 0);
    EXPECT_NE(block->sourceData, firstCell);
    ASSERT_NE(CellScene(), nullptr);
    EXPECT_EQ(library.retired, 1);
    EXPECT_EQ(library.Last()->streamName, u"C:\\scenes\\cube.dae.p3d");
    EXPECT_EQ(block->loadBounds.maxZ, 3);
    EXPECT_EQ(block->loadBounds.centreY, 1);
    EXPECT_EQ(LoaderState().runtimeUserCount, 1);
}

TEST_F(Lifecycle, AFailedReloadConversionKeepsTheSceneTheInstanceReads) {
    Load();
    const void* cell = block->sourceData;
    block->sceneDescriptor = host.Path(u"not a descriptor");
    ASSERT_EQ(DispatchRequest3D(112, block.get()), 0);
    EXPECT_EQ(block->sourceData, cell);
    EXPECT_NE(CellScene(), nullptr);
    EXPECT_EQ(library.retired, 0);
}

TEST_F(Lifecycle, ReloadWithoutAWrapperConvertsAndLoadsNothing) {
    Load();
    ASSERT_EQ(DispatchRequest3D(102, block.get()), 0);
    ASSERT_EQ(DispatchRequest3D(112, block.get()), 0);
    EXPECT_NE(CellScene(), nullptr);
    EXPECT_EQ(library.created, 1);
    ASSERT_EQ(DispatchRequest3D(112, block.get()), 0);  // the earlier cell goes at once
    EXPECT_EQ(library.created, 1);
}

// Band geometry, with and without half resolution: what the runtime is asked to draw.
struct Band {
    int32_t width, height, top, left, bottom, right, rowBytes;
    int16_t half;
    bool draws;
    std::vector<int32_t> view;  // full width and height, then x, y, width, height
};

class Bands : public Lifecycle, public testing::WithParamInterface<Band> {};

TEST_P(Bands, DrawOnlyInsideTheImageAndTheRows) {
    const Band& band = GetParam();
    Load();
    std::vector<uint8_t> buffer(4 * 1100 * 4, 0x33);
    PixelBufferRecord& target = block->renderTarget;
    target = PixelBufferRecord{buffer.data(), band.rowBytes, band.height, band.width, band.top, band.left,
                               band.bottom, band.right, {0, 0, 0, 0}};
    block->halfResolution = band.half;
    FakeRuntime& runtime = *library.Last();
    const size_t calls = runtime.calls.size();
    ASSERT_EQ(DispatchRequest3D(101, block.get()), 0);
    if (!band.draws) {
        EXPECT_EQ(runtime.calls.size(), calls);
        EXPECT_EQ(buffer, std::vector<uint8_t>(buffer.size(), 0x33));
        return;
    }
    const std::vector<int32_t> view(runtime.lastView.begin() + 3, runtime.lastView.end());
    EXPECT_EQ(view, band.view);
    EXPECT_EQ(runtime.lastImage.rowBytes, band.rowBytes);
    EXPECT_EQ(runtime.lastImage.height, band.view[5]);
    EXPECT_EQ(runtime.lastImage.width, band.view[4]);
    EXPECT_EQ(runtime.lastImage.pixels, buffer.data());
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, Bands,
    testing::Values(Band{1025, 1025, 0, 0, 1025, 1025, 4100, 1, true, {512, 512, 0, 0, 512, 512}},
                    Band{1025, 1025, 101, 0, 201, 1025, 4100, 1, true, {512, 512, 0, 50, 512, 50}},
                    Band{64, 48, 8, 4, 16, 60, 256, 0, true, {64, 48, 4, 8, 56, 8}},
                    Band{0, 48, 0, 0, 1, 64, 256, 0, false, {}},     // no width
                    Band{1, 48, 0, 0, 1, 1, 256, 1, false, {}},      // no width once halved
                    Band{64, 48, 0, 0, 1, 64, 255, 0, false, {}},    // rows narrower than the band
                    Band{64, 48, 0, 0, 1, 64, -256, 0, false, {}},   // rows going up
                    Band{64, 48, 5, 0, 4, 64, 256, 0, false, {}},    // bottom above top
                    Band{64, 48, 0, 0, 49, 64, 256, 0, false, {}},   // below the image
                    Band{64, 48, 0, -1, 1, 64, 256, 0, false, {}},   // left of the image
                    Band{64, 48, 0, 10, 1, 10, 256, 0, false, {}}),  // no columns
    [](const testing::TestParamInfo<Band>& info) { return "band" + std::to_string(info.index); });

}  // namespace
