// Opening a document through the real module: the open matrix of the host's ways to call it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "host/basic_suite.h"
#include "host/buffer_suite.h"
#include "host/descriptor/descriptor_handle_format.h"
#include "host/plugin/plugin_control.h"
#include "scene/descriptor_suites.h"
#include "shell/plugin_globals.h"
#include "tests/shell/document_fixture.h"

namespace {

using document::DocumentTest;

// Drives the module through the host's open sequence, selectors 1 to 4, and checks image fields,
// result codes, progress and what stays allocated. The cases vary who supplies the request block,
// the bytes and the size. Several stop early through lastSelector, so that the test can change the
// block before it runs selector 3 or 4 itself. Selector 3 stores a scene handle in the host's
// block and selector 4 disposes of it, so many checks follow the ownership of that handle. The
// last case compares a preview with a direct use of requests 100 to 102, which load, draw and
// release a scene.
struct OpenCase {
    const char* name;
    host::OpenOptions options;
    std::vector<int16_t> results;
    int32_t width, height, rowBytes;
    bool layerScene;  // the host's block received the scene handle
};

class OpenMatrix : public DocumentTest {};

TEST_F(OpenMatrix, SizesBlocksAndResults) {
    host::OpenOptions requested;
    requested.requestedWidth = 800;
    requested.requestedHeight = 600;
    host::OpenOptions bytesInBlock;
    bytesInBlock.bytesInBlock = true;
    // The cases share one session, so their order matters: the 800 by 600 case has to stay last,
    // because the size it leaves behind would replace the default of 1024 that the first two
    // expect.
    const std::vector<OpenCase> cases = {
        // Silent play mode, nothing recorded: the default size, taken without a dialog.
        {"host block, no size", {}, {0, 0, 0, 0}, 1024, 1024, 4096, true},
        {"bytes in the host block", bytesInBlock, {0, 0, 0, 0}, 1024, 1024, 4096, true},
        // The host's proposal is kept for the documents after it.
        {"host block, host's size", requested, {0, 0, 0, 0}, 800, 600, 3200, true},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string path = Document(document::kCameraAndLights);
        host::OpenOutcome& outcome = Open(path, c.options);
        EXPECT_EQ(outcome.results, c.results);
        EXPECT_EQ(block().imageWidth, c.width);
        EXPECT_EQ(block().imageHeight, c.height);
        EXPECT_EQ(block().imageWidth32, c.width);
        EXPECT_EQ(block().imageHeight32, c.height);
        // Rows are packed at 4 bytes a pixel: 1024 columns give 4096 bytes and 800 give 3200.
        EXPECT_EQ(block().rowBytes, c.rowBytes);
        EXPECT_EQ(block().colorMode, 3);
        EXPECT_EQ(block().planeCount, 4);
        // The first byte of a pixel goes to plane 2 and the fourth to plane 3, which agrees with
        // the map {2, 1, 0, 3} used in the preview comparison below.
        EXPECT_EQ(block().planeMap[0], 2);
        EXPECT_EQ(block().planeMap[3], 3);
        EXPECT_EQ(block().resolution[0], 0x00480000);
        EXPECT_EQ(block().rowData, nullptr);
        EXPECT_EQ(host::LiveBufferCount(), 0);
        EXPECT_EQ(outcome.scene != nullptr, c.layerScene);
        if (outcome.block != nullptr) {
            // Read finish disposed of the handle it handed over, exactly once.
            EXPECT_EQ(outcome.block->sceneDescriptor, nullptr);
            EXPECT_EQ(outcome.block->sourceData, nullptr);
            EXPECT_EQ(outcome.block->sourceSize, 0u);
            // The flag marks a read that succeeded; the documents that fail to open leave it at 0.
            EXPECT_EQ(outcome.block->fromFileReader, 1);
            EXPECT_EQ(host::RequestBlockDamage(*outcome.block), std::vector<std::string>{});
        }
        // The progress of read continue up to the conversion.
        const auto& progress = session().callbacks().progress;
        EXPECT_GE(progress.size(), 5u);
        EXPECT_EQ(session().TakeProblems(), std::vector<std::string>{});
        // The next pass writes the same file name, so this document must be released first:
        // Windows would not replace a file still open. The outcome stays in the fixture's list and
        // TearDown releases it again, so ReleaseOpen has to accept one that is already released.
        host::ReleaseOpen(session(), outcome);
        // Without this, entries from an earlier case would count towards the next case's minimum
        // of 5.
        session().callbacks().progress.clear();
    }
}

// Without a block of the host's the scene is rendered into the host's rows, through the module's
// own 3D requests.
TEST_F(OpenMatrix, WithoutAHostBlockTheSceneIsRenderedIntoTheHostsRows) {
    // Asserted first because the checks below count rows and never look at pixels, so they could
    // pass with no scene loaded.
    ASSERT_TRUE(ModuleServesLoads());
    host::OpenOptions options;
    options.hostBlock = false;
    options.requestedWidth = 40;
    options.requestedHeight = 30;
    host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
    EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_EQ(session().callbacks().advanceCalls, 30);
    const host::HostImage& image = session().callbacks().image;
    EXPECT_EQ(image.width, 40);
    // A 1 for each of the 30 rows shows that none was skipped or sent twice, which the count of 30
    // calls alone would not.
    EXPECT_EQ(image.rowsSeen, std::vector<uint8_t>(30, 1));
    EXPECT_EQ(session().callbacks().progress.back(), (std::pair<int32_t, int32_t>(30, 30)));
    EXPECT_EQ(host::LiveBufferCount(), 0);
}

TEST_F(OpenMatrix, TheLayersSceneHoldsTheDocument) {
    host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights));
    ASSERT_TRUE(outcome.ok());
    host::Descriptor tree;
    // Selector 4 has already disposed of the module's handle by now, so the tree is read from a
    // scene handle that outlives it.
    ASSERT_TRUE(host::TreeFromHandle(outcome.scene, &tree));
    const host::Value* lights = tree.Find(MakeFourCC("lite"));
    const host::Value* cameras = tree.Find(MakeFourCC("caml"));
    ASSERT_NE(lights, nullptr);
    ASSERT_NE(cameras, nullptr);
    // The document defines two lights, Sun and Bulb, and one camera, Eye.
    EXPECT_EQ(lights->list.items.size(), 2u);
    EXPECT_EQ(cameras->list.items.size(), 1u);
    // Read continue released both suites it acquired.
    EXPECT_EQ(host::OutstandingSuites(kDescriptorSuiteId, kDescriptorSuiteVersion), 0);
    EXPECT_EQ(host::OutstandingSuites(kListSuiteId, kListSuiteVersion), 0);
    // With a host block and no preview the module converts but draws nothing, so progress stops at
    // 512 of 1024. When it renders the rows itself, progress ends at the row count, such as 30 of
    // 30 above.
    EXPECT_EQ(session().callbacks().progress.back(), (std::pair<int32_t, int32_t>(512, 1024)));
}

