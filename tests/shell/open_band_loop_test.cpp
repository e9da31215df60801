// The preview's band loop, through the shell linked into the test: the host calls an entry point
// whose read continue sends its 3D requests to a recording stand-in, which makes a wrapper at
// load and paints each band with a pattern of its rows and columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/buffer_suite.h"
#include "shell/read_document.h"
#include "shell/run_entry_point.h"
#include "tests/shell/document_fixture.h"

namespace {

struct SentRequest {
    int32_t request;
    int32_t top, bottom;
};

struct FakeRuntime {
    bool makeWrapper = true;
    std::vector<SentRequest> sent;
    Handle loadedScene = nullptr;
    int32_t wrapperCell = 0;
};

FakeRuntime* g_fake = nullptr;

uint8_t Pattern(int32_t row, int32_t column, int32_t plane) {
    return static_cast<uint8_t>(row * 3 + column * 5 + plane * 70);
}

int16_t FakeSend(int32_t request, Render3DRequest* block) {
    FakeRuntime& fake = *g_fake;
    const PixelBufferRecord& target = block->renderTarget;
    fake.sent.push_back({request, target.top, target.bottom});
    if (request == 100) {
        fake.loadedScene = block->sceneDescriptor;
        if (fake.makeWrapper) block->wrapper = reinterpret_cast<RuntimeWrapper*>(&fake.wrapperCell);
    } else if (request == 101) {
        for (int32_t y = target.top; y < target.bottom; ++y) {
            uint8_t* row = target.pixels + static_cast<size_t>(y - target.top) * static_cast<size_t>(target.rowBytes);
            for (int32_t x = target.left; x < target.right; ++x)
                for (int32_t k = 0; k < 4; ++k) row[x * 4 + k] = Pattern(y, x, target.planeMap[k]);
        }
    } else if (request == 102) {
        block->wrapper = nullptr;
    }
    return 0;
}

void ReadContinueWithFake(PluginGlobals* globals) { ReadContinueWith(globals, FakeSend); }

void HOSTCALL EntryWithFakeRuntime(int32_t selector, void* paramBlock, intptr_t* dataSlot, int16_t* result) {
    static const SelectorTable table = [] {
        SelectorTable t = kSelectorTable;
        t[3] = ReadContinueWithFake;
        return t;
    }();
    RunEntryPoint(table, selector, paramBlock, dataSlot, result);
}

class BandLoop : public document::DocumentTest {
protected:
    void SetUp() override {
        handlesBefore_ = host::LiveHandleCount();
        g_fake = &fake_;
        module_.UseEntryPoint(EntryWithFakeRuntime);
        session_ = std::make_unique<HostSession>(module_);
    }
    void TearDown() override {
        DocumentTest::TearDown();
        g_fake = nullptr;
    }

    std::vector<int32_t> Requests() const {
        std::vector<int32_t> requests;
        for (const SentRequest& sent : fake_.sent) requests.push_back(sent.request);
        return requests;
    }

    // A load, one or more bands, a release.
    void ExpectLoadBandsRelease() const {
        const std::vector<int32_t> requests = Requests();
        ASSERT_GE(requests.size(), 3u);
        EXPECT_EQ(requests.front(), 100);
        EXPECT_EQ(requests.back(), 102);
        for (size_t i = 1; i + 1 < requests.size(); ++i) EXPECT_EQ(requests[i], 101) << i;
    }

    // The bands tile rows 0 to `height` in order, none longer than `mostRows`.
    void ExpectBandsTile(int32_t height, int32_t mostRows) const {
        int32_t next = 0;
        for (const SentRequest& sent : fake_.sent) {
            if (sent.request != 101) continue;
            EXPECT_EQ(sent.top, next);
            EXPECT_GT(sent.bottom, sent.top);
            EXPECT_LE(sent.bottom - sent.top, mostRows) << "band at " << sent.top;
            next = sent.bottom;
        }
        EXPECT_EQ(next, height);
    }

    // Every row the host received holds the pattern, in the host's plane order.
    void ExpectPatternRows(int32_t rows) {
        const host::HostImage& image = session().callbacks().image;
        ASSERT_GE(image.height, rows);
        for (int32_t y = 0; y < rows; ++y) {
            ASSERT_EQ(image.rowsSeen[static_cast<size_t>(y)], 1) << "row " << y;
            for (int32_t x : {0, image.width / 2, image.width - 1})
                for (int32_t plane = 0; plane < 4; ++plane)
                    ASSERT_EQ(image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + plane], Pattern(y, x, plane))
                        << "row " << y << " column " << x << " plane " << plane;
        }
    }

