/*
 * Loads the built module as a host would and checks what it offers: a run and finish through a
 * session, its exported symbols, the runtime library under "required" and the error text of a
 * failed load. Paths start from the executable's folder, so the libraries must be laid out beside
 * the test program. Libraries opened by hand are also freed by hand at the end of their test.
 */
#include <gtest/gtest.h>

#include "host/host_session.h"
#include "host/loaded_module.h"

namespace {

TEST(Module, LoadsFromTheExecutableFolderAndAnswers) {
    LoadedModule module;
    ASSERT_TRUE(module.Load()) << module.error();
    {
        // The inner scope destroys the session before Unload, so no session outlives the library
        // it was built on.
        HostSession session(module);
        EXPECT_EQ(session.Run(1), 0);
        EXPECT_NE(module.dataSlot(), 0);
        EXPECT_TRUE(session.Finish().empty());
    }
    module.Unload();
    EXPECT_FALSE(module.loaded());
    EXPECT_EQ(module.dataSlot(), 0);  // the host let the global block go
}

TEST(Module, ExportsItsEntryPointAndTheSupportLibrarysAboutProcedure) {
    LoadedModule module;
    ASSERT_TRUE(module.Load()) << module.error();
    EXPECT_NE(platform::LibrarySymbol(module.library(), "ENTRYPOINT1"), nullptr);
    std::u16string folder;
    ASSERT_TRUE(platform::ExecutableFolder(folder));
    platform::Library plugin =
        platform::LoadLibraryFromFolder(folder, std::u16string(u"PLUGIN") + platform::kLibrarySuffix, nullptr);
    ASSERT_NE(plugin, nullptr);
    void* aboutProc = platform::LibrarySymbol(module.library(), "AboutDlgProc");
    EXPECT_NE(aboutProc, nullptr);
    // Equal addresses mean both lookups end in the same code: the module passes on the library's
    // procedure and carries no copy of its own.
    EXPECT_EQ(aboutProc, platform::LibrarySymbol(plugin, "AboutDlgProc"));
    platform::FreeLibrary(plugin);
}

TEST(Module, RuntimeLoadsFromRequired) {
    std::u16string folder;
    ASSERT_TRUE(platform::ExecutableFolder(folder));
    folder += u"required";
    folder += platform::kPathSeparator;
    platform::Library runtime =
        platform::LoadLibraryFromFolder(folder, std::u16string(u"zq3d") + platform::kLibrarySuffix, nullptr);
    ASSERT_NE(runtime, nullptr);
    EXPECT_NE(platform::LibrarySymbol(runtime, "Q7KCreateInstanceRT"), nullptr);
    EXPECT_NE(platform::LibrarySymbol(runtime, "Q7KRetireInstanceRT"), nullptr);
    platform::FreeLibrary(runtime);
}

TEST(Module, MissingFolderIsAClearError) {
    LoadedModule module;
    EXPECT_FALSE(module.Load(u"/no/such/folder/"));
    EXPECT_FALSE(module.error().empty());
}

}  // namespace
