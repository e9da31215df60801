// Opening a document when the user cancels or the host fails: every stop answers its result and
// leaves nothing the call made (handles, buffers, suites, descriptors).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/basic_suite.h"
#include "host/buffer_suite.h"
#include "host/descriptor/host_descriptor_suites.h"
#include "host/host_errors.h"
#include "host/plugin/plugin_control.h"
#include "scene/descriptor_suites.h"
#include "shell/plugin_globals.h"
#include "tests/shell/document_fixture.h"

namespace {

class OpenFailure : public document::DocumentTest {
protected:
    // Read prepare and start, then a block of the host's, as the host opens with a 3D layer.
    host::OpenOutcome& StartOpen(const host::OpenOptions& base = {}) {
        host::OpenOptions options = base;
        options.lastSelector = 2;
        host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
        EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, 0}));
        hostBlock_ = std::make_unique<Render3DRequest>();
        host::FillRequestCanaries(*hostBlock_);
        block().requestBlock = hostBlock_.get();
        return outcome;
    }

    // Read continue must have left nothing of its own behind.
    void ExpectNothingLeft(size_t handlesBefore) {
        EXPECT_EQ(hostBlock_->sceneDescriptor, nullptr);
        EXPECT_EQ(hostBlock_->fromFileReader, 0);
        EXPECT_EQ(host::LiveHandleCount(), handlesBefore) << Owners();
        EXPECT_EQ(host::OutstandingSuites(kDescriptorSuiteId, kDescriptorSuiteVersion), 0);
        EXPECT_EQ(host::OutstandingSuites(kListSuiteId, kListSuiteVersion), 0);
        EXPECT_EQ(host::ModuleOwnedObjectCount(), 0u);
        EXPECT_EQ(host::RequestBlockDamage(*hostBlock_), std::vector<std::string>{});
        EXPECT_EQ(session().TakeProblems(), std::vector<std::string>{});
    }

    void FinishOpen(host::OpenOutcome& outcome) {
        EXPECT_EQ(session().Run(4), 0);
        block().requestBlock = nullptr;
        host::ReleaseOpen(session(), outcome);
    }

    std::unique_ptr<Render3DRequest> hostBlock_;
};

TEST_F(OpenFailure, ACancelInReadStartLeavesTheRequestBlockFieldAndNoBuffer) {
    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        session().callbacks().cancelAtAbortCall = 1;
        session().callbacks().abortCalls = 0;
        block().requestBlock = nullptr;
        host::OpenOptions options;
        options.preview = preview;
        host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
        EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, kResultCancelled}));
        EXPECT_EQ(block().requestBlock, nullptr);
        // Not kept for a read finish that need not come.
        EXPECT_EQ(host::LiveBufferCount(), 0);
        EXPECT_EQ(session().globals()->bufferId, 0u);
        host::ReleaseOpen(session(), outcome);
    }
}

// Read continue asks at progress 2, 256 and 512.
TEST_F(OpenFailure, ACancelInReadContinueReleasesWhatTheCallMade) {
    for (int32_t at : {2, 3, 4}) {
        SCOPED_TRACE(at);
        session().callbacks().cancelAtAbortCall = 0;
        session().callbacks().abortCalls = 0;
        session().callbacks().progress.clear();
        host::OpenOutcome& outcome = StartOpen();
        const size_t handles = host::LiveHandleCount();
        session().callbacks().cancelAtAbortCall = at;
        EXPECT_EQ(session().Run(3), kResultCancelled);
        const int32_t lastProgress[] = {2, 256, 512};
        EXPECT_EQ(session().callbacks().progress.back().first, lastProgress[at - 2]);
        ExpectNothingLeft(handles);
        FinishOpen(outcome);
    }
}

