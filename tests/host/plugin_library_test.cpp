/*
 * Calls the plug-in support library directly, with the host's handles and scripting procs behind
 * it, and checks dialog set-up counts, file calls and the reading and writing of recorded
 * parameters. The library keeps its counters, log and planned failures between calls, so its tests
 * start from PluginReset. Parameter tests hand it a callback such as ReadAll or WriteSize, which
 * works through a token and reports trouble through an error pointer. Planned failures count calls
 * from the moment they are set, not from the last reset.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/descriptor/descriptor_handle_format.h"
#include "host/handle_suite.h"
#include "host/host_errors.h"
#include "host/host_handles.h"
#include "host/plugin/plugin_control.h"
#include "host/scripting_procs.h"
#include "platform/platform.h"
#include "shell/format_param_block.h"

namespace {

std::string TakeLog() { return TakePluginLog(); }

TEST(PluginDialogs, InitialisationsAreCountedAndCanFail) {
    PluginReset();
    EXPECT_EQ(InitializePIExpressDialogs(nullptr), 0);
    EXPECT_EQ(PluginDialogDepth(), 1);
    DeinitializePIExpressDialogs(nullptr);
    EXPECT_EQ(PluginDialogDepth(), 0);

    // The count starts here: the next call succeeds and the one after it returns 7, although that
    // is the third since the reset.
    PluginFailDialogInitAt(2, 7);
    EXPECT_EQ(InitializePIExpressDialogs(nullptr), 0);
    EXPECT_EQ(InitializePIExpressDialogs(nullptr), 7);
    EXPECT_EQ(PluginDialogDepth(), 1);  // a failed set-up needs no release
    DeinitializePIExpressDialogs(nullptr);
    // Failed calls count too: one before the failure was planned, then one that succeeded and one
    // that did not.
    EXPECT_EQ(PluginDialogInitCount(), 3);

    // The dialog call answers null in this library, yet both calls reach the log, in call order,
    // the id in decimal and the flags in hex.
    EXPECT_EQ(PIDMWinExpressDialog(nullptr, 16001), nullptr);
    CenterWindow(nullptr, 0x103);
    EXPECT_NE(TakeLog().find("PIDMWinExpressDialog 16001\nCenterWindow 0x103\n"), std::string::npos);
    PluginReset();
}

class PluginFiles : public ::testing::Test {
protected:
    void SetUp() override {
        PluginReset();
        std::u16string folder;
        ASSERT_TRUE(platform::TempFolder(folder));
        // Each case runs as its own process, in parallel: one file per case.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name is widened one char at a time, which is right for ASCII, and C++ test names
        // here are plain ASCII.
        path_ = folder + u"plugin_files_" + std::u16string(name.begin(), name.end()) + u".bin";
        std::FILE* file = platform::OpenFile(path_.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite("0123456789", 1, 10, file);
        // Closed before the library opens the same path, so the ten bytes are on disk by then.
        std::fclose(file);
        ref_ = PluginOpenFile(path_.c_str());
        ASSERT_GT(ref_, 0);
    }
    void TearDown() override {
        // The reset comes before the removal, as Windows may refuse to delete a file while it is
        // open; no test closes ref_ itself.
        PluginReset();
        platform::RemoveFile(path_.c_str());
    }
    std::u16string path_;
    int16_t ref_ = 0;
};

TEST_F(PluginFiles, SizeFromTheEndThenAWholeRead) {
    int32_t size = -1;
    // Mode 2 counts from the end, so offset 0 lands on position 10, which is the size of the file.
    EXPECT_EQ(SetFPos(ref_, 2, 0), 0);
    EXPECT_EQ(GetFPos(ref_, &size), 0);
    EXPECT_EQ(size, 10);
    char bytes[10];
    // The count works both ways: it holds the bytes wanted on entry and the bytes read on return.
    int32_t count = 10;
    EXPECT_EQ(SetFPos(ref_, 0, 0), 0);
    EXPECT_EQ(FSRead(ref_, &count, bytes), 0);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(std::string(bytes, 10), "0123456789");
}

TEST_F(PluginFiles, ShortReadIsAnErrorWithTheCountRead) {
    char bytes[16];
    int32_t count = 16;
    // Mode 0 counts from the start. Four of the ten bytes are skipped, so a request for 16 finds
    // 6: the call reports the end of the file and still gives the 6 in count.
    EXPECT_EQ(SetFPos(ref_, 0, 4), 0);
    EXPECT_EQ(FSRead(ref_, &count, bytes), host::kErrEndOfFile);
    EXPECT_EQ(count, 6);
}

TEST_F(PluginFiles, BadArgumentsAndInjectedFailures) {
    int32_t position = 0;
    int32_t count = 1;
    char byte;
    EXPECT_EQ(SetFPos(99, 0, 0), host::kErrBadFileRef);
    EXPECT_EQ(SetFPos(ref_, 1, 0), host::kErrParam);
    EXPECT_EQ(SetFPos(ref_, 0, -1), host::kErrPosition);
    // Adding 0x10000 leaves the low 16 bits as they were, so a ref cut down to int16_t would look
    // valid. With ref_ at 1 the call gets 0x10001 and must refuse it.
    EXPECT_EQ(FSRead(ref_ + 0x10000, &count, &byte), host::kErrBadFileRef);  // FSRead takes the whole ref
    // The planned failure hits the second call from here and then is spent, so the third call
    // works again.
    PluginFailFileCallAt(2, -36);
    EXPECT_EQ(GetFPos(ref_, &position), 0);
    EXPECT_EQ(GetFPos(ref_, &position), -36);
    EXPECT_EQ(GetFPos(ref_, &position), 0);
}

// The module's side of the parameter protocol, as a test writes it.
struct ReadContext {
    std::vector<std::pair<uint32_t, int32_t>> seen;
};

// Asks for keys until getKey answers zero and records each integer. The first failed get ends the
// walk with 0, leaves its code in error and keeps the pairs collected before it.
uint8_t HOSTCALL ReadAll(void* context, ScriptingParams* params, ReadToken* token, int16_t* error) {
    auto* read = static_cast<ReadContext*>(context);
    uint32_t key = 0;
    while (params->reader->getKey(*token, &key, nullptr, nullptr)) {
        int32_t value = 0;
        *error = params->reader->getInteger(*token, &value);
        if (*error != 0) return 0;
        read->seen.emplace_back(key, value);
    }
    return 1;
}

// The second put is skipped once the first has failed, so its code is not overwritten by a later
// success.
uint8_t HOSTCALL WriteSize(void*, ScriptingParams* params, WriteToken* token, int16_t* error) {
    *error = params->writer->putInteger(*token, MakeFourCC("Wdth"), 640);
    if (*error == 0) *error = params->writer->putInteger(*token, MakeFourCC("Hght"), 480);
    return *error == 0;
}

class PluginParameters : public ::testing::Test {
protected:
    void SetUp() override {
        host::ResetParameterProcs();
        // Both tables are filled, so a test may read, write or do both with the same block.
        params_.reader = host::ScriptingReaderProcs();
        params_.writer = host::ScriptingWriterProcs();
    }
    void TearDown() override {
        // Whatever handle the test leaves in the block is disposed here. A test that replaces it
        // by hand must dispose the earlier one itself.
        if (params_.descriptor != nullptr) host::DisposeHandle(params_.descriptor);
        // Every token opened during a test has to be closed again, also when the callback stopped
        // on an error.
        EXPECT_EQ(host::OpenParameterTokens(), 0);
        EXPECT_TRUE(host::TakeParameterErrors().empty());
    }
    ScriptingParams params_{};
};

TEST_F(PluginParameters, ReadGoesThroughTheReaderProcsOnlyWhenSomethingIsRecorded) {
    ReadContext context;
    int16_t error = 0;
    // With no recorded handle or no block at all there is nothing to read: the result is 0 and the
    // callback leaves no trace in context.
    EXPECT_EQ(UtilReadDescriptors(&context, host::GetHandleSuite(), &params_, ReadAll, &error), 0);
    EXPECT_EQ(UtilReadDescriptors(&context, host::GetHandleSuite(), nullptr, ReadAll, &error), 0);
    EXPECT_TRUE(context.seen.empty());

    params_.descriptor = host::MakeParameterHandle({{MakeFourCC("Wdth"), 640}, {MakeFourCC("Hght"), 480}});
    EXPECT_EQ(UtilReadDescriptors(&context, host::GetHandleSuite(), &params_, ReadAll, &error), 1);
    EXPECT_EQ(error, 0);
    const std::vector<std::pair<uint32_t, int32_t>> expected = {{MakeFourCC("Wdth"), 640}, {MakeFourCC("Hght"), 480}};
    EXPECT_EQ(context.seen, expected);

    host::FailParameterGetAt(1, -1700);
    // The result stays 1 although ReadAll returns 0 here: it tells that there were parameters to
    // read, and the failure travels in error alone.
    EXPECT_EQ(UtilReadDescriptors(&context, host::GetHandleSuite(), &params_, ReadAll, &error), 1);
    EXPECT_EQ(error, -1700);
}

// The recorded handle is a descriptor handle: other entries are delivered as keys, but only
// integers are read as integers; a handle holding no tree reads nothing.
TEST_F(PluginParameters, ReaderWalksADescriptorHandle) {
    host::Descriptor tree;
    tree.PutFloat(MakeFourCC("GamR"), 0.5);
    tree.PutInteger(MakeFourCC("Wdth"), 800);
    params_.descriptor = host::TreeToHandle(tree);
    ReadContext context;
    int16_t error = 0;
    EXPECT_EQ(UtilReadDescriptors(&context, host::GetHandleSuite(), &params_, ReadAll, &error), 1);
    // The float entry comes first and getInteger refuses it, so ReadAll stops before it reaches
    // the 800 and nothing is recorded.
    EXPECT_EQ(error, host::kErrWrongType);
    EXPECT_TRUE(context.seen.empty());

    // The first handle goes before the field is overwritten, since TearDown disposes just the one
    // that is there at the end.
    host::DisposeHandle(params_.descriptor);
    params_.descriptor = host::NewHandle(3);
    std::memcpy(*params_.descriptor, "DTR", 3);
    EXPECT_EQ(UtilReadDescriptors(&context, host::GetHandleSuite(), &params_, ReadAll, &error), 0);
}

TEST_F(PluginParameters, WriteReplacesTheRecordedHandle) {
    params_.descriptor = host::MakeParameterHandle({{MakeFourCC("Wdth"), 1}});
    // Kept aside to show below that the write disposed of the old handle and did not merely
    // replace the pointer.
    Handle old = params_.descriptor;
    int16_t error = 0;
    EXPECT_EQ(UtilWriteDescriptors(nullptr, host::GetHandleSuite(), &params_, WriteSize, &error), 1);
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(host::IsLiveHandle(old));
    const host::RecordedParameters expected = {{MakeFourCC("Wdth"), 640}, {MakeFourCC("Hght"), 480}};
    EXPECT_EQ(host::ReadParameterHandle(params_.descriptor), expected);

    host::FailParameterPutAt(2, -1701);
    EXPECT_EQ(UtilWriteDescriptors(nullptr, host::GetHandleSuite(), &params_, WriteSize, &error), 1);
    EXPECT_EQ(error, -1701);
    // A failed write still replaces the record: 'Wdth' was put before the second put failed, so
    // one entry is left.
    EXPECT_EQ(host::ReadParameterHandle(params_.descriptor).size(), 1u);
}

}  // namespace
