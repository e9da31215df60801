// The entry point and the selector table, through the real module as the host loads it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/buffer_suite.h"
#include "host/host_handles.h"
#include "host/host_session.h"
#include "host/param_block_fields.h"
#include "host/plugin/plugin_control.h"
#include "shell/result_codes.h"

namespace {

class EntryPoint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(module_.Load()) << module_.error();
        session_ = std::make_unique<HostSession>(module_);
    }
    void TearDown() override {
        if (session_ == nullptr) return;
        // No test may damage the block, leave dialog support set up, or misuse the host.
        EXPECT_EQ(session_->Finish(), std::vector<std::string>{});
        session_.reset();
        module_.Unload();
        EXPECT_EQ(host::TakeHandleErrors(), std::vector<std::string>{});
    }

    // Every field the module may write gets a distinct value, so a write of 0 shows too.
    void PresetWritableFields() {
        int64_t value = 101;
        for (const host::ParamBlockField& field : host::ParamBlockFields())
            if (field.moduleWrites) host::WriteField(session_->block(), field, value++);
    }

    std::map<std::string, int64_t> Fields() const {
        std::map<std::string, int64_t> fields;
        for (const host::ParamBlockField& field : host::ParamBlockFields())
            fields[field.name] = host::ReadField(session_->block(), field);
        return fields;
    }

    LoadedModule module_;
    std::unique_ptr<HostSession> session_;
};

struct SelectorCase {
    const char* name;
    int32_t selector;
    std::map<std::string, int64_t> preset;
    int16_t result;
    std::map<std::string, int64_t> changed;  // every other field stays as it was
    bool freesBuffer = false;                // the global block's band buffer is freed and forgotten
};

TEST_F(EntryPoint, SelectorTable) {
    const int64_t frot = MakeFourCC("frot");
    const std::vector<SelectorCase> cases = {
        {"read prepare", 1, {}, 0, {{"dataLimit", 0}}},
        {"options prepare", 5, {}, 0, {{"dataLimit", 0}}},
        {"7 does nothing", 7, {}, 0, {}},
        {"8 does nothing", 8, {}, 0, {}},
        {"11 does nothing", 11, {}, 0, {}},
        {"15 does nothing", 15, {}, 0, {}},
        {"16 does nothing", 16, {}, 0, {}},
        {"19 does nothing", 19, {}, 0, {}},
        {"estimate prepare", 9, {}, 0, {{"dataLimit", 0}, {"rowData", 0}}},
        {"estimate start", 10, {{"imageHeight", 1024}, {"rowBytes", 4096}}, 0,
         {{"estimateMinimum", 4194304}, {"estimateMaximum", 4194304}, {"rowData", 0}}},
        {"estimate finish", 12, {{"imageHeight", 1024}, {"rowBytes", 4096}}, 0,
         {{"estimateMinimum", 4194304}, {"estimateMaximum", 4194304}, {"rowData", 0}}},
        // 30000 x 120000 bytes passes 2^31: the estimate holds at the largest value, never negative.
        {"estimate beyond 2^31", 10, {{"imageHeight", 30000}, {"rowBytes", 120000}}, 0,
         {{"estimateMinimum", INT32_MAX}, {"estimateMaximum", INT32_MAX}, {"rowData", 0}}},
        {"write prepare", 13, {}, 0, {{"dataLimit", 0}, {"rowData", 0}}, true},
        {"property frot", 18, {{"propertyKey", frot}}, 0, {{"propertyValue", 4}}},
        {"property other", 18, {{"propertyKey", MakeFourCC("abcd")}}, 0, {{"propertyValue", 0}}},
        // The requests run on the host's block; without one they do nothing.
        {"request 17", 17, {{"requestBlock", 0}}, 0, {}},
        {"request 20", 20, {{"requestBlock", 0}}, 0, {}},
        {"request 116", 116, {{"requestBlock", 0}}, 0, {}},
        {"request -1", -1, {{"requestBlock", 0}}, 0, {}},
        {"request with the none value", 100, {{"requestBlock", 1}}, 0, {}},
        {"only the low 16 bits count", 0x10001, {}, 0, {{"dataLimit", 0}}},
        {"low 16 bits, negative", 0x1FFFF, {{"requestBlock", 0}}, 0, {}},
        {"low 16 bits, property", 0x70012, {{"propertyKey", frot}}, 0, {{"propertyValue", 4}}},
    };
    ASSERT_EQ(session_->Run(1), 0);  // the global block exists from here on
    for (const SelectorCase& c : cases) {
        SCOPED_TRACE(c.name);
        PresetWritableFields();
        for (const auto& [name, value] : c.preset) host::WriteField(session_->block(), *host::FindParamBlockField(name), value);
        PluginGlobals* globals = session_->globals();
        ASSERT_NE(globals, nullptr);
        globals->result = 99;
        globals->params = nullptr;
        // A band buffer a read left, locked.
        BufferID buffer = 0;
        ASSERT_EQ(host::GetBufferSuite()->allocate(64, &buffer), 0);
        globals->bufferId = buffer;
        globals->bandBuffer = static_cast<uint8_t*>(host::GetBufferSuite()->lock(buffer, 1));
        globals->bandBufferBytes = 64;
        std::map<std::string, int64_t> expected = Fields();
        for (const auto& [name, value] : c.changed) expected[name] = value;
        PluginGlobals globalsBefore = *globals;
        if (c.freesBuffer) {
            globalsBefore.bufferId = 0;
            globalsBefore.bandBuffer = nullptr;
            globalsBefore.bandBufferBytes = 0;
        }

        EXPECT_EQ(session_->Run(c.selector), c.result);
        EXPECT_TRUE(session_->resultWritten());
        EXPECT_EQ(Fields(), expected);
        // The global block: params and result set at every dispatch, nothing else.
        EXPECT_EQ(globals->params, &session_->block());
        EXPECT_EQ(globals->result, c.result);
        EXPECT_EQ(std::memcmp(reinterpret_cast<char*>(&globalsBefore) + 8, reinterpret_cast<char*>(globals) + 8, 56), 0);
        EXPECT_EQ(session_->TakeProblems(), std::vector<std::string>{});
        EXPECT_EQ(host::BufferSize(buffer) < 0, c.freesBuffer);
        if (!c.freesBuffer) {
            host::GetBufferSuite()->unlock(buffer);
            host::GetBufferSuite()->free(buffer);
        }
        globals->bufferId = 0;
        globals->bandBuffer = nullptr;
        globals->bandBufferBytes = 0;
    }
    EXPECT_EQ(PluginDialogInitCount(), 0);
}

