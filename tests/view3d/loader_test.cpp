/*
 * Checks how wrappers share one loaded runtime library: where it is loaded from, when it is loaded
 * and unloaded, and what remains after a failure. Each test sets switches on a fake library, lets
 * wrappers acquire the runtime, then compares the fake's counters with the loader's shared state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/platform.h"
#include "view3d/fake_runtime.h"
#include "view3d/runtime_loader.h"
#include "view3d/runtime_wrapper.h"

namespace {

class Loader : public testing::Test {
protected:
    // Built before each test body and destroyed after it, so wrappers local to a test release
    // their instances while the fake is still installed.
    FakeRuntimeLibrary library;
};

TEST_F(Loader, LoadsFromTheRequiredFolderBesideTheExecutable) {
    RuntimeWrapper wrapper;
    EXPECT_TRUE(wrapper.AcquireRuntime());
    ASSERT_EQ(library.loadedPaths.size(), 1u);
    std::u16string expected = u"/apps/host/required";
    expected += platform::kPathSeparator;
    expected += u"zq3d";
    expected += platform::kLibrarySuffix;
    EXPECT_EQ(library.loadedPaths[0], expected);
    EXPECT_NE(wrapper.instance, nullptr);
}

TEST_F(Loader, LoadsOnceForTwoWrappersAndUnloadsWithTheLast) {
    auto first = std::make_unique<RuntimeWrapper>();
    auto second = std::make_unique<RuntimeWrapper>();
    first->AcquireRuntime();
    second->AcquireRuntime();
    EXPECT_EQ(library.loads, 1);
    EXPECT_EQ(LoaderState().runtimeUserCount, 2);
    EXPECT_NE(first->instance, second->instance);
    // One user remains, so only this wrapper's instance is retired; the library goes with the
    // second reset.
    first.reset();
    EXPECT_EQ(library.unloads, 0);
    EXPECT_EQ(library.retired, 1);
    second.reset();
    EXPECT_EQ(library.unloads, 1);
    EXPECT_EQ(LoaderState().runtimeLibrary, nullptr);
    EXPECT_EQ(LoaderState().createInstanceEntry, nullptr);
    EXPECT_EQ(library.retired, 2);
}

TEST_F(Loader, MissingLibraryCountsTheUserAndIsNotTriedAgain) {
    library.present = false;
    auto first = std::make_unique<RuntimeWrapper>();
    EXPECT_TRUE(first->AcquireRuntime());
    EXPECT_EQ(first->instance, nullptr);
    EXPECT_EQ(LoaderState().runtimeUserCount, 1);
    // The file is there now, but the second wrapper must not trigger a new attempt: loadedPaths
    // stays at one entry.
    library.present = true;
    RuntimeWrapper second;
    second.AcquireRuntime();
    EXPECT_EQ(second.instance, nullptr) << "the failed load stands while a user remains";
    EXPECT_EQ(library.loadedPaths.size(), 1u);
    first.reset();
    EXPECT_EQ(LoaderState().runtimeUserCount, 1);
    EXPECT_EQ(library.unloads, 0);
}

TEST_F(Loader, MissingExportFreesTheLibrary) {
    library.exportsPresent = false;
    {
        RuntimeWrapper wrapper;
        wrapper.AcquireRuntime();
        EXPECT_EQ(wrapper.instance, nullptr);
        // Already unloaded while the wrapper is alive; its destruction must not free the library a
        // second time.
        EXPECT_EQ(library.unloads, 1);
        EXPECT_EQ(LoaderState().runtimeLibrary, nullptr);
        EXPECT_FALSE(LoaderState().runtimeLoadSucceeded);
    }
    EXPECT_EQ(library.unloads, 1) << "nothing left to unload";
}

TEST_F(Loader, AnExecutablePathWithoutAFolderLoadsNothing) {
    // An empty folder makes the fake's ExecutableFolder answer false, so Load is never reached.
    library.executableFolder.clear();
    RuntimeWrapper wrapper;
    wrapper.AcquireRuntime();
    EXPECT_TRUE(library.loadedPaths.empty());
    EXPECT_EQ(wrapper.instance, nullptr);
}

TEST_F(Loader, NullInstanceIsAskedForAgainByTheSameWrapper) {
    library.createsInstances = false;
    RuntimeWrapper wrapper;
    wrapper.AcquireRuntime();
    EXPECT_EQ(wrapper.instance, nullptr);
    library.createsInstances = true;
    // The library is already loaded, so this only asks for an instance again; the user count must
    // stay at 1.
    wrapper.AcquireRuntime();
    EXPECT_NE(wrapper.instance, nullptr);
    EXPECT_EQ(LoaderState().runtimeUserCount, 1) << "one wrapper, one acquisition";
}

TEST_F(Loader, RequiredFolderIsCurrentOnlyDuringTheLoad) {
    std::u16string before, after, executable;
    ASSERT_TRUE(platform::CurrentDirectory(before));
    ASSERT_TRUE(platform::ExecutableFolder(executable));
    library.executableFolder = executable;  // its required folder exists
    RuntimeWrapper wrapper;
    wrapper.AcquireRuntime();
    // The fake samples the directory inside Load. A separator is added to both sides so that they
    // compare as folder paths.
    EXPECT_EQ(library.directoryDuringLoad + platform::kPathSeparator, executable + u"required" + platform::kPathSeparator);
    ASSERT_TRUE(platform::CurrentDirectory(after));
    EXPECT_EQ(after, before);
}

}  // namespace
