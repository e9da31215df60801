// A host may call the module on a stack aligned to 4 bytes only: the entry point, and the runtime
// it renders with, work from a stack 4, 8 or 12 bytes off a 16-byte boundary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/shell/document_fixture.h"
#include "tests/shell/stack_offset_call.h"

namespace {

EntryPointProc g_entry = nullptr;
int32_t g_offset = 0;
uintptr_t g_argumentAddress = 0;

void HOSTCALL OffsetEntry(int32_t selector, void* paramBlock, intptr_t* dataSlot, int16_t* result) {
    CallWithStackOffset(g_entry, selector, paramBlock, dataSlot, result, g_offset);
}

void HOSTCALL RecordArgumentAddress(int32_t selector, void*, intptr_t*, int16_t*) {
    g_argumentAddress = reinterpret_cast<uintptr_t>(&selector);
}

class MisalignedStack : public document::DocumentTest {
protected:
    void SetUp() override {
        handlesBefore_ = host::LiveHandleCount();
        std::u16string folder;
        ASSERT_TRUE(platform::ExecutableFolder(folder));
        int32_t code = 0;
        library_ = platform::LoadLibraryFromFolder(folder, std::u16string(u"ColladaFormat") + platform::kLibrarySuffix, &code);
        ASSERT_NE(library_, nullptr) << code;
        g_entry = reinterpret_cast<EntryPointProc>(platform::LibrarySymbol(library_, "ENTRYPOINT1"));
        ASSERT_NE(g_entry, nullptr);
        module_.UseEntryPoint(OffsetEntry);
        session_ = std::make_unique<HostSession>(module_);
    }
    void TearDown() override {
        DocumentTest::TearDown();
        platform::FreeLibrary(library_);
        g_entry = nullptr;
    }

    platform::Library library_ = nullptr;
};

TEST(StackOffsetCall, TheCalleeSeesTheStackOffAsAsked) {
    for (int32_t offset : {0, 4, 8, 12}) {
        int16_t result = 0;
        CallWithStackOffset(RecordArgumentAddress, 1, nullptr, nullptr, &result, offset);
        // The first argument lies where the stack pointer stood at the call.
        EXPECT_EQ((g_argumentAddress + static_cast<uintptr_t>(offset)) % 16, 0u) << offset;
    }
}

// A preview of the sample, rendered by the runtime, from each offset: the same rows every time.
TEST_F(MisalignedStack, APreviewRendersTheSameFromEveryOffset) {
    g_offset = 12;
    ASSERT_TRUE(ModuleServesLoads()) << "the runtime must render, not the no-scene pattern";
    const std::string text = document::ReadFile(platform::FromUtf8(DAE_SAMPLE_FILE));
    ASSERT_FALSE(text.empty());
    std::vector<uint8_t> aligned;
    for (int32_t offset : {0, 4, 8, 12}) {
        SCOPED_TRACE(offset);
        g_offset = offset;
        session().callbacks().advanceCalls = 0;
        host::OpenOptions options;
        options.preview = true;
        options.hostBlock = false;
        host::OpenOutcome& outcome = Open(Document(text, platform::FromUtf8("-" + std::to_string(offset) + ".dae")), options);
        EXPECT_EQ(outcome.results, (std::vector<int16_t>{0, 0, 0, 0}));
        EXPECT_EQ(session().callbacks().advanceCalls, 1024);
        const std::vector<uint8_t>& pixels = session().callbacks().image.pixels;
        if (offset == 0) {
            aligned = pixels;
        } else {
            EXPECT_TRUE(pixels == aligned);
        }
        host::ReleaseOpen(session(), outcome);
    }
    // The layer is opened and saved the same way.
    g_offset = 12;
    host::OpenOutcome& layer = Open(Document(text, u"-layer.dae"));
    ASSERT_TRUE(layer.ok());
    EXPECT_EQ(host::SaveDocument(session(), layer.scene, TestFile(u"-saved.dae")), 0);
}

}  // namespace
