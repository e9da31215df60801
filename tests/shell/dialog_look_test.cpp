// The dialogs' look and their surroundings, with the shell linked into the test: the look
// worked out from the system version, the DLL entry, the grey background brush and painting,
// the 3D controls library, and the activation context the dialogs run in. The dialogs are the
// module's own layouts, taken from the loaded module's resources; they run on the system's
// dialogs on Windows and on the scripted desktop on Linux.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/handle_suite.h"
#include "host/host_session.h"
#include "host/plugin/plugin_control.h"
#include "platform/dialog_automation.h"
#include "shell/about_box.h"
#include "shell/dialog_look.h"
#include "shell/dialog_paint.h"
#include "shell/size_dialog.h"
#include "shell/size_options.h"

#if !defined(_WIN32)
#include "platform/scripted_desktop/scripted_desktop.h"
#endif

namespace {

namespace automation = platform::automation;

// The low byte of the word is the major version and the top bit marks the old family. newShell
// needs a major version of at least 4; the grey look needs the top bit as well. So 0xC0000A04,
// with low byte 4 and the top bit set, gives both, while 0x1DB10106, with low byte 6, gives only
// newShell.
TEST(DialogLook, FollowsTheVersionWord) {
    struct Case {
        uint32_t version;
        bool previousNewShell;
        bool grey, newShell;
    } cases[] = {
        {0x00000003, false, false, false},  // NT 3: the 3D controls library
        {0x00000004, false, false, true},
        {0x00000006, false, false, true},
        {0x1DB10106, false, false, true},
        {0x80000003, false, false, false},  // the old family before 4
        {0xC0000A04, false, true, true},    // the old family from 4: the grey look
        {0x80000005, false, true, true},
        // Once the newer shell was seen it stays.
        {0x00000003, true, false, true},
        {0x80000003, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version << " after newShell " << c.previousNewShell);
        DialogLook previous;
        // Set in every case to show that the earlier grey look is not carried over. Only newShell
        // is: 0x00000003 after a newer shell still answers false for grey and true for newShell.
        previous.greyDialogs = true;
        previous.newShell = c.previousNewShell;
        const DialogLook look = LookForVersion(c.version, previous);
        EXPECT_EQ(look.greyDialogs, c.grey);
        EXPECT_EQ(look.newShell, c.newShell);
    }
}

TEST(DialogLook, TheEntryStoresTheInstanceAtAttachAndTheLookOnEveryCall) {
    void* const before = platform::ModuleInstance();
    // Its address serves as an instance value that nothing else in the process can have.
    int marker = 0;
    // newShell stays once set, so a look left by an earlier test would distort the comparison
    // below.
    ModuleDialogLook() = DialogLook{};
    // The second argument is the reason Windows passes to a DLL entry: 2 for a thread attach, 1
    // for a process attach, 0 for a process detach. Only 1 stores the instance.
    EXPECT_EQ(OnDllMain(&marker, 2), 1);  // a thread attach stores nothing
    EXPECT_EQ(platform::ModuleInstance(), before);
    EXPECT_EQ(OnDllMain(&marker, 1), 1);
    EXPECT_EQ(platform::ModuleInstance(), &marker);
    const DialogLook expected = LookForVersion(platform::SystemVersion(), DialogLook{});
    EXPECT_EQ(ModuleDialogLook().greyDialogs, expected.greyDialogs);
    EXPECT_EQ(ModuleDialogLook().newShell, expected.newShell);
    // A detach keeps the stored instance; it does not clear it.
    EXPECT_EQ(OnDllMain(&marker, 0), 1);
    EXPECT_EQ(platform::ModuleInstance(), &marker);
    // Puts the old instance back, since the address of marker is worthless once the test returns.
    platform::SetModuleInstance(before);
}

#if defined(_WIN32)
constexpr char16_t kModuleContext[] = u"ColladaFormat";
#else
constexpr char16_t kModuleContext[] = u"module";
#endif

// The shell's dialogs on the loaded module's layouts.
class Dialogs : public ::testing::Test {
protected:
    // The order matters: the session is built on the loaded module, and the globals and options on
    // the session's block. A failed ASSERT ends the setup and gtest skips the test body, but
    // TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(module_.Load()) << module_.error();
        session_ = std::make_unique<HostSession>(module_);
        // The shell linked into the test looks for its dialog layouts in this instance, so it has
        // to be the loaded module and not the test program.
        platform::SetModuleInstance(module_.instance());
        // The look is shared by the whole process and RunWith overwrites it, so it is kept here
        // for TearDown.
        savedLook_ = ModuleDialogLook();
        globals_.params = &session_->block();
        Handle options = host::GetHandleSuite()->newHandle(sizeof(SizeOptions));
        ASSERT_NE(options, nullptr);
        // A handle points to the pointer to its block, hence the single star. The block is cleared
        // first so that the fields not set below start at zero.
        std::memset(*options, 0, sizeof(SizeOptions));
        session_->block().sizeOptionsHandle = options;
        SizeOptionsOf(&globals_)->width = 1024;
        SizeOptionsOf(&globals_)->height = 1024;
        session_->scripting().playMode = kPlayShowDialog;
        // The results are dropped on purpose: taking both logs empties them, so a test reads only
        // the calls it caused itself.
        DesktopLog();
        TakePluginLog();
    }