    FakeRuntime fake_;
};

// A preview of 1024 rows comes in short bands, so that a cancel is seen between them whatever the
// scene costs to draw; the rows go over one by one.
TEST_F(BandLoop, APreviewComesInShortBandsHandedOverRowByRow) {
    host::OpenOptions options;
    options.preview = true;
    options.hostBlock = false;
    options.requestedWidth = 800;
    host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
    EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, 0, 0, 0}));
    ExpectLoadBandsRelease();
    ExpectBandsTile(1024, 16);
    EXPECT_NE(fake_.loadedScene, nullptr);
    EXPECT_EQ(session().callbacks().advanceCalls, 1024);
    EXPECT_EQ(session().callbacks().progress.back(), (std::pair<int32_t, int32_t>(1024, 1024)));
    ExpectPatternRows(1024);
    // The scene handle went nowhere else: it was disposed of after the render.
    EXPECT_FALSE(host::IsLiveHandle(fake_.loadedScene));
}

TEST_F(BandLoop, APreviewIntoTheHostsBlockLeavesItTheSceneUntilReadFinish) {
    host::OpenOptions options;
    options.preview = true;
    options.lastSelector = 3;
    host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
    EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, 0, 0}));
    ExpectLoadBandsRelease();
    EXPECT_EQ(fake_.loadedScene, outcome.block->sceneDescriptor);
    EXPECT_TRUE(host::IsLiveHandle(outcome.block->sceneDescriptor));
    EXPECT_EQ(session().Run(4), 0);
    EXPECT_EQ(outcome.block->sceneDescriptor, nullptr);
    EXPECT_FALSE(host::IsLiveHandle(fake_.loadedScene));
}

// Without a block of the host's, read continue renders into a buffer of its own: at most 4 MiB,
// so wide images come in bands of what it holds.
TEST_F(BandLoop, WithoutAHostBlockWideImagesComeInBandsOfAtMost4MiB) {
    struct Case {
        int32_t width, height;
        int32_t bufferRows;
    } cases[] = {
        {40, 30, 1024},
        {30000, 80, 34},  // 120000-byte rows: 34 to a buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        fake_.sent.clear();
        session().callbacks().advanceCalls = 0;
        host::OpenOptions options;
        options.hostBlock = false;
        options.requestedWidth = c.width;
        options.requestedHeight = c.height;
        options.lastSelector = 3;
        host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
        EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, 0, 0}));
        EXPECT_EQ(session().globals()->rowsPerChunk, c.bufferRows);
        ExpectBandsTile(c.height, std::min(c.bufferRows, 16));
        EXPECT_EQ(fake_.sent.back().request, 102);
        EXPECT_EQ(session().callbacks().advanceCalls, c.height);
        EXPECT_LE(host::BufferSize(session().globals()->bufferId), 4194304);
        ExpectPatternRows(c.height);
        EXPECT_EQ(session().Run(4), 0);
        EXPECT_EQ(host::LiveBufferCount(), 0);
        host::ReleaseOpen(session(), outcome);
    }
}

// A preview that ended without read finish leaves its 4 MiB buffer locked: the next read neither
// locks it a second time nor draws more rows into it than it holds.
TEST_F(BandLoop, ABufferAnEarlierReadLeftIsNotDrawnIntoByTheNextRead) {
    for (int32_t side : {1000, 2000}) {
        SCOPED_TRACE(side);
        const std::u16string name = platform::FromUtf8(std::to_string(side));
        host::OpenOptions preview;
        preview.preview = true;
        preview.hostBlock = false;
        preview.lastSelector = 3;
        host::OpenOutcome& left = Open(Document(document::kCameraAndLights, u"-preview" + name + u".dae"), preview);
        EXPECT_EQ(left.results, (std::vector<int16_t>{0, 0, 0}));

        session().callbacks().advanceCalls = 0;
        host::OpenOptions options;
        options.hostBlock = false;
        options.requestedWidth = options.requestedHeight = side;
        host::OpenOutcome& next = Open(Document(document::kCameraAndLights, u"-" + name + u".dae"), options);
        EXPECT_EQ(next.results, (std::vector<int16_t>{0, 0, 0, 0}));
        EXPECT_EQ(session().TakeProblems(), std::vector<std::string>{});
        EXPECT_EQ(session().callbacks().advanceCalls, side);
        ExpectPatternRows(side);
        EXPECT_EQ(host::LiveBufferCount(), 0);
        host::ReleaseOpen(session(), left);
        host::ReleaseOpen(session(), next);
    }
}

