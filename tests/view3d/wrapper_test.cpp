/*
 * Drives the wrapper against the recording fake and checks the exact runtime calls it makes while
 * choosing a renderer, loading, reloading and drawing a band. Loading comes first in most tests,
 * because it creates the instance, sends the document as a stream, takes the bounds and registers
 * the callbacks. The callback tests then act as the runtime: they open files and send text through
 * the registered functions with the registered context. Two lifetimes run through the file: the
 * library's user count, which lasts as long as the wrapper, and the instance with its opened file
 * buffers, which a reload replaces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "special_files.h"
#include "view3d/runtime_loader.h"
#include "view3d/runtime_stream.h"
#include "wrapper_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// Six bytes without a terminating zero, so sizeof is exactly the length that must reach the
// stream.
const uint8_t kDocument[] = {'s', 'c', 'e', 'n', 'e', '!'};

// ---- The no-scene pattern ----

struct PatternCase {
    // The row vector holds the expected bytes of one full row, so its length must equal rowBytes.
    int32_t rowBytes;
    int32_t rows;
    std::vector<uint8_t> row;
};

class NoScenePattern : public testing::TestWithParam<PatternCase> {};

TEST_P(NoScenePattern, FillsEveryRowFromItsStart) {
    FakeRuntimeLibrary library;
    // Without a library the load fails, and RenderBand then fills the buffer itself.
    library.present = false;
    RuntimeWrapper wrapper;
    uint8_t hardware = 1;
    EXPECT_FALSE(wrapper.LoadIntoRuntime(kDocument, sizeof kDocument, u"a.dae", 8, 8, &hardware, nullptr));
    const PatternCase& c = GetParam();
    // One guard byte follows the last row, 17 bytes for the first case and 19 for the second, and
    // must remain 0x11.
    std::vector<uint8_t> pixels(static_cast<size_t>(c.rowBytes * c.rows) + 1, 0x11);
    const double time = 0;
    wrapper.RenderBand(&time, pixels.data(), c.rows, 2, c.rowBytes, 0, 0, c.rows, 2, 2, c.rows, true);
    for (int32_t r = 0; r < c.rows; ++r) {
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + r * c.rowBytes, pixels.begin() + (r + 1) * c.rowBytes), c.row);
    }
    EXPECT_EQ(pixels.back(), 0x11);
}

// The four bytes 255, 0, 0, 0 repeat along a row and restart at the next. The 6-byte rows cut the
// second group after two bytes; a pattern that ran on across rows would begin the second row with
// 0, 0, 255.
INSTANTIATE_TEST_SUITE_P(Rows, NoScenePattern,
                         testing::Values(PatternCase{8, 2, {255, 0, 0, 0, 255, 0, 0, 0}},
                                         PatternCase{6, 3, {255, 0, 0, 0, 255, 0}}));

// ---- Renderer choice ----

using Renderer = WithFakeRuntime;

// The scan does not stop at a match: it selects 2, goes on, and selects 4, so the last match stays
// in force. "Software X" is passed over because the whole name must agree. The view is refreshed
// once, after the scan.
TEST_F(Renderer, SoftwareSelectsTheLastExactlyNamedOne) {
    fake->renderers = {MakeRenderer("Raster", 1, 0), MakeRenderer("Software", 2, 1), MakeRenderer("Software X", 3, 1),
                       MakeRenderer("Software", 4, 1)};
    const size_t from = fake->calls.size();
    wrapper->ChooseRenderer(false);
    EXPECT_EQ(CallsSince(from), (Calls{"GetCurrentRenderer", "GetRendererCount", "GetRendererInfo 0", "GetRendererInfo 1",
                                       "SelectRenderer 2", "GetRendererInfo 2", "GetRendererInfo 3", "SelectRenderer 4",
                                       "RefreshView"}));
}

// The fake starts with a current renderer that counts as hardware, so asking for it is enough;
// selecting again or refreshing would be needless work.
TEST_F(Renderer, HardwareWantedOnAHardwareRendererDoesNothing) {
    const size_t from = fake->calls.size();
    wrapper->ChooseRenderer(true);
    EXPECT_EQ(CallsSince(from), (Calls{"GetCurrentRenderer"}));
}

TEST_F(Renderer, HardwareWantedOnSoftwareSelectsTheDefault) {
    // Changes the fake's current renderer to a software one, so that the hardware wish has
    // something to do. The wrapper takes the runtime's default and does not search the list.
    fake->currentRenderer = 1;
    const size_t from = fake->calls.size();
    wrapper->ChooseRenderer(true);
    EXPECT_EQ(CallsSince(from), (Calls{"GetCurrentRenderer", "GetDefaultRenderer", "SelectRenderer 1", "RefreshView"}));
}

// ---- Loading ----

class Loading : public testing::Test {
protected:
    // Runs on a new fake before the wrapper loads through it, since the load itself reads the
    // bounds. The box has its centre at (1, 2, 3).
    static void Prepare(FakeRuntime& runtime) { runtime.Report(PropBounds, Bounds(2, 4, 6, 0, 0, 0)); }
    // A test that installs its own hook replaces this one and so gets no reported bounds.
    void SetUp() override { library.prepare = &Prepare; }
    FakeRuntimeLibrary library;
};

TEST_F(Loading, SendsTheSceneInOrder) {
    RuntimeWrapper wrapper;
    uint8_t hardware = 1;
    const double background[4] = {0.7, 0.7, 0.7, 0.7};
    ASSERT_TRUE(wrapper.LoadIntoRuntime(kDocument, sizeof kDocument, u"C:\\scenes\\a.dae.p3d", 640, 480, &hardware,
                                        background));
    FakeRuntime& fake = *library.Last();
    // The view and renderer are set before the stream is loaded; navigation, light and background
    // follow once the load is complete, then the callbacks, and the bounds and camera come last.
    // With a hardware wish there is no search for a software renderer.
    EXPECT_EQ(fake.calls,
              (Calls{"Initialize 0", "SetView", "GetDefaultRenderer", "SelectRenderer 1", "LoadStream 0 0",
                     "CompleteLoad 0 1 -1", "SetNavigationTool Rotate 0", "SetProperty 2", "SetProperty 0",
                     "SetProperty 2", "SetFileOpenCallback", "SetTextCallback", "GetProperty 10 0", "GetProperty 35 0",
                     "GetProperty 10 0", "GetProperty 35 0", "SetProperty 10"}));
    EXPECT_EQ(fake.lastView, (std::vector<int32_t>{0, 0, 0, 640, 480, 0, 0, 10, 10}));
    EXPECT_EQ(fake.lastViewDoubles[0], 640.0);
    EXPECT_EQ(fake.lastViewDoubles[1], 480.0);
    EXPECT_EQ(fake.streamName, u"C:\\scenes\\a.dae.p3d");
    EXPECT_EQ(fake.streamBytes, std::vector<uint8_t>(kDocument, kDocument + sizeof kDocument));
    // The flag works both ways: it carries the wish in and the kind of the default renderer out.
    EXPECT_EQ(hardware, 1) << "the default renderer is not a software one";
    const auto modes = fake.WritesOf(PropLightMode);
    ASSERT_EQ(modes.size(), 2u);
    // The light mode is written twice, first 1 and then -2, and the order counts because the later
    // value stays in force.
    EXPECT_EQ(modes[0].As<int32_t>(), 1);
    EXPECT_EQ(modes[1].As<int32_t>(), -2);
    EXPECT_EQ(fake.WritesOf(PropBackgroundColor)[0].As<RuntimeBackgroundColor>().rgba[3], 0.7);
    // The runtime keeps the wrapper's address as the callback context, so a wrapper must stay at
    // its address while its instance can call back.
    EXPECT_EQ(fake.openFileContext, &wrapper);
    EXPECT_EQ(fake.textContext, &wrapper);
}

TEST_F(Loading, TakesTheBoundsAndPlacesTheModelAtTheirCentre) {
    RuntimeWrapper wrapper;
    uint8_t hardware = 0;
    ASSERT_TRUE(wrapper.LoadIntoRuntime(kDocument, sizeof kDocument, u"a", 10, 10, &hardware, nullptr));
    const Calls& calls = library.Last()->calls;
    // Skips Initialize and SetView and compares the nine calls up to and including LoadStream.
    EXPECT_EQ(Calls(calls.begin() + 2, calls.begin() + 11),
              (Calls{"GetDefaultRenderer", "SelectRenderer 1", "GetCurrentRenderer", "GetRendererCount",
                     "GetRendererInfo 0", "GetRendererInfo 1", "SelectRenderer 2", "RefreshView", "LoadStream 0 0"}))
        << "a software wish picks the software renderer before the load";
    // The incoming 0 chose the software renderer, yet 1 comes out: the answer describes the
    // default renderer, not the selected one.
    EXPECT_EQ(hardware, 1) << "the default's kind is reported";
    const double centre[3] = {1, 2, 3};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(wrapper.loadCentre[axis], centre[axis]);
        // A load sets the load box and the current box to the same values; later changes of scale
        // or pose move just the current one.
        EXPECT_EQ(wrapper.loadMin[axis], wrapper.currentMin[axis]);
        EXPECT_EQ(wrapper.loadMax[axis], wrapper.currentMax[axis]);
    }
    // The model's translation is its load centre, so right after a load the placement leaves the
    // scene where it was.
    EXPECT_EQ(wrapper.currentPose.translationX, 1.0);
    EXPECT_EQ(wrapper.currentPose.translationY, 2.0);
    EXPECT_EQ(wrapper.currentPose.translationZ, 3.0);
    EXPECT_EQ(wrapper.currentPose.rotationX, 0.0);
    EXPECT_EQ(wrapper.lightSettings.lightFactor, 0.35);
    EXPECT_EQ(wrapper.lightSettings.axisMode, 2);
    EXPECT_EQ(wrapper.lightOrientation.m[0], 1.0);
    // The camera's zoom is the bounds' diagonal.
    const auto camera = library.Last()->WritesOf(PropCamera).back().As<RuntimeCameraRecord>();
    // For a box of 2 by 4 by 6 the diagonal is the square root of 56, about 7.48, which gives an
    // inverse of about 0.134.
    EXPECT_DOUBLE_EQ(camera.inverseZoom, 1.0 / std::sqrt(4.0 + 16.0 + 36.0));
}

// An empty or null document is refused before the library is touched, so there is no user to
// release later.
TEST_F(Loading, NothingToLoadAcquiresNothing) {
    RuntimeWrapper wrapper;
    uint8_t hardware = 1;
    EXPECT_FALSE(wrapper.LoadIntoRuntime(kDocument, 0, u"a", 10, 10, &hardware, nullptr));
    EXPECT_FALSE(wrapper.LoadIntoRuntime(nullptr, 4, u"a", 10, 10, &hardware, nullptr));
    EXPECT_EQ(LoaderState().runtimeUserCount, 0);
    EXPECT_EQ(library.loads, 0);
}

TEST_F(Loading, RefusesANameLongerThanTheStreamNameAndBytesBeyondTheStreamsReach) {
    RuntimeWrapper wrapper;
    uint8_t hardware = 1;
    // As many units as the name buffer holds, which leaves no room for the terminating zero.
    std::u16string name(RuntimeWrapper::kStreamNameUnits, u'n');
    EXPECT_FALSE(wrapper.LoadIntoRuntime(kDocument, sizeof kDocument, name.c_str(), 10, 10, &hardware, nullptr));
    // The count is far larger than the six bytes behind the pointer, so the refusal must come
    // before any of the document is read. The limit itself is already too much.
    EXPECT_FALSE(wrapper.LoadIntoRuntime(kDocument, U3DBitStream::kMaxBytes, u"a", 10, 10, &hardware, nullptr));
    EXPECT_EQ(LoaderState().runtimeUserCount, 0);
    name.pop_back();  // 2047 units fit
    EXPECT_TRUE(wrapper.LoadIntoRuntime(kDocument, sizeof kDocument, name.c_str(), 10, 10, &hardware, nullptr));
    // The longest name that fits must arrive whole, not shortened.
    EXPECT_EQ(library.Last()->streamName, name);
}

// A refused stream costs the wrapper its instance, but it stays a user of the library until it is
// destroyed, hence the count of 1.
TEST_F(Loading, RefusedStreamRetiresTheInstanceButKeepsTheAcquisition) {
    library.prepare = [](FakeRuntime& runtime) { runtime.loadResult = 0; };
    RuntimeWrapper wrapper;
    uint8_t hardware = 1;
    EXPECT_FALSE(wrapper.LoadIntoRuntime(kDocument, sizeof kDocument, u"a", 10, 10, &hardware, nullptr));
    EXPECT_EQ(wrapper.instance, nullptr);
    EXPECT_EQ(library.retired, 1);
    EXPECT_EQ(LoaderState().runtimeUserCount, 1);
}

// Unlike a refused stream, a refused Initialize leaves the instance in place. A non-null instance
// therefore does not mean that a scene is loaded, and drawing has to fall back to the pattern
// without calling the runtime.
TEST_F(Loading, RefusedInitializeKeepsTheInstanceAndDrawsThePattern) {
    library.prepare = [](FakeRuntime& runtime) { runtime.initializeResult = 0; };
    RuntimeWrapper wrapper;
    uint8_t hardware = 1;
    EXPECT_FALSE(wrapper.LoadIntoRuntime(kDocument, sizeof kDocument, u"a", 10, 10, &hardware, nullptr));
    EXPECT_NE(wrapper.instance, nullptr);
    uint8_t pixels[4] = {};
    // A null time is acceptable here because the pattern does not depend on it.
    wrapper.RenderBand(nullptr, pixels, 1, 1, 4, 0, 0, 1, 1, 1, 1, false);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(library.Last()->calls.size(), 1u) << "nothing but Initialize reached the runtime";
}

TEST_F(Loading, ReloadRetiresTheOldInstanceKeepsOneAcquisitionAndTheTime) {
    // Held by pointer so that the wrapper can be destroyed before the unload count is checked.
    auto owned = std::make_unique<RuntimeWrapper>();
    RuntimeWrapper& wrapper = *owned;
    uint8_t hardware = 1;
    ASSERT_TRUE(wrapper.LoadIntoRuntime(kDocument, sizeof kDocument, u"a", 10, 10, &hardware, nullptr));
    uint8_t pixels[16] = {};
    const double time = 2.5;
    // Drawing at 2.5 makes the wrapper remember that time, which the reload must hand to the new
    // instance.
    wrapper.RenderBand(&time, pixels, 2, 2, 8, 0, 0, 2, 2, 2, 2, true);
    EXPECT_TRUE(wrapper.ReloadIntoRuntime(kDocument, sizeof kDocument, u"b"));
    EXPECT_EQ(library.retired, 1);
    EXPECT_EQ(library.created, 2);
    // The old fake is gone by now, so the new one is fetched and no pointer from before the reload
    // is used.
    ASSERT_EQ(library.live.size(), 1u);
    FakeRuntime* second = library.Last();
    EXPECT_EQ(second->WritesOf(PropTime).back().As<double>(), 2.5);
    // The load was given no background, and the reload writes 0 for it.
    EXPECT_EQ(second->WritesOf(PropBackgroundColor).back().As<RuntimeBackgroundColor>().rgba[0], 0.0);
    // A reload has no size arguments: the new view is 1024 wide, not the 10 of the first load.
    EXPECT_EQ(second->lastView[3], 1024);
    EXPECT_EQ(LoaderState().runtimeUserCount, 1);
    // A reload without data reports failure and must not disturb the user count: the library is
    // still unloaded exactly once below.
    EXPECT_FALSE(wrapper.ReloadIntoRuntime(nullptr, 4, u"b"));
    owned.reset();
    EXPECT_EQ(library.unloads, 1) << "the library goes with its last wrapper, reloads or not";
}

TEST_F(Loading, RendersABandThroughTheRuntime) {
    RuntimeWrapper wrapper;
    uint8_t hardware = 1;
    ASSERT_TRUE(wrapper.LoadIntoRuntime(kDocument, sizeof kDocument, u"a", 10, 10, &hardware, nullptr));
    FakeRuntime& fake = *library.Last();
    const size_t from = fake.calls.size();
    // Three rows of 40 bytes, which is 10 pixels of four bytes each.
    uint8_t pixels[3 * 40] = {};
    const double time = 0.75;
    // Draws rows 4 up to but not including 7 of an image 10 wide and 20 high, which gives the 3
    // rows of the buffer.
    wrapper.RenderBand(&time, pixels, 3, 10, 40, 4, 0, 7, 10, 10, 20, false);
    // The renderer is switched first and the time set before the view, because RenderSoftware
    // draws with whatever is in force when it is called.
    EXPECT_EQ(std::vector<std::string>(fake.calls.begin() + static_cast<ptrdiff_t>(from), fake.calls.end()),
              (Calls{"GetCurrentRenderer", "GetRendererCount", "GetRendererInfo 0", "GetRendererInfo 1",
                     "SelectRenderer 2", "RefreshView", "SetProperty 34", "SetProperty 19", "SetView",
                     "RenderSoftware"}));
    EXPECT_EQ(fake.WritesOf(PropTime).back().As<double>(), 0.75);
    EXPECT_EQ(fake.WritesOf(PropBandFlag).back().bytes, std::vector<uint8_t>{0});
    // The view keeps the full size of 10 by 20 and describes the band by its offset (0, 4) and its
    // size 10 by 3.
    EXPECT_EQ(fake.lastView, (std::vector<int32_t>{0, 0, 0, 10, 20, 0, 4, 10, 3}));
    EXPECT_EQ(fake.lastImage.width, 10);
    EXPECT_EQ(fake.lastImage.height, 3);
    EXPECT_EQ(fake.lastImage.rowBytes, 40);
    // The runtime draws straight into the caller's buffer; there is no copy in between.
    EXPECT_EQ(fake.lastImage.pixels, pixels);
}

// ---- Callbacks ----

class Callbacks : public WithFakeRuntime {
protected:
    // The file and text callbacks are registered by a load, so one has to succeed before the tests
    // can call them. The fake is fetched again afterwards so that it is the instance now in use.
    void SetUp() override {
        WithFakeRuntime::SetUp();
        uint8_t hardware = 1;
        ASSERT_TRUE(wrapper->LoadIntoRuntime(kDocument, sizeof kDocument, u"a", 10, 10, &hardware, nullptr));
        fake = library.Last();
        ASSERT_TRUE(platform::TempFolder(folder));
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Despite its name this is a path prefix: the temporary folder, a fixed word and the
        // running test's name, so that tests do not share files. Widening each char is enough for
        // the plain ASCII test names.
        folder += u"view3d-";
        for (const char* c = info->name(); *c != 0; ++c) folder += static_cast<char16_t>(*c);
    }
    void TearDown() override {
        // Removes the files while the wrapper is still alive; the base class then destroys it.
        for (const std::u16string& path : written) platform::RemoveFile(path.c_str());
        WithFakeRuntime::TearDown();
    }
    // Creates a file and notes its path for removal in TearDown. Binary mode keeps the size equal
    // to the content's length on every platform.
    std::u16string Write(const std::u16string& suffix, const std::string& content) {
        const std::u16string path = folder + suffix;
        std::FILE* file = platform::OpenFile(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (file != nullptr) {
            std::fwrite(content.data(), 1, content.size(), file);
            std::fclose(file);
        }
        written.push_back(path);
        return path;
    }
    // Reads from the stream's current position and leaves it at the end, so it gives the content
    // once for a newly opened stream; a second call would return zero bytes of the same length.
    static std::string ReadAll(Q7KRuntimeStream* stream) {
        const RuntimeStreamVtbl* table = StreamTable(stream);
        std::string bytes(static_cast<size_t>(table->Size(stream)), '\0');
        if (!bytes.empty()) table->Read(stream, bytes.data(), static_cast<uint32_t>(bytes.size()));
        return bytes;
    }
    std::u16string folder;
    std::vector<std::u16string> written;
};

TEST_F(Callbacks, OpensFilesByTheirUnicodePathAndKeepsEveryBuffer) {
    // Narrowing would turn U+0161 into 'a' and open the other file.
    const std::u16string unicode = Write(u"-\u0161.tex", "unicode");
    // A decoy under the narrowed name: if the path were narrowed, the open would succeed but with
    // the wrong content.
    Write(u"-a.tex", "narrowed");
    const std::u16string second = Write(u"-second.tex", "second file");
    Q7KRuntimeStream* first = fake->openFile(unicode.c_str(), fake->openFileContext);
    ASSERT_NE(first, nullptr);
    Q7KRuntimeStream* other = fake->openFile(second.c_str(), fake->openFileContext);
    ASSERT_NE(other, nullptr);
    // Streams opened by the callback carry no name, unlike the document's stream.
    EXPECT_EQ(StreamTable(first)->GetName(first), nullptr);
    EXPECT_EQ(ReadAll(first), "unicode") << "the earlier buffer outlives the later open";
    EXPECT_EQ(ReadAll(other), "second file");
    EXPECT_EQ(wrapper->openedFiles.size(), 2u);
    // The wrapper holds a reference of its own until the bytes go.
    EXPECT_EQ(StreamTable(first)->Release(first), 1);
    EXPECT_EQ(StreamTable(other)->Release(other), 1);
}

// A file's bytes stay while the runtime holds its stream, and go once it gave the stream back: a
// runtime that opens a file again and again keeps at most one more in memory than it holds.
TEST_F(Callbacks, BuffersGoOnceTheRuntimeGaveTheirStreamBack) {
    const std::u16string path = Write(u"-again.tex", "texture bytes");
    Q7KRuntimeStream* held = fake->openFile(path.c_str(), fake->openFileContext);
    ASSERT_NE(held, nullptr);
    for (int open = 0; open < 100; ++open) {
        Q7KRuntimeStream* stream = fake->openFile(path.c_str(), fake->openFileContext);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(ReadAll(stream), "texture bytes");
        StreamTable(stream)->Release(stream);
        // Unused buffers are dropped at the next open, not at Release. After each round the list
        // holds the stream kept above and the one just given back, so 2 is the limit however often
        // the file is opened.
        ASSERT_LE(wrapper->openedFiles.size(), 2u) << open;
    }
    EXPECT_EQ(ReadAll(held), "texture bytes") << "a stream still held keeps its bytes";
    StreamTable(held)->Release(held);
    Q7KRuntimeStream* last = fake->openFile(path.c_str(), fake->openFileContext);
    ASSERT_NE(last, nullptr);
    // Both earlier streams had been given back, so this open clears them and leaves its own entry
    // alone.
    EXPECT_EQ(wrapper->openedFiles.size(), 1u);
    StreamTable(last)->Release(last);
}

TEST_F(Callbacks, RefusesWhatCannotBeOpened) {
    const std::u16string missing = folder + u"-missing.tex";
    // A path that does not exist, a null path, a folder and a null context all give a null stream,
    // and none may leave an entry in openedFiles.
    EXPECT_EQ(fake->openFile(missing.c_str(), fake->openFileContext), nullptr);
    EXPECT_EQ(fake->openFile(nullptr, fake->openFileContext), nullptr);
    std::u16string temp;
    ASSERT_TRUE(platform::TempFolder(temp));
    EXPECT_EQ(fake->openFile(temp.c_str(), fake->openFileContext), nullptr) << "a folder has no bytes to read";
    // The file exists and can be read, so the null context is the sole reason for the refusal that
    // follows.
    const std::u16string present = Write(u"-present.tex", "x");
    EXPECT_EQ(fake->openFile(present.c_str(), nullptr), nullptr);
    EXPECT_TRUE(wrapper->openedFiles.empty());
}

// Only a regular file has bytes to hand over; a pipe without a writer would hold the open up for
// ever, and a device gives no size.
TEST_F(Callbacks, RefusesWhatIsNoRegularFileWithoutWaiting) {
    const special_files::Paths special(u"callbacks-special");
    for (const std::u16string& path : special.all()) {
        Q7KRuntimeStream* stream = fake->openFile(path.c_str(), fake->openFileContext);
        EXPECT_EQ(stream, nullptr) << platform::ToUtf8(path);
        // Gives back a stream that should not exist, so a failed expectation does not also leave a
        // reference behind.
        if (stream != nullptr) StreamTable(stream)->Release(stream);
    }
}

TEST_F(Callbacks, RefusesAFileBeyondTheStreamsReach) {
    const std::u16string path = folder + u"-huge.tex";
    // Noted before the file is created, so that it is removed even if a later assertion ends the
    // test early.
    written.push_back(path);
    std::FILE* file = platform::OpenFile(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // A sparse file: one byte at the first position a stream cannot address.
    ASSERT_EQ(std::fseek(file, static_cast<long>(U3DBitStream::kMaxBytes), SEEK_SET), 0);
    // Writing at offset kMaxBytes makes the file kMaxBytes + 1 bytes long, while a sparse file
    // takes up little disk space.
    std::fputc('x', file);
    std::fclose(file);
    EXPECT_EQ(fake->openFile(path.c_str(), fake->openFileContext), nullptr);
    EXPECT_TRUE(wrapper->openedFiles.empty());
}

TEST_F(Callbacks, AnEmptyFileGivesAnEmptyStream) {
    const std::u16string empty = Write(u"-empty.tex", "");
    Q7KRuntimeStream* stream = fake->openFile(empty.c_str(), fake->openFileContext);
    // An empty file differs from one that cannot be opened: the stream exists and has size 0.
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(StreamTable(stream)->Size(stream), 0u);
    StreamTable(stream)->Release(stream);
}

TEST_F(Callbacks, BuffersGoWhenTheInstanceIsRetired) {
    const std::u16string path = Write(u"-kept.tex", "kept");
    Q7KRuntimeStream* stream = fake->openFile(path.c_str(), fake->openFileContext);
    ASSERT_NE(stream, nullptr);
    StreamTable(stream)->Release(stream);
    // The runtime has given the stream back, but no later open has cleared it, so the buffer is
    // still listed. The reload must drop it together with the old instance.
    EXPECT_EQ(wrapper->openedFiles.size(), 1u);
    EXPECT_TRUE(wrapper->ReloadIntoRuntime(kDocument, sizeof kDocument, u"a"));
    EXPECT_TRUE(wrapper->openedFiles.empty());
}

TEST_F(Callbacks, KeepsTheLatestText) {
    fake->text(u"first", fake->textContext);
    fake->text(u"second", fake->textContext);
    EXPECT_EQ(wrapper->runtimeText, u"second");
    fake->text(u"", fake->textContext);
    // An empty text and a null text both clear the stored one; neither keeps the previous message.
    EXPECT_TRUE(wrapper->runtimeText.empty());
    fake->text(u"again", fake->textContext);
    fake->text(nullptr, fake->textContext);
    EXPECT_TRUE(wrapper->runtimeText.empty());
    // Without a context there is no wrapper to store the text in, and the call must simply return.
    fake->text(u"ignored", nullptr);
}

}  // namespace