    void TearDown() override {
        ModuleDialogLook() = savedLook_;
        // The instance is cleared and the session destroyed before the module they rely on is
        // unloaded.
        platform::SetModuleInstance(nullptr);
        session_.reset();
        module_.Unload();
    }

    // Runs the size dialog with that look; whether it was confirmed.
    bool RunWith(bool grey, bool newShell, const std::string& script = "press 2") {
        // Sets the look directly, without going through the system version, so each combination
        // can be tested on any system.
        ModuleDialogLook().greyDialogs = grey;
        ModuleDialogLook().newShell = newShell;
        std::vector<host::DialogStep> steps;
        EXPECT_TRUE(host::ParseDialogScript(script, &steps));
        // Forgets the dialogs of earlier runs, so seen() counts this run alone. A callback set
        // with OnEachDialog before RunWith must outlast this call, as the tests below depend on
        // it.
        session_->dialogUser().Forget();
        session_->dialogUser().Script(steps);
        // The script decides the answer: press 1 confirms and gives true, press 2, the default,
        // cancels and gives false.
        return RunSizeDialog(&globals_);
    }

    const std::vector<host::SeenDialog>& seen() { return session_->dialogUser().seen(); }

    // The scripted desktop's record of the calls since the last take, only the lines that start
    // with one of `kinds` (all of them for none); empty on Windows.
    static std::string DesktopLog(const std::vector<std::string>& kinds = {}) {
        std::string lines;
#if !defined(_WIN32)
        std::string log(static_cast<size_t>(65536), '\0');
        const int32_t length = DesktopTakeLog(&log[0], static_cast<int32_t>(log.size()));
        // Caps the text at 65535 characters, which leaves out the last byte of the buffer.
        log.resize(std::min<size_t>(static_cast<size_t>(length), log.size() - 1));
        size_t start = 0;
        while (start < log.size()) {
            const size_t end = log.find('\n', start);
            const std::string line = log.substr(start, end - start);
            // After a last line without a line break, start jumps to the end of the log; npos + 1
            // would wrap to 0 and the loop would begin again.
            start = end == std::string::npos ? log.size() : end + 1;
            bool wanted = kinds.empty();
            // rfind with position 0 can only match at the start of the line. A kind may be a mere
            // beginning: SetBk picks both SetBkColor and SetBkMode.
            for (const std::string& kind : kinds) wanted = wanted || line.rfind(kind, 0) == 0;
            if (wanted) lines += line + "\n";
        }
#else
        (void)kinds;
#endif
        return lines;
    }

    LoadedModule module_;
    // Declared after module_, so it is also destroyed before it.
    std::unique_ptr<HostSession> session_;
    PluginGlobals globals_{};
    DialogLook savedLook_;
};

// Windows offers no count here, so the answer is only whether the dialog brush exists. The
// scripted desktop counts all live brushes, so a second or leaked one shows there.
int32_t LiveBrushes() {
#if defined(_WIN32)
    return DialogBrush() != nullptr ? 1 : 0;
#else
    return DesktopLiveBrushes();
#endif
}

TEST_F(Dialogs, TheGreyLookPaintsTheButtonFaceWithOneBrushWhileTheSizeDialogRuns) {
    const uint32_t buttonFace = platform::SystemColour(platform::kColourButtonFace);
    for (bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "system look");
        uint32_t background = 0;
        // Starts at -1 so that a callback that never ran cannot pass for zero brushes.
        int32_t brushesWhileOpen = -1;
        platform::Brush brush = nullptr;
        // The values are taken while the dialog is open, because the brush is gone by the time
        // RunWith returns.
        session_->dialogUser().OnEachDialog([&](platform::Window dialog) {
            background = automation::BackgroundColour(dialog);
            brushesWhileOpen = LiveBrushes();
            brush = DialogBrush();
        });
        EXPECT_FALSE(RunWith(grey, true));
        ASSERT_EQ(seen().size(), 1u);
        EXPECT_EQ(brushesWhileOpen, grey ? 1 : 0);
        EXPECT_EQ(brush != nullptr, grey);
        EXPECT_EQ(DialogBrush(), nullptr);
        EXPECT_EQ(LiveBrushes(), 0);
        // Without the grey look the background is left to the system, so no colour is expected.
        if (grey) {
            EXPECT_EQ(background, buttonFace);
        }
#if !defined(_WIN32)
        // Taking the log also empties it, so the second round does not see the calls of the first.
        const std::string painting =
            DesktopLog({"CreateSolidBrush", "DeleteObject", "SetBk", "ExtTextOut", "RunModal"});
        if (grey) {
            // The brush before the dialog, the background filled, every control transparent on
            // the button face, the brush gone after.
            EXPECT_EQ(painting.find("CreateSolidBrush 0xF0F0F0\nRunModal (active 1)\nSetBkColor 0xF0F0F0\n"
                                    "ExtTextOut opaque 360x184 0xF0F0F0\nSetBkMode 1\nSetBkColor 0xF0F0F0\n"),
                      0u)
                << painting;
            // The brush may only go after the dialog has ended, since painting uses it until then.
            EXPECT_NE(painting.find("RunModal ended 2\nDeleteObject brush\n"), std::string::npos) << painting;
        } else {
            // The system look makes none of the listed painting calls, so only the start and the
            // end of the dialog remain.
            EXPECT_EQ(painting, "RunModal (active 1)\nRunModal ended 2\n");
        }
#endif
    }
}

