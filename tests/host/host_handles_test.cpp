/*
 * Checks the host's registry of handles: creation, resizing, disposal, the recording of wrong
 * disposals, and a scripted allocation failure.
 */
#include <gtest/gtest.h>

#include "host/host_handles.h"

namespace {

TEST(HostHandles, LifecycleAndMisuse) {
    // Other tests may have left handles alive, so the live count is compared with this value and
    // not with zero.
    const size_t before = host::LiveHandleCount();
    Handle h = host::NewHandle(12, "test");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(*h, nullptr);
    EXPECT_EQ(host::HandleSize(h), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ((*h)[i], 0);
    EXPECT_EQ(host::LiveHandleCount(), before + 1);

    EXPECT_TRUE(host::SetHandleSize(h, 20));
    EXPECT_EQ(host::HandleSize(h), 20);
    // Byte 19 is the last one of the enlarged block. It is read through *h again, since resizing
    // may move the data.
    EXPECT_EQ((*h)[19], 0);

    EXPECT_TRUE(host::DisposeHandle(h));
    EXPECT_FALSE(host::IsLiveHandle(h));
    // The registry remembers disposed handles, so a second disposal is told apart from a pointer
    // it never issued.
    EXPECT_FALSE(host::DisposeHandle(h));
    char* stranger = nullptr;
    EXPECT_FALSE(host::DisposeHandle(&stranger));
    const auto errors = host::TakeHandleErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("double dispose"), std::string::npos);
    EXPECT_NE(errors[1].find("foreign"), std::string::npos);
    EXPECT_EQ(host::LiveHandleCount(), before);
}

TEST(HostHandles, InjectedFailure) {
    host::FailHandleAllocationAt(2);
    Handle first = host::NewHandle(4);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(host::NewHandle(4), nullptr);
    Handle third = host::NewHandle(4);
    EXPECT_NE(third, nullptr);
    host::DisposeHandle(first);
    host::DisposeHandle(third);
    // A negative size is refused without any scripted failure.
    EXPECT_EQ(host::NewHandle(-1), nullptr);
}

}  // namespace