TEST_F(OpenMatrix, ReadStartReservesAPreviewBufferOfAThousandRows) {
    host::OpenOptions options;
    options.preview = true;
    options.requestedWidth = 800;
    options.lastSelector = 2;
    host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
    EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, 0}));
    // A preview ignores the requested width of 800 and uses 1024. That makes rows of 4096 bytes,
    // and 1024 such rows fill the 4194304-byte buffer exactly.
    EXPECT_EQ(block().imageWidth, 1024);
    EXPECT_EQ(block().rowBytes, 4096);
    ASSERT_EQ(host::LiveBufferCount(), 1);
    const BufferID id = session().globals()->bufferId;
    EXPECT_EQ(host::BufferSize(id), 4194304);
    EXPECT_TRUE(host::IsBufferLocked(id));
    EXPECT_EQ(session().globals()->rowsPerChunk, 1024);
    // The pointer field holds the plain value 1 here, so it can be compared but must not be
    // followed as an address.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block().requestBlock), 1u);
    // Read finish lets it go.
    EXPECT_EQ(session().Run(4), 0);
    EXPECT_EQ(host::LiveBufferCount(), 0);
}

// Documents that do not open: each fails read continue with 0x88DB after the conversion's
// progress, and leaves nothing behind.
TEST_F(OpenMatrix, EmptyMalformedAndSceneLessFilesFail) {
    // The documents fail at different stages: no bytes at all, text without markup, elements left
    // open (300 characters end inside the camera), and well-formed XML whose root is not COLLADA.
    const std::vector<std::pair<const char*, std::string>> documents = {
        {"empty", ""},
        {"not xml", "this is no document"},
        {"cut short", std::string(document::kCameraAndLights).substr(0, 300)},
        {"not collada", "<?xml version=\"1.0\"?><svg/>"},
    };
    for (const auto& [name, text] : documents) {
        SCOPED_TRACE(name);
        host::OpenOutcome& outcome = Open(Document(text));
        // Selector 4 still runs after selector 3 has failed, which is why there are four results;
        // index 2 belongs to selector 3. The assertion also guards that index.
        ASSERT_EQ(outcome.results.size(), 4u);
        EXPECT_EQ(outcome.results[2], kResultFileFailed);
        EXPECT_EQ(outcome.scene, nullptr);
        EXPECT_EQ(outcome.block->sceneDescriptor, nullptr);
        EXPECT_EQ(outcome.block->fromFileReader, 0);
        EXPECT_EQ(session().callbacks().progress.back(), (std::pair<int32_t, int32_t>(512, 1024)));
        EXPECT_EQ(host::OutstandingSuites(kDescriptorSuiteId, kDescriptorSuiteVersion), 0);
        host::ReleaseOpen(session(), outcome);
    }
}