TEST_F(EntryPoint, FirstCallMakesAndZeroesTheGlobalBlock) {
    session_->block().dataLimit = 5;
    EXPECT_EQ(session_->Run(1), 0);
    EXPECT_EQ(session_->block().dataLimit, 0);
    auto handle = reinterpret_cast<Handle>(module_.dataSlot());
    ASSERT_TRUE(host::IsLiveHandle(handle));
    EXPECT_EQ(host::HandleSize(handle), 64);
    EXPECT_EQ(session_->callbacks().newHandleCalls, 1);
    // newHandle gives unzeroed bytes; apart from params the block must be zero.
    const PluginGlobals* globals = session_->globals();
    EXPECT_EQ(globals->params, &session_->block());
    const auto* bytes = reinterpret_cast<const uint8_t*>(globals);
    for (int i = 4; i < 64; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
    // Later calls keep the block.
    EXPECT_EQ(session_->Run(9), 0);
    EXPECT_EQ(module_.dataSlot(), reinterpret_cast<intptr_t>(handle));
    EXPECT_EQ(session_->callbacks().newHandleCalls, 1);
}

TEST_F(EntryPoint, AboutWithAnEmptySlotShowsTheBoxAndLeavesTheResultWord) {
    session_->RunAbout();
    EXPECT_FALSE(session_->resultWritten());
    EXPECT_EQ(TakePluginLog(),
              "InitializePIExpressDialogs\nPIDMWinExpressDialog 16000\nCenterWindow 0x103\nDeinitializePIExpressDialogs\n");
    ASSERT_EQ(session_->dialogUser().seen().size(), 1u);
    EXPECT_EQ(session_->dialogUser().seen()[0].title, u"About Collada File Format");
    EXPECT_EQ(module_.dataSlot(), 0);  // an about call makes no global block
}

TEST_F(EntryPoint, AboutWithAGlobalBlockShowsNothing) {
    ASSERT_EQ(session_->Run(1), 0);
    TakePluginLog();
    EXPECT_EQ(session_->RunAbout(), 0);
    EXPECT_TRUE(session_->resultWritten());
    EXPECT_EQ(TakePluginLog(), "InitializePIExpressDialogs\nDeinitializePIExpressDialogs\n");
}

TEST_F(EntryPoint, NewHandleFailingAnswersMinus108WithoutTheDialogLibrary) {
    session_->callbacks().failNewHandleAt = 1;
    EXPECT_EQ(session_->Run(1), kResultOutOfMemory);
    EXPECT_EQ(module_.dataSlot(), 0);
    EXPECT_EQ(TakePluginLog(), "");
    // The next call gets its block.
    EXPECT_EQ(session_->Run(1), 0);
    EXPECT_NE(module_.dataSlot(), 0);
}

TEST_F(EntryPoint, NewHandleFailingOnADialogSelectorReleasesTheDialogSupport) {
    session_->callbacks().failNewHandleAt = 1;
    EXPECT_EQ(session_->Run(6), kResultOutOfMemory);
    EXPECT_EQ(TakePluginLog(), "InitializePIExpressDialogs\nDeinitializePIExpressDialogs\n");
}

TEST_F(EntryPoint, DialogSupportFailingAnswersMinus30900AndDoesNothingElse) {
    for (int32_t selector : {0, 2, 6}) {
        SCOPED_TRACE(selector);
        PluginFailDialogInitAt(1, 1);
        const int16_t result = selector == 0 ? session_->RunAbout() : session_->Run(selector);
        EXPECT_EQ(result, kResultDialogSupportFailed);
        EXPECT_EQ(module_.dataSlot(), 0);
        EXPECT_EQ(session_->callbacks().newHandleCalls, 0);
        EXPECT_EQ(TakePluginLog(), "InitializePIExpressDialogs failed\n");
    }
}

TEST_F(EntryPoint, DialogSupportIsReleasedEvenWithoutABasicSuite) {
    session_->block().basicSuite = nullptr;
    EXPECT_EQ(session_->Run(6), 0);
    EXPECT_EQ(PluginDialogDepth(), 0);
}

TEST_F(EntryPoint, ASlotWhoseHandleHoldsNoBlockRunsOnlyRequests) {
    Handle empty = host::NewHandle(64, "emptied");
    char* bytes = *empty;
    *empty = nullptr;
    module_.dataSlot() = reinterpret_cast<intptr_t>(empty);
    session_->block().dataLimit = 5;
    EXPECT_EQ(session_->Run(1), 0);
    EXPECT_EQ(session_->block().dataLimit, 5);
    EXPECT_EQ(session_->Run(20), 0);
    *empty = bytes;
    module_.DiscardDataSlot();
}

}  // namespace
