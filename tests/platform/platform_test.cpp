/*
 * Checks the platform layer against the real file system and loader: folders, library loading, the
 * current directory, opening and creating files, full paths and atomic counters. Files are made in
 * the temp folder under fixed names and removed by the test that made them. Library tests need the
 * probe library in the "probe" folder and the module beside the executable.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/dialog_automation.h"
#include "platform/platform.h"
#include "platform/resource_table.h"
#include "special_files.h"

namespace {

using platform::kLibrarySuffix;
using platform::kPathSeparator;

TEST(Platform, ExecutableFolderEndsInASeparator) {
    std::u16string folder;
    ASSERT_TRUE(platform::ExecutableFolder(folder));
    ASSERT_FALSE(folder.empty());
    // Callers append a file or folder name straight to the result, so the separator has to be
    // there already.
    EXPECT_TRUE(folder.back() == u'/' || folder.back() == u'\\');
}

TEST(Platform, LoadsALibraryFromAFolder) {
    std::u16string folder;
    ASSERT_TRUE(platform::ExecutableFolder(folder));
    folder += u"probe";
    folder += kPathSeparator;
    const std::u16string name = std::u16string(u"platform_probe") + kLibrarySuffix;

    // Starts at a value that is not success, so the 0 expected below proves that the call wrote
    // it.
    int32_t error = -1;
    platform::Library library = platform::LoadLibraryFromFolder(folder, name, &error);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(error, 0);
    using Answer = int (*)();
    auto answer = reinterpret_cast<Answer>(platform::LibrarySymbol(library, "ProbeAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // An unknown name gives null and leaves the library usable, so lookups may probe for optional
    // symbols.
    EXPECT_EQ(platform::LibrarySymbol(library, "NoSuchSymbol"), nullptr);
    platform::FreeLibrary(library);

    EXPECT_EQ(platform::LoadLibraryFromFolder(folder, u"missing" + std::u16string(kLibrarySuffix), &error), nullptr);
    EXPECT_NE(error, 0);
}

TEST(Platform, ALibraryLoadsInsideTheModulesActivationContext) {
    std::u16string folder;
    ASSERT_TRUE(platform::ExecutableFolder(folder));
    // The module's instance, whose manifest names its context.
    platform::Library module =
        platform::LoadLibraryFromFolder(folder, std::u16string(u"ColladaFormat") + kLibrarySuffix, nullptr);
    ASSERT_NE(module, nullptr);
    // Must come before the probe is loaded, as the load takes its context from the instance set at
    // that moment.
    platform::SetModuleInstance(platform::LibraryInstance(module));
    platform::Library probe = platform::LoadLibraryFromFolder(
        folder + u"probe" + kPathSeparator, std::u16string(u"platform_probe") + kLibrarySuffix, nullptr);
    ASSERT_NE(probe, nullptr);
    using Context = const char16_t* (*)();
    // The probe reports the context that was active while it was being loaded, which cannot be
    // seen from outside once the load has returned.
    auto contextAtLoad = reinterpret_cast<Context>(platform::LibrarySymbol(probe, "ProbeContextAtLoad"));
    ASSERT_NE(contextAtLoad, nullptr);
#if defined(_WIN32)
    EXPECT_EQ(std::u16string(contextAtLoad()), u"ColladaFormat");
#else
    EXPECT_EQ(std::u16string(contextAtLoad()), u"module");
#endif
    // The context is active for the length of a load, so none is left afterwards.
    EXPECT_EQ(platform::automation::ActiveContextName(), u"");
    platform::FreeLibrary(probe);
    // The instance is cleared before the module goes, so the platform layer does not keep one that
    // belongs to a freed library.
    platform::SetModuleInstance(nullptr);
    platform::FreeLibrary(module);
}

TEST(Platform, CurrentDirectoryIsRestored) {
    std::u16string before, temp, inside;
    ASSERT_TRUE(platform::CurrentDirectory(before));
    ASSERT_TRUE(platform::TempFolder(temp));
    {
        // The guard notes the folder when it is made and goes back to it at the end of the scope,
        // also when an ASSERT leaves the test early.
        platform::CurrentDirectoryGuard guard;
        EXPECT_TRUE(guard.saved());
        ASSERT_TRUE(platform::ChangeCurrentDirectory(temp));
        ASSERT_TRUE(platform::CurrentDirectory(inside));
        // Shows that the folder really changed; otherwise the comparison after the scope would
        // hold without a restore.
        EXPECT_NE(inside, before);
    }
    std::u16string after;
    ASSERT_TRUE(platform::CurrentDirectory(after));
    EXPECT_EQ(after, before);
}

TEST(Platform, OpensFilesByUnicodePath) {
    std::u16string folder;
    ASSERT_TRUE(platform::TempFolder(folder));
    EXPECT_TRUE(folder.back() == u'/' || folder.back() == u'\\');
    // The name mixes Polish and Chinese letters, which no single-byte code page holds together, so
    // a path narrowed on its way to the system would not survive.
    const std::u16string path = folder + u"dae-\u0141\u00f3d\u017a-\u6a21\u578b.txt";

    std::FILE* out = platform::OpenFile(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("scene", out);
    std::fclose(out);

    const std::u16string renamed = folder + u"dae-\u00e9t\u00e9.txt";
    ASSERT_TRUE(platform::RenameFile(path.c_str(), renamed.c_str()));
    // The old name must be gone, so the rename moved the file and did not copy it.
    EXPECT_EQ(platform::OpenFile(path.c_str(), "rb"), nullptr);

    std::FILE* in = platform::OpenFile(renamed.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    // Zeroed and larger than the five bytes read, so the text ends in a zero for the comparison.
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, in), 5u);
    std::fclose(in);
    EXPECT_STREQ(text, "scene");
    EXPECT_TRUE(platform::RemoveFile(renamed.c_str()));
    // Removing a file that is not there reports failure, which also confirms the first removal.
    EXPECT_FALSE(platform::RemoveFile(renamed.c_str()));
    EXPECT_EQ(platform::OpenFile(nullptr, "rb"), nullptr);
}

TEST(Platform, AtomicCounters) {
    volatile int32_t count = 0;
    // The answer is the value after the change, so a caller counting references can act on the 0
    // it gets back. The count does not stop at zero: one more decrement gives -1.
    EXPECT_EQ(platform::AtomicIncrement(&count), 1);
    EXPECT_EQ(platform::AtomicIncrement(&count), 2);
    EXPECT_EQ(platform::AtomicDecrement(&count), 1);
    EXPECT_EQ(platform::AtomicDecrement(&count), 0);
    EXPECT_EQ(platform::AtomicDecrement(&count), -1);
}

TEST(Platform, OnlyRegularFilesOpenForReadingAndNothingWaits) {
    std::u16string temp;
    ASSERT_TRUE(platform::TempFolder(temp));
    const std::u16string regular = temp + u"platform-regular-\u00e9.bin";
    std::FILE* out = platform::OpenFile(regular.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("bytes", out);
    std::fclose(out);
    std::FILE* in = platform::OpenRegularFile(regular.c_str());
    ASSERT_NE(in, nullptr);
    char read[8] = {};
    EXPECT_EQ(std::fread(read, 1, sizeof read, in), 5u);
    EXPECT_EQ(std::string(read), "bytes");
    std::fclose(in);
    // Removed this early on purpose: the path is used again below as one that names nothing.
    platform::RemoveFile(regular.c_str());

    const special_files::Paths special(u"platform-special");
    // Opening some special files, such as a pipe without a writer, can block, so a refusal has to
    // come without waiting or the test would hang here.
    for (const std::u16string& path : special.all()) {
        EXPECT_EQ(platform::OpenRegularFile(path.c_str()), nullptr) << platform::ToUtf8(path);
    }
    EXPECT_EQ(platform::OpenRegularFile(regular.c_str()), nullptr) << "it is gone";
    EXPECT_EQ(platform::OpenRegularFile(nullptr), nullptr);
}

TEST(Platform, ANewFileIsMadeOnlyWhereNothingIs) {
    std::u16string temp;
    ASSERT_TRUE(platform::TempFolder(temp));
    const std::u16string path = temp + u"platform-new-\u00e9.bin";
    // Clears what an earlier, interrupted run may have left. The result is ignored, since normally
    // there is nothing to remove.
    platform::RemoveFile(path.c_str());
    std::FILE* made = platform::CreateNewFile(path.c_str());
    ASSERT_NE(made, nullptr);
    std::fputs("first", made);
    std::fclose(made);
    // A second creation has to fail without touching the file; the read below would find it empty
    // had it been truncated.
    EXPECT_EQ(platform::CreateNewFile(path.c_str()), nullptr);
    std::FILE* in = platform::OpenFile(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char read[8] = {};
    EXPECT_EQ(std::fread(read, 1, sizeof read, in), 5u);
    EXPECT_EQ(std::string(read), "first") << "the file that was there keeps its bytes";
    std::fclose(in);
    platform::RemoveFile(path.c_str());
    EXPECT_EQ(platform::CreateNewFile(nullptr), nullptr);
}

TEST(Platform, AFullPathNamesTheSameFileFromAnyFolder) {
    std::u16string temp;
    ASSERT_TRUE(platform::TempFolder(temp));
    const std::u16string name = u"platform-full-\u00e9.bin";
    std::FILE* made = platform::OpenFile((temp + name).c_str(), "wb");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    std::u16string full;
    {
        platform::CurrentDirectoryGuard guard;
        ASSERT_TRUE(platform::ChangeCurrentDirectory(temp));
        // Resolved while the temp folder is current but used after the guard has gone back, so the
        // result works below only if it carries the folder within it.
        full = platform::FullPath(name);
    }
    EXPECT_NE(full, name);
    EXPECT_EQ(platform::FullPath(full), full) << "a full path stays as it is";
    std::FILE* found = platform::OpenFile(full.c_str(), "rb");
    // Not fatal, so that a failure still reaches the removal below; the close is guarded for the
    // same reason.
    EXPECT_NE(found, nullptr) << platform::ToUtf8(full);
    if (found != nullptr) std::fclose(found);
    // Removed by the path it was made with, so the clean-up does not depend on what FullPath
    // answered.
    platform::RemoveFile((temp + name).c_str());
}

}  // namespace