TEST_F(Dialogs, TheAboutBoxHasItsBrushFromStartToEnd) {
    int32_t brushesWhileOpen = -1;
    session_->dialogUser().OnEachDialog([&](platform::Window) { brushesWhileOpen = LiveBrushes(); });
    // The box must make its brush even with the grey look off; the size dialog makes none in that
    // case.
    ModuleDialogLook().greyDialogs = false;
    ShowAboutBox(&session_->about());
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].title, u"About Collada File Format");
    EXPECT_EQ(seen()[0].activeContext, kModuleContext);
    EXPECT_EQ(brushesWhileOpen, 1);
    EXPECT_EQ(LiveBrushes(), 0);
    EXPECT_EQ(TakePluginLog(), "PIDMWinExpressDialog 16000\nCenterWindow 0x103\n");
#if !defined(_WIN32)
    // Closed, it ends with 0 and lets its brush go as it is destroyed.
    EXPECT_EQ(DesktopLog({"CreateSolidBrush", "DeleteObject", "RunModal", "EndDialog"}),
              "RunModal (active 1)\nCreateSolidBrush 0xF0F0F0\nEndDialog 0\nDeleteObject brush\nRunModal ended 0\n");
#endif
}

TEST_F(Dialogs, TheModuleContextIsActiveWhileTheDialogRunsAndOnlyThen) {
#if !defined(_WIN32)
    int32_t activationsBefore = 0, deactivationsBefore = 0;
    // The counts are running totals, so the test compares differences. A null pointer skips a
    // value that is not wanted.
    DesktopActivationCounts(nullptr, &activationsBefore, &deactivationsBefore);
#endif
    EXPECT_TRUE(RunWith(false, true, "press 1"));
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].activeContext, kModuleContext);
    // Read after the dialog has closed: no context may stay active for the caller.
    EXPECT_EQ(automation::ActiveContextName(), u"");
#if !defined(_WIN32)
    int32_t depth = -1, activations = 0, deactivations = 0;
    DesktopActivationCounts(&depth, &activations, &deactivations);
    EXPECT_EQ(depth, 0);
    EXPECT_GT(activations, activationsBefore);
    // Each activation must be paired with a deactivation; together with a depth of 0 this shows
    // that nothing stays on the stack.
    EXPECT_EQ(activations - activationsBefore, deactivations - deactivationsBefore);

    // A context that cannot be activated shows no dialog: cancelled.
    DesktopFailNextActivation();
    EXPECT_FALSE(RunWith(false, true, "press 1"));
    // RunWith forgot the dialog of the first run, so an empty list means the second one was never
    // shown.
    EXPECT_TRUE(seen().empty());
    DesktopActivationCounts(&depth, nullptr, nullptr);
    // The failed activation must not be undone either, or the depth would no longer be 0.
    EXPECT_EQ(depth, 0);
#endif
}