TEST_F(OpenMatrix, AHostBlockWithASizeButNoBytesReadsTheFile) {
    std::u16string path = Document(document::kCameraAndLights);
    host::OpenOptions options;
    options.lastSelector = 2;
    host::OpenOutcome& outcome = Open(path, options);
    Render3DRequest hostBlock;
    host::FillRequestCanaries(hostBlock);
    hostBlock.sourceSize = 12345;  // no bytes come with it
    block().requestBlock = &hostBlock;
    // Selector 3 has to fall back to the file although the size is not zero. Going by the size
    // alone, it would try to take 12345 bytes that nobody supplied.
    EXPECT_EQ(session().Run(3), 0);
    EXPECT_NE(hostBlock.sceneDescriptor, nullptr);
    EXPECT_EQ(session().Run(4), 0);
    EXPECT_EQ(hostBlock.sceneDescriptor, nullptr);
    // hostBlock lives on this test's stack while the session lasts until TearDown, so the pointer
    // must not stay behind.
    block().requestBlock = nullptr;
    host::ReleaseOpen(session(), outcome);
}

TEST_F(OpenMatrix, ReadFinishDisposesOnlyTheHandleTheModuleHandedOver) {
    std::u16string path = Document(document::kCameraAndLights);
    host::OpenOptions options;
    options.lastSelector = 3;
    host::OpenOutcome& outcome = Open(path, options);
    ASSERT_EQ(outcome.results, (std::vector<int16_t>{0, 0, 0}));
    // The host put a handle of its own there: it stays the host's.
    Handle modules = outcome.block->sceneDescriptor;
    Handle hosts = host::CopyHandle(modules);
    outcome.block->sceneDescriptor = hosts;
    // Selector 4 has to compare the handle it finds with the one selector 3 stored; disposing of
    // whatever lies in the field would free the host's copy.
    EXPECT_EQ(session().Run(4), 0);
    EXPECT_EQ(outcome.block->sceneDescriptor, hosts);
    EXPECT_TRUE(host::IsLiveHandle(hosts));
    // Selector 4 freed neither handle in this case, so the test disposes of both. One left alive
    // would fail the live handle count in TearDown.
    host::DisposeHandle(hosts);
    host::DisposeHandle(modules);
}