TEST_F(BandLoop, BandRectanglesGoTo32BitsOnlyWhenBothWideFlagsAreSet) {
    struct Case {
        int32_t flags[2];
        bool wide;
    } cases[] = {{{1, 1}, true}, {{1, 0}, false}, {{0, 1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags[0] * 10 + c.flags[1]);
        block().wideCoordinates[0] = c.flags[0];
        block().wideCoordinates[1] = c.flags[1];
        block().bandRect16 = Rect16{-7, -7, -7, -7};
        block().bandRect32 = Rect32{-9, -9, -9, -9};
        host::OpenOptions options;
        options.hostBlock = false;
        options.requestedWidth = 16;
        options.requestedHeight = 12;
        host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
        EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, 0, 0, 0}));
        if (c.wide) {
            EXPECT_EQ(block().bandRect16.top, -7);
            EXPECT_EQ(block().bandRect32.top, 11);
            EXPECT_EQ(block().bandRect32.right, 16);
        } else {
            EXPECT_EQ(block().bandRect32.top, -9);
            EXPECT_EQ(block().bandRect16.top, 11);
            EXPECT_EQ(block().bandRect16.right, 16);
        }
        host::ReleaseOpen(session(), outcome);
    }
}

TEST_F(BandLoop, ARowTheHostRefusesEndsTheRenderWithItsError) {
    session().callbacks().failAdvanceAt = 5;
    session().callbacks().advanceError = -34;
    host::OpenOptions options;
    options.preview = true;
    options.hostBlock = false;
    host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
    EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, 0, -34, 0}));
    EXPECT_EQ(session().callbacks().advanceCalls, 5);
    ExpectLoadBandsRelease();
    EXPECT_FALSE(host::IsLiveHandle(fake_.loadedScene));
}

// A cancel is seen after the first band (one row), not after all rows, and the runtime is still
// released: a preview, and a wide image without a host block.
TEST_F(BandLoop, ACancelBetweenBandsStillReleasesTheRuntime) {
    host::OpenOptions preview;
    preview.preview = true;
    preview.hostBlock = false;
    host::OpenOptions wide;
    wide.hostBlock = false;
    wide.requestedWidth = 30000;
    wide.requestedHeight = 80;
    for (const host::OpenOptions& options : {preview, wide}) {
        SCOPED_TRACE(options.preview ? "preview" : "wide");
        fake_.sent.clear();
        session().callbacks().advanceCalls = 0;
        session().callbacks().abortCalls = 0;
        // Read start asks once, read continue three times before the bands, then once per band.
        session().callbacks().cancelAtAbortCall = 6;
        const std::u16string path = Document(document::kCameraAndLights, options.preview ? u"-preview.dae" : u"-wide.dae");
        host::OpenOutcome& outcome = Open(path, options);
        EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, 0, kResultCancelled, 0}));
        EXPECT_EQ(Requests(), (std::vector<int32_t>{100, 101, 102}));
        EXPECT_EQ(session().callbacks().advanceCalls, 1);
        EXPECT_FALSE(host::IsLiveHandle(fake_.loadedScene));
        EXPECT_EQ(host::LiveBufferCount(), 0);
        host::ReleaseOpen(session(), outcome);
    }
}

TEST_F(BandLoop, ALoadThatMakesNoWrapperFailsAndStillReleases) {
    fake_.makeWrapper = false;
    host::OpenOptions options;
    options.preview = true;
    options.hostBlock = false;
    host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
    EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, 0, kResultFileFailed, 0}));
    // The load may have put things of its own into the block: the release frees them.
    EXPECT_EQ(Requests(), (std::vector<int32_t>{100, 102}));
    EXPECT_EQ(session().callbacks().advanceCalls, 0);
    EXPECT_FALSE(host::IsLiveHandle(fake_.loadedScene));
    EXPECT_EQ(host::LiveBufferCount(), 0);
}

}  // namespace
