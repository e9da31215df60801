// The image size of an opened scene: the host's proposal, the recorded scripting parameters, the
// 1024 x 1024 default and the size dialog. The session's user closes every dialog with Cancel
// unless a case gives it a script; the size dialog's own cases run the real dialog on Windows
// and the scripted desktop on Linux.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_errors.h"
#include "host/plugin/plugin_control.h"
#include "host/scripting_procs.h"
#include "platform/dialog_automation.h"
#include "shell/size_dialog.h"
#include "shell/size_options.h"
#include "tests/shell/document_fixture.h"

namespace {

class ImageSize : public document::DocumentTest {
protected:
    const SizeOptions* Options() {
        Handle handle = block().sizeOptionsHandle;
        return handle != nullptr ? reinterpret_cast<const SizeOptions*>(*handle) : nullptr;
    }

    // The host lets the record go, as when it starts over.
    void ForgetOptions() {
        if (block().sizeOptionsHandle != nullptr) host::DisposeHandle(block().sizeOptionsHandle);
        block().sizeOptionsHandle = nullptr;
    }

    void Record(const host::RecordedParameters& parameters) {
        if (session().scripting().descriptor != nullptr) host::DisposeHandle(session().scripting().descriptor);
        session().scripting().descriptor = parameters.empty() ? nullptr : host::MakeParameterHandle(parameters);
    }

    // Read prepare and read start on a fresh record.
    std::vector<int16_t> ReadStart() {
        ForgetOptions();
        block().requestBlock = nullptr;
        host::OpenOptions options;
        options.lastSelector = 2;
        host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
        std::vector<int16_t> results = outcome.results;
        host::ReleaseOpen(session(), outcome);
        return results;
    }

    // Read start's results and the record it leaves.
    void ExpectReadStart(int16_t result, int32_t width, int32_t height, uint8_t valid) {
        EXPECT_EQ(ReadStart(), (std::vector<int16_t>{0, result}));
        ASSERT_NE(Options(), nullptr);
        EXPECT_EQ(Options()->width, width);
        EXPECT_EQ(Options()->height, height);
        EXPECT_EQ(Options()->valid, valid);
    }
};

constexpr FourCC kW = kWidthKey;
constexpr FourCC kH = kHeightKey;

TEST_F(ImageSize, WhereTheSizeComesFrom) {
    struct Case {
        const char* name;
        int16_t playMode;
        host::RecordedParameters recorded;
        int16_t result;
        int32_t width, height;
        uint8_t valid;
    } cases[] = {
        {"silent, recorded", kPlaySilent, {{kW, 640}, {kH, 480}}, 0, 640, 480, 0},
        {"silent, recorded among other keys", kPlaySilent, {{MakeFourCC("Pltf"), 3}, {kH, 480}, {kW, 640}}, 0, 640,
         480, 0},
        {"silent, nothing recorded", kPlaySilent, {}, 0, 1024, 1024, 1},
        // Sizes no image may have, and half a size, count as nothing recorded.
        {"silent, too wide", kPlaySilent, {{kW, 40000}, {kH, 480}}, 0, 1024, 1024, 1},
        {"silent, negative and zero", kPlaySilent, {{kW, -5}, {kH, 0}}, 0, 1024, 1024, 1},
        {"silent, width only", kPlaySilent, {{kW, 640}}, 0, 1024, 1024, 1},
        {"silent, the largest", kPlaySilent, {{kW, 30000}, {kH, 1}}, 0, 30000, 1, 0},
        // The dialog opens on 1024 x 1024, recorded or not; cancelled, it stops the read.
        {"dialog, recorded", kPlayShowDialog, {{kW, 640}, {kH, 480}}, kResultCancelled, 1024, 1024, 0},
        {"dialog, nothing recorded", kPlayShowDialog, {}, kResultCancelled, 1024, 1024, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session().scripting().playMode = c.playMode;
        Record(c.recorded);
        ExpectReadStart(c.result, c.width, c.height, c.valid);
        if (c.result == 0) {
            EXPECT_EQ(block().imageWidth32, c.width);
            EXPECT_EQ(block().imageHeight32, c.height);
            EXPECT_EQ(block().rowBytes, c.width * 4);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block().requestBlock), 1u);
        } else {
            EXPECT_EQ(block().requestBlock, nullptr);
        }
    }
}

TEST_F(ImageSize, TheHostsProposalNeedsNoDialogAndOutOfRangeOnesAreNone) {
    session().scripting().playMode = kPlayShowDialog;
    struct Case {
        int32_t width, height;
        int16_t result;
        int32_t imageWidth, imageHeight;
    } cases[] = {
        {800, 600, 0, 800, 600},
        // Half a proposal still needs the size asked for: the dialog, cancelled here.
        {800, 0, kResultCancelled, 0, 0},
        {40000, 600, kResultCancelled, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ForgetOptions();
        block().requestBlock = nullptr;
        host::OpenOptions options;
        options.lastSelector = 2;
        options.requestedWidth = c.width;
        options.requestedHeight = c.height;
        host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
        EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, c.result}));
        if (c.result == 0) {
            EXPECT_EQ(block().imageWidth, c.imageWidth);
            EXPECT_EQ(block().imageHeight, c.imageHeight);
            EXPECT_EQ(block().rowBytes, c.imageWidth * 4);
        }
        host::ReleaseOpen(session(), outcome);
    }
}