TEST_F(Dialogs, TheControlsLibraryServesOneSizeDialogOnSystemsBeforeTheNewerShell) {
    for (bool newShell : {true, false}) {
        SCOPED_TRACE(newShell ? "newer shell" : "older shell");
        bool loadedWhileOpen = false;
        // The library is loaded for the dialog and released after it, so it can only be seen from
        // inside the callback.
        session_->dialogUser().OnEachDialog(
            [&](platform::Window) { loadedWhileOpen = automation::LibraryLoaded(u"CTL3D32.DLL"); });
#if !defined(_WIN32)
        // Present, with none of its procedures missing.
        DesktopInstallControlsLibrary(1, nullptr);
#endif
        EXPECT_TRUE(RunWith(false, newShell, "press 1"));
        EXPECT_EQ(seen().size(), 1u);
        EXPECT_EQ(loadedWhileOpen, !newShell);
        // Holds in both rounds: never loaded for the newer shell, already released for the older
        // one.
        EXPECT_FALSE(automation::LibraryLoaded(u"CTL3D32.DLL"));
#if !defined(_WIN32)
        // For the older shell the calls must come in this order: load, register, subclass,
        // unregister, free. The mark after the first shows that the module's context is already
        // active when the library is loaded.
        EXPECT_EQ(DesktopLog({"LoadLibrary", "Ctl3d", "FreeLibrary"}),
                  newShell ? ""
                           : "LoadLibrary CTL3D32.DLL (active 1)\nCtl3dRegister\nCtl3dSubclassDlgEx 0x00FFFF\n"
                             "Ctl3dUnregister\nFreeLibrary CTL3D32.DLL\n");
#endif
    }
}

#if !defined(_WIN32)
// A missing library ends the matter after the load attempt. A missing procedure is just left out:
// the other two are still called and the library is still freed.
TEST_F(Dialogs, TheSizeDialogRunsWithoutTheControlsLibraryOrAnyOfItsProcedures) {
    struct Case {
        bool present;
        const char* missing;
        const char* calls;
    } cases[] = {
        {false, nullptr, "LoadLibrary CTL3D32.DLL missing (active 1)\n"},
        {true, "Ctl3dRegister", "LoadLibrary CTL3D32.DLL (active 1)\nCtl3dSubclassDlgEx 0x00FFFF\nCtl3dUnregister\n"
                                "FreeLibrary CTL3D32.DLL\n"},
        {true, "Ctl3dSubclassDlgEx", "LoadLibrary CTL3D32.DLL (active 1)\nCtl3dRegister\nCtl3dUnregister\n"
                                     "FreeLibrary CTL3D32.DLL\n"},
        {true, "Ctl3dUnregister", "LoadLibrary CTL3D32.DLL (active 1)\nCtl3dRegister\nCtl3dSubclassDlgEx 0x00FFFF\n"
                                  "FreeLibrary CTL3D32.DLL\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing != nullptr ? c.missing : "no library");
        DesktopInstallControlsLibrary(c.present ? 1 : 0, c.missing);
        // Typing 77 and confirming shows that the dialog works to the end in each case, not merely
        // that it opens.
        EXPECT_TRUE(RunWith(false, false, "type 20001 77; press 1"));
        // SetUp stored 1024, so 77 can only come from the dialog.
        EXPECT_EQ(SizeOptionsOf(&globals_)->width, 77);
        EXPECT_EQ(DesktopLog({"LoadLibrary", "Ctl3d", "FreeLibrary"}), c.calls);
    }
    // Leaves the desktop without the library, so later tests do not find one by accident.
    DesktopInstallControlsLibrary(0, nullptr);
}

TEST_F(Dialogs, TheSystemVersionDecidesTheLookAndTheControlsLibrary) {
    struct Case {
        uint32_t version;
        bool controlsLibrary, brush;
    } cases[] = {
        // Major version 4 without the top bit keeps the system's painting and needs no library.
        {0x00000004, false, false},
        {0x00000003, true, false},
        {0xC0000A04, false, true},
        {0x80000003, true, false},
    };
    DesktopInstallControlsLibrary(1, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        // Has to come before OnDllMain, which reads the version to work out the look.
        DesktopSetSystemVersion(c.version);
        // Needed in every round because newShell stays once set: after 0x00000004, the case
        // 0x00000003 would keep newShell and never load the library.
        ModuleDialogLook() = DialogLook{};
        OnDllMain(module_.instance(), 1);
        // RunWith is not used here, as it would overwrite the look under test, so earlier dialogs
        // are forgotten by hand.
        session_->dialogUser().Forget();
        // No steps are scripted and the dialog ends without being confirmed.
        EXPECT_FALSE(RunSizeDialog(&globals_));
        EXPECT_EQ(seen().size(), 1u);
        const std::string calls = DesktopLog({"LoadLibrary", "CreateSolidBrush"});
        // Library and brush exclude each other: the old family from 4 paints with the brush, any
        // system before 4 takes the library, and 0x00000004 needs neither.
        EXPECT_EQ(calls.find("LoadLibrary CTL3D32.DLL") != std::string::npos, c.controlsLibrary) << calls;
        EXPECT_EQ(calls.find("CreateSolidBrush") != std::string::npos, c.brush) << calls;
    }
    // The version belongs to the desktop and not to the fixture, so TearDown would not reset it.
    // Later tests get major version 6 without the top bit, which means the system's own painting.
    DesktopSetSystemVersion(0x1DB10106);
    DesktopInstallControlsLibrary(0, nullptr);
}
#endif

}  // namespace