// A host that calls read continue twice gets a new handle each time: the one replaced is the
// module's to dispose of, once.
TEST_F(OpenMatrix, ASecondReadContinueDisposesOfTheHandleItReplaces) {
    host::OpenOptions options;
    options.lastSelector = 3;
    host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
    ASSERT_EQ(outcome.results, (std::vector<int16_t>{0, 0, 0}));
    Handle first = outcome.block->sceneDescriptor;
    EXPECT_EQ(session().Run(3), 0);
    Handle second = outcome.block->sceneDescriptor;
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(host::IsLiveHandle(first));
    EXPECT_EQ(session().Run(4), 0);
    EXPECT_EQ(outcome.block->sceneDescriptor, nullptr);
    EXPECT_FALSE(host::IsLiveHandle(second));
    EXPECT_EQ(session().TakeProblems(), std::vector<std::string>{});
}

// Two documents opened side by side, each with a block of its own: each read finish disposes of
// its own document's handle.
TEST_F(OpenMatrix, DocumentsOpenedSideBySideEachKeepTheirHandle) {
    host::OpenOptions options;
    options.lastSelector = 3;
    host::OpenOutcome& a = Open(Document(document::kCameraAndLights, u"-a.dae"), options);
    host::OpenOutcome& b = Open(Document(document::kCameraAndLights, u"-b.dae"), options);
    ASSERT_TRUE(a.ok() && b.ok());
    Handle handles[] = {a.block->sceneDescriptor, b.block->sceneDescriptor};
    for (host::OpenOutcome* outcome : {&a, &b}) {
        // Selector 4 works on the block it is given, so the session is pointed at each document's
        // block in turn. Document a is finished first although b was opened last: a module that
        // remembered just its latest handle would leave a's alive.
        block().requestBlock = outcome->block.get();
        EXPECT_EQ(session().Run(4), 0);
        EXPECT_EQ(outcome->block->sceneDescriptor, nullptr);
    }
    for (Handle handle : handles) EXPECT_FALSE(host::IsLiveHandle(handle));
    // The blocks belong to the outcomes, which are released later, so the session must not keep
    // pointing at b's.
    block().requestBlock = nullptr;
}

TEST_F(OpenMatrix, APathThatDoesNotFitFailsBeforeTheFileIsRead) {
    std::u16string path = Document(document::kCameraAndLights);
    host::OpenOptions options;
    options.lastSelector = 2;
    host::OpenOutcome& outcome = Open(path, options);
    Handle longPath = host::NewPathHandle(std::u16string(2048, u'a'));
    block().pathHandle = longPath;
    block().requestBlock = nullptr;
    // Empties the log, so that the search below sees just what selector 3 writes.
    PluginTakeLog(nullptr, 0);
    EXPECT_EQ(session().Run(3), kResultFileFailed);
    char log[1024];
    PluginTakeLog(log, sizeof log);
    // A malformed document gives the same result code, so it is the log that shows the failure
    // came before any read.
    EXPECT_EQ(std::string(log).find("FSRead"), std::string::npos);
    // The document's own path goes back before the long one is disposed of; otherwise selector 4
    // would run with a dead handle in the block.
    block().pathHandle = outcome.path;
    host::DisposeHandle(longPath);
    EXPECT_EQ(session().Run(4), 0);
}

}  // namespace

