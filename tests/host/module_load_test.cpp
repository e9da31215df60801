#include <gtest/gtest.h>

#include "host/loaded_module.h"

namespace {

TEST(Module, LoadsFromTheExecutableFolderAndAnswers) {
    LoadedModule module;
    ASSERT_TRUE(module.Load()) << module.error();
    int16_t result = 77;
    module.Call(1, nullptr, &result);
    EXPECT_EQ(result, 0);
    module.Unload();
    EXPECT_FALSE(module.loaded());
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
