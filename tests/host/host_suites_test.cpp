/*
 * Exercises the suites the host offers to a module, and the traps that fill table positions no
 * module should call. Registered suites, scripted failures, live buffers and error logs belong to
 * the process and not to a test. Tests therefore clear what they depend on at the start, and
 * reading a log with a Take function also empties it.
 */
#include <gtest/gtest.h>

#include "host/basic_suite.h"
#include "host/buffer_suite.h"
#include "host/handle_suite.h"
#include "host/host_handles.h"
#include "host/suite_traps.h"
#include "scene/descriptor_suites.h"

namespace {

TEST(BasicSuite, HandsOutRegisteredTablesAndCountsEveryUse) {
    host::ResetBasicSuite();
    // Only the address matters here: the registry hands the pointer on, so any object can play the
    // table.
    const int table = 42;
    host::RegisterSuite(kDescriptorSuiteId, kDescriptorSuiteVersion, &table);
    const BasicSuite* basic = host::GetBasicSuite();

    // Starts as its own address, a value that is neither null nor the table, so the checks can see
    // that each call wrote to it.
    const void* suite = &suite;
    EXPECT_EQ(basic->acquireSuite(kDescriptorSuiteId, kDescriptorSuiteVersion, &suite), 0);
    EXPECT_EQ(suite, &table);
    // Another version or an id nobody registered gives nothing, and says so.
    EXPECT_NE(basic->acquireSuite(kDescriptorSuiteId, 1, &suite), 0);
    EXPECT_EQ(suite, nullptr);
    EXPECT_NE(basic->acquireSuite(kListSuiteId, kListSuiteVersion, &suite), 0);

    // A scripted refusal for a suite that is registered. It must look like any other failure to
    // the caller, with a null result.
    host::FailSuiteAcquire(kDescriptorSuiteId, kDescriptorSuiteVersion, true);
    EXPECT_NE(basic->acquireSuite(kDescriptorSuiteId, kDescriptorSuiteVersion, &suite), 0);
    EXPECT_EQ(suite, nullptr);
    host::FailSuiteAcquire(kDescriptorSuiteId, kDescriptorSuiteVersion, false);

    // Four acquires were tried and one succeeded; failed ones are not counted.
    EXPECT_EQ(host::SuiteAcquireCount(kDescriptorSuiteId, kDescriptorSuiteVersion), 1);
    EXPECT_EQ(host::OutstandingSuites(kDescriptorSuiteId, kDescriptorSuiteVersion), 1);
    EXPECT_EQ(basic->releaseSuite(kDescriptorSuiteId, kDescriptorSuiteVersion), 0);
    // The single acquire has been given back already, so this release is refused and does not
    // raise the release count.
    EXPECT_NE(basic->releaseSuite(kDescriptorSuiteId, kDescriptorSuiteVersion), 0);
    EXPECT_EQ(host::SuiteReleaseCount(kDescriptorSuiteId, kDescriptorSuiteVersion), 1);

    const auto errors = host::TakeSuiteErrors();
    // The wrong version, the unregistered id and the extra release are recorded. The scripted
    // failure is not, since it is no mistake of the caller.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[2].find("release without an acquire"), std::string::npos);
    // The registry still holds the address of a local variable, which must not outlive this test.
    host::ResetBasicSuite();
}

TEST(HandleSuite, WorksOnTheHostsRegisteredHandles) {
    const HandleSuite* suite = host::GetHandleSuite();
    Handle h = suite->newHandle(12);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(host::IsLiveHandle(h));
    EXPECT_EQ(suite->getSize(h), 12);
    EXPECT_EQ(suite->setSize(h, 30), 0);
    EXPECT_EQ(suite->getSize(h), 30);
    suite->disposeHandle(h);
    EXPECT_FALSE(host::IsLiveHandle(h));
    // The suite has no result to return for a disposal, so a second one shows only in the handle
    // error log.
    suite->disposeHandle(h);
    EXPECT_EQ(host::TakeHandleErrors().size(), 1u);
}

TEST(BufferSuite, LifecycleMisuseAndLeftovers) {
    // Clears buffers and errors of earlier tests, because the exact counts below would include
    // them.
    host::ReleaseLeftoverBuffers();
    host::TakeBufferErrors();
    const BufferSuite* suite = host::GetBufferSuite();
    BufferID id = 0;
    ASSERT_EQ(suite->allocate(4096, &id), 0);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(host::BufferSize(id), 4096);
    auto* bytes = static_cast<uint8_t*>(suite->lock(id, 1));
    ASSERT_NE(bytes, nullptr);
    // Writes the last of the 4096 bytes to show that the whole size can be used.
    bytes[4095] = 1;
    EXPECT_TRUE(host::IsBufferLocked(id));
    suite->unlock(id);
    suite->free(id);
    EXPECT_TRUE(host::TakeBufferErrors().empty());

    // Misuse: unknown ids, an unlock without a lock, a free while locked.
    suite->lock(999, 1);
    BufferID second = 0;
    ASSERT_EQ(suite->allocate(16, &second), 0);
    // This buffer has not been locked yet, which makes the unlock the second error; freeing it
    // while locked is the third.
    suite->unlock(second);
    suite->lock(second, 1);
    suite->free(second);
    EXPECT_EQ(host::TakeBufferErrors().size(), 3u);

    host::FailBufferAllocationAt(1);
    BufferID failed = 0;
    EXPECT_NE(suite->allocate(16, &failed), 0);
    // Zero is the id of no buffer, and a failed allocation leaves it in place.
    EXPECT_EQ(failed, 0u);

    BufferID leaked = 0;
    ASSERT_EQ(suite->allocate(8, &leaked), 0);
    suite->lock(leaked, 1);
    const auto leftovers = host::ReleaseLeftoverBuffers();
    // Only the last buffer is left over: the one freed while locked was recorded as an error but
    // released all the same.
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_NE(leftovers[0].find("locked"), std::string::npos);
    EXPECT_EQ(host::LiveBufferCount(), 0);
}

TEST(SuiteTraps, UnusedPositionsLogTheirPosition) {
    using Slot = int16_t(HOSTCALL*)(void*, int32_t);
    Slot table[46];
    // Fills positions 0 to 45, so the last slot called below is the edge of the table.
    host::FillWithTraps(table, 46);
    host::TakeTrapCalls();
    table[17](nullptr, 3);
    table[45](nullptr, 0);
    const auto calls = host::TakeTrapCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "unexpected call at position 17");
    EXPECT_EQ(calls[1], "unexpected call at position 45");
    // Traps exist only up to a fixed position, and asking for one beyond it gives null.
    EXPECT_EQ(host::SuiteTrap(host::kMaxTrapPosition + 1), nullptr);
}

}  // namespace