TEST_F(ImageSize, ReadFinishRecordsTheSize) {
    session().scripting().recordMode = 7;
    host::OpenOptions options;
    options.requestedWidth = 800;
    options.requestedHeight = 600;
    host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(session().scripting().recordMode, 0);
    EXPECT_EQ(host::ReadParameterHandle(session().scripting().descriptor),
              (host::RecordedParameters{{kW, 800}, {kH, 600}}));
}

TEST_F(ImageSize, AWidthTheHostFailsToRecordIsNotHiddenByTheHeight) {
    host::OpenOptions options;
    options.lastSelector = 3;
    host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
    ASSERT_TRUE(outcome.ok());
    host::FailParameterPutAt(1, -1701);
    EXPECT_EQ(session().Run(4), -1701);
    host::FailParameterPutAt(0, 0);
    EXPECT_EQ(host::ReadParameterHandle(session().scripting().descriptor), host::RecordedParameters{});
}

TEST_F(ImageSize, AParameterTheHostCannotReadStopsReadStartWithItsError) {
    session().scripting().playMode = kPlayShowDialog;
    Record({{kW, 640}, {kH, 480}});
    host::FailParameterGetAt(1, -1702);
    EXPECT_EQ(ReadStart(), (std::vector<int16_t>{0, -1702}));
    host::FailParameterGetAt(0, 0);
    EXPECT_EQ(block().requestBlock, nullptr);
}

TEST_F(ImageSize, NoHandleForTheRecordIsMinus108) {
    const std::u16string path = Document(document::kCameraAndLights);
    const int16_t fileRef = PluginOpenFile(path.c_str());
    block().fileRef = fileRef;
    EXPECT_EQ(session().Run(1), 0);
    host::FailHandleAllocationAt(1);
    EXPECT_EQ(session().Run(2), kResultOutOfMemory);
    host::FailHandleAllocationAt(0);
    EXPECT_EQ(block().sizeOptionsHandle, nullptr);
    EXPECT_EQ(block().requestBlock, nullptr);
    // Read finish then has no size to record, and leaves the recorded parameters alone.
    Record({{kW, 5}, {kH, 6}});
    Handle recorded = session().scripting().descriptor;
    EXPECT_EQ(session().Run(4), 0);
    EXPECT_EQ(session().scripting().descriptor, recorded);
    PluginCloseFile(fileRef);
    block().fileRef = 0;
}

TEST_F(ImageSize, OptionsStartReadsTheRecordedSize) {
    // Without a record the options selector does nothing.
    EXPECT_EQ(session().Run(5), 0);
    EXPECT_EQ(session().Run(6), 0);
    EXPECT_EQ(block().sizeOptionsHandle, nullptr);

    EXPECT_EQ(ReadStart(), (std::vector<int16_t>{0, 0}));
    session().scripting().playMode = kPlaySilent;
    Record({{kW, 320}, {kH, 200}});
    EXPECT_EQ(session().Run(6), 0);
    EXPECT_EQ(Options()->width, 320);
    EXPECT_EQ(Options()->height, 200);
    EXPECT_EQ(block().rowData, nullptr);
    session().scripting().playMode = kPlayShowDialog;
    EXPECT_EQ(session().Run(6), kResultCancelled);
}

// What the activation context of the module is called while one of its dialogs runs.
#if defined(_WIN32)
constexpr char16_t kModuleContext[] = u"ColladaFormat";
#else
constexpr char16_t kModuleContext[] = u"module";
#endif

std::vector<host::DialogStep> Steps(const std::string& script) {
    std::vector<host::DialogStep> steps;
    EXPECT_TRUE(host::ParseDialogScript(script, &steps)) << script;
    return steps;
}