// Every host allocation read continue makes, made to fail in turn.
TEST_F(OpenFailure, EachFailedHostAllocationFailsTheReadCleanly) {
    struct Sweep {
        const char* name;
        void (*arm)(int32_t);
    } sweeps[] = {
        {"handles", host::FailHandleAllocationAt},
        {"descriptors", host::FailDescriptorAllocationAt},
    };
    for (const Sweep& sweep : sweeps) {
        for (int32_t n = 1;; ++n) {
            SCOPED_TRACE(std::string(sweep.name) + " " + std::to_string(n));
            host::OpenOutcome& outcome = StartOpen();
            const size_t handles = host::LiveHandleCount();
            host::ResetHandleAllocationCount();
            host::ResetDescriptorAllocationCount();
            sweep.arm(n);
            const int16_t result = session().Run(3);
            const int32_t made = sweep.arm == host::FailHandleAllocationAt ? host::HandleAllocationCount()
                                                                            : host::DescriptorAllocationCount();
            sweep.arm(0);
            if (made < n) {
                // Past the last allocation: the read went through.
                EXPECT_EQ(result, 0);
                FinishOpen(outcome);
                break;
            }
            EXPECT_EQ(result, kResultFileFailed);
            ExpectNothingLeft(handles);
            FinishOpen(outcome);
            ASSERT_LT(n, 200);
        }
    }
}

TEST_F(OpenFailure, ASuiteTheHostCannotGiveFailsTheRead) {
    for (const char* id : {kDescriptorSuiteId, kListSuiteId}) {
        SCOPED_TRACE(id);
        host::OpenOutcome& outcome = StartOpen();
        const size_t handles = host::LiveHandleCount();
        const int32_t version = id == kDescriptorSuiteId ? kDescriptorSuiteVersion : kListSuiteVersion;
        host::FailSuiteAcquire(id, version, true);
        EXPECT_EQ(session().Run(3), kResultFileFailed);
        host::FailSuiteAcquire(id, version, false);
        ExpectNothingLeft(handles);
        FinishOpen(outcome);
    }
}

// Read start positions at the end and asks the position (calls 1 and 2); read continue positions
// at the start and reads (calls 3 and 4).
TEST_F(OpenFailure, FileFunctionErrors) {
    constexpr int16_t kIoError = -36;
    struct Case {
        const char* name;
        bool preview;
        bool bytesInBlock;
        int32_t failingCall;
        std::vector<int16_t> results;  // of the first selectors; a preview's render is not this case's
        bool layerScene = false;
    } cases[] = {
        // Read start keeps only the position's result; the size it gets then reads as nothing. A
        // position it cannot get stops it with that error, before any size is asked for.
        {"position at the end", false, false, 1, {0, 0, kResultFileFailed, 0}},
        {"position asked", false, false, 2, {0, kIoError}},
        {"position at the start", false, false, 3, {0, 0, kResultFileFailed, 0}},
        {"read", false, false, 4, {0, 0, kResultFileFailed, 0}},
        // A preview does not stop for the size, but no size is taken from an earlier document.
        {"preview: position asked", true, false, 2, {0, 0, kResultFileFailed, 0}},
        {"preview: position asked, bytes in the block", true, true, 2, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no size recorded, whatever the cases before it left.
        if (block().sizeOptionsHandle != nullptr) host::DisposeHandle(block().sizeOptionsHandle);
        block().sizeOptionsHandle = nullptr;
        block().requestBlock = nullptr;
        PluginFailFileCallAt(c.failingCall, kIoError);
        host::OpenOptions options;
        options.preview = c.preview;
        options.bytesInBlock = c.bytesInBlock;
        host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
        PluginFailFileCallAt(0, 0);
        ASSERT_GE(outcome.results.size(), c.results.size());
        EXPECT_EQ(std::vector<int16_t>(outcome.results.begin(), outcome.results.begin() + c.results.size()),
                  c.results);
        if (outcome.results.size() == 2) {
            EXPECT_EQ(block().requestBlock, nullptr);
        }
        EXPECT_EQ(outcome.scene != nullptr, c.layerScene);
        EXPECT_EQ(host::LiveBufferCount(), 0);
        host::ReleaseOpen(session(), outcome);
    }
}

TEST_F(OpenFailure, APreviewBufferTheHostCannotGiveIsItsError) {
    block().requestBlock = nullptr;
    host::FailBufferAllocationAt(1);
    host::OpenOptions options;
    options.preview = true;
    options.lastSelector = 2;
    host::OpenOutcome& outcome = Open(Document(document::kCameraAndLights), options);
    EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, host::kErrMemory}));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block().requestBlock), 1u);
    EXPECT_EQ(session().globals()->bufferId, 0u);
    EXPECT_EQ(session().globals()->bandBuffer, nullptr);
    EXPECT_EQ(host::LiveBufferCount(), 0);
}

}  // namespace