namespace {

// A preview goes through the module's own 3D requests: the rows the host receives, band by band,
// are those the runtime renders in one piece for the layer's scene on a block of the host's.
TEST_F(OpenMatrix, APreviewHandsTheHostTheRowsTheRuntimeRenders) {
    constexpr int32_t kSide = 1024;
    const std::pair<const char*, std::string> documents[] = {
        {"camera and lights", document::kCameraAndLights},
        {"pyramid", document::ReadFile(platform::FromUtf8(DAE_SAMPLE_FILE))},
    };
    for (const auto& [name, text] : documents) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(text.empty());
        const std::u16string path = Document(text, platform::FromUtf8(std::string("-") + name + ".dae"));
        host::OpenOutcome& layer = Open(path);
        ASSERT_TRUE(layer.ok());
        // The block of the finished open is reused for the direct render. Path, scene, suite and
        // target size must be in place before request 100, while the pixel buffer and rectangle
        // are filled in before request 101.
        Render3DRequest& request = *layer.block;
        request.pathHandle = layer.path;
        request.sceneDescriptor = layer.scene;
        request.basicSuite = host::GetBasicSuite();
        request.renderTarget.width = kSide;
        request.renderTarget.height = kSide;
        block().requestBlock = &request;
        EXPECT_EQ(session().Run(100), 0);
        // A load without a wrapper may still have left allocations in the block, so request 102
        // runs here too. FAIL returns from the test at once, so the cleanup has to come before it.
        if (request.wrapper == nullptr) {
            EXPECT_EQ(session().Run(102), 0);
            block().requestBlock = nullptr;
            FAIL() << "request 100 made no wrapper";
        }
        std::vector<uint8_t> rendered(static_cast<size_t>(kSide) * kSide * 4);
        request.renderTarget.pixels = rendered.data();
        request.renderTarget.rowBytes = kSide * 4;
        request.renderTarget.top = request.renderTarget.left = 0;
        request.renderTarget.bottom = request.renderTarget.right = kSide;
        const uint16_t planeMap[4] = {2, 1, 0, 3};
        std::copy(std::begin(planeMap), std::end(planeMap), request.renderTarget.planeMap);
        request.hardwareRendering = 0;  // as the preview asks, band by band
        EXPECT_EQ(session().Run(101), 0);
        EXPECT_EQ(session().Run(102), 0);
        block().requestBlock = nullptr;

        // The counter runs on across opens, so it is reset to count the preview's rows alone.
        session().callbacks().advanceCalls = 0;
        host::OpenOptions options;
        options.preview = true;
        options.hostBlock = false;
        host::OpenOutcome& preview = Open(path, options);
        EXPECT_EQ(preview.results, (std::vector<int16_t>{0, 0, 0, 0}));
        EXPECT_EQ(session().callbacks().advanceCalls, kSide);
        const host::HostImage& image = session().callbacks().image;
        ASSERT_EQ(image.width, kSide);
        ASSERT_EQ(image.height, kSide);
        // Mismatches are counted and asserted once, since a check per byte could report up to 1024
        // x 1024 x 4 = 4194304 failures.
        size_t differing = 0, distinct = 0;
        for (size_t pixel = 0; pixel < static_cast<size_t>(kSide) * kSide; ++pixel) {
            // The host's image is stored in plane order and the direct render in the target's byte
            // order, so byte k is compared with plane planeMap[k]: rendered byte 0 with image byte
            // 2.
            for (int k = 0; k < 4; ++k)
                if (image.pixels[pixel * 4 + planeMap[k]] != rendered[pixel * 4 + k]) ++differing;
            // The top left pixel stands for the background. More than 1000 of the 1048576 pixels
            // must differ from it for the pyramid, because two blank images would also match each
            // other.
            if (std::memcmp(&rendered[pixel * 4], &rendered[0], 4) != 0) ++distinct;
        }
        EXPECT_EQ(differing, 0u);
        // The pyramid is drawn, not only the background.
        if (std::string(name) == "pyramid") EXPECT_GT(distinct, 1000u);
        host::ReleaseOpen(session(), layer);
        host::ReleaseOpen(session(), preview);
    }
}

}  // namespace