TEST_F(ImageSize, TheSizeDialogCorrectsWhatIsTypedAndKeepsOnlyAValidSize) {
    session().scripting().playMode = kPlayShowDialog;
    struct Case {
        const char* name;
        host::RecordedParameters recorded;
        const char* script;
        int16_t result;
        int32_t width, height;
        uint8_t valid;
        std::vector<std::u16string> reads;
        std::vector<bool> openAfterPress;
    } cases[] = {
        {"opens on 1024 x 1024", {}, "read 20001; read 20002; press 2", kResultCancelled, 1024, 1024, 0,
         {u"1024", u"1024"}, {false}},
        {"opens on 1024 x 1024 over a recorded size", {{kW, 640}, {kH, 480}}, "read 20001; read 20002; press 2",
         kResultCancelled, 1024, 1024, 0, {u"1024", u"1024"}, {false}},
        {"too wide becomes 30000 at once", {}, "type 20001 40000; read 20001; press 2", kResultCancelled, 1024,
         1024, 0, {u"30000"}, {false}},
        {"too high becomes 30000 at once", {}, "type 20002 30001; read 20002; press 2", kResultCancelled, 1024,
         1024, 0, {u"30000"}, {false}},
        // A minus sign alone is no number yet; with a digit it is one below 0.
        {"a typed minus becomes 0", {}, "type 20001 -; read 20001; type 20001 -5; read 20001; press 2",
         kResultCancelled, 1024, 1024, 0, {u"-", u"0"}, {false}},
        {"OK with 0 stays open", {}, "type 20002 0; press 1; read 20002; press 2", kResultCancelled, 1024, 1024, 0,
         {u"0"}, {true, false}},
        {"OK with no number stays open", {}, "type 20001 wide; press 1; press 2", kResultCancelled, 1024, 1024, 0,
         {}, {true, false}},
        {"30000 and 1 close it and are stored", {}, "type 20001 30000; type 20002 1; press 1", 0, 30000, 1, 1, {},
         {false}},
        {"OK as shown takes 1024 x 1024", {{kW, 640}, {kH, 480}}, "press 1", 0, 1024, 1024, 1, {}, {false}},
        {"Cancel", {}, "type 20001 300; press 2", kResultCancelled, 1024, 1024, 0, {}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record(c.recorded);
        session().dialogUser().Forget();
        session().dialogUser().Script(Steps(c.script));
        ExpectReadStart(c.result, c.width, c.height, c.valid);
        ASSERT_EQ(session().dialogUser().seen().size(), 1u);
        const host::SeenDialog& seen = session().dialogUser().seen()[0];
        EXPECT_EQ(seen.title, u"Collada");
        EXPECT_EQ(seen.reads, c.reads);
        EXPECT_EQ(seen.openAfterPress, c.openAfterPress);
        EXPECT_FALSE(seen.cancelledByUser);
        EXPECT_EQ(seen.activeContext, kModuleContext);
        // Nothing stays active once the dialog is gone.
        EXPECT_EQ(platform::automation::ActiveContextName(), u"");
    }
}

TEST_F(ImageSize, TheSizeDialogShowsItsLayout) {
    session().scripting().playMode = kPlayShowDialog;
    session().dialogUser().Script(Steps("read 1; read 2; press 2"));
    EXPECT_EQ(ReadStart(), (std::vector<int16_t>{0, kResultCancelled}));
    ASSERT_EQ(session().dialogUser().seen().size(), 1u);
    EXPECT_EQ(session().dialogUser().seen()[0].reads, (std::vector<std::u16string>{u"OK", u"Cancel"}));
    EXPECT_NE(TakePluginLog().find("PIDMWinExpressDialog 16001\nCenterWindow 0x103\n"), std::string::npos);
}

TEST_F(ImageSize, NoTemplateForTheSizeDialogCancels) {
    session().scripting().playMode = kPlayShowDialog;
    PluginFailDialogTemplateAt(1);
    EXPECT_EQ(ReadStart(), (std::vector<int16_t>{0, kResultCancelled}));
    EXPECT_TRUE(session().dialogUser().seen().empty());
    EXPECT_EQ(Options()->valid, 0);
}

TEST_F(ImageSize, TheExportedDialogProceduresAnswerNothingOnceTheDialogIsGone) {
    using Proc = intptr_t(DIALOGCALL*)(platform::Window, uint32_t, uintptr_t, intptr_t);
    auto dialogProc = reinterpret_cast<Proc>(platform::LibrarySymbol(module_.library(), "DAEProc"));
    auto advancedProc = reinterpret_cast<Proc>(platform::LibrarySymbol(module_.library(), "DAEAdvancedProc"));
    ASSERT_NE(dialogProc, nullptr);
    ASSERT_NE(advancedProc, nullptr);
    for (bool afterADialog : {false, true}) {
        SCOPED_TRACE(afterADialog ? "after a dialog" : "before any dialog");
        if (afterADialog) {
            session().scripting().playMode = kPlayShowDialog;
            session().dialogUser().Script(Steps("type 20001 640; type 20002 480; press 1"));
            EXPECT_EQ(ReadStart(), (std::vector<int16_t>{0, 0}));
            EXPECT_EQ(Options()->width, 640);
        }
        TakePluginLog();
        // No dialog runs: the procedures must not reach for a block the host has let go.
        for (Proc proc : {dialogProc, advancedProc}) {
            EXPECT_EQ(proc(nullptr, platform::kMessageInitDialog, 0, 0), 0);
            EXPECT_EQ(proc(nullptr, platform::kMessageCommand, platform::kIdOk, 0), 0);
            EXPECT_EQ(proc(nullptr, platform::kMessageCommand, platform::kIdCancel, 0), 0);
        }
        EXPECT_EQ(TakePluginLog(), "");
    }
}

}  // namespace
