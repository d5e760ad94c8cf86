/*
 * Checks the static record pool through its own counters: a released record is cleared and handed
 * out again, and a second release is refused with a logged message. The pool's state is shared by
 * the whole process, so each test starts with ClearAll; without it, counts left by an earlier test
 * would upset the exact numbers expected here.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/ReferencePool.h"
#include "test_event_args.h"

namespace {

using framework::ReferencePool;
using framework_test::TestEventArgs;

TEST(ReferencePoolTest, ReusesClearedRecordsAndCounts) {
    ReferencePool::ClearAll();
    TestEventArgs* a = TestEventArgs::Create(7, "key", 3);
    ReferencePool::Release(a);
    TestEventArgs* b = ReferencePool::Acquire<TestEventArgs>();
    EXPECT_EQ(a, b);           // the same record came back ...
    EXPECT_EQ(b->channel, 0);  // ... cleared
    EXPECT_TRUE(b->key.empty());
    auto info = ReferencePool::GetInfo<TestEventArgs>();
    // Create and Acquire make two acquisitions, but the second reuses the first record, so just
    // one was added.
    EXPECT_EQ(info.acquireCount, 2u);
    EXPECT_EQ(info.addCount, 1u);
    EXPECT_EQ(info.usingCount, 1u);
    {
        auto pooled = ReferencePool::AcquirePooled<TestEventArgs>();
        EXPECT_EQ(ReferencePool::GetInfo<TestEventArgs>().usingCount, 2u);
    }
    ReferencePool::Release(b);
    info = ReferencePool::GetInfo<TestEventArgs>();
    EXPECT_EQ(info.usingCount, 0u);
    // b and the record whose handle left the scope above.
    EXPECT_EQ(info.unusedCount, 2u);
}

TEST(ReferencePoolTest, DoubleReleaseIsRefused) {
    ReferencePool::ClearAll();
    TestEventArgs* a = ReferencePool::Acquire<TestEventArgs>();
    ReferencePool::Release(a);
    engine::LogCapture log;
    ReferencePool::Release(a);
    ReferencePool::Release(nullptr);
    EXPECT_TRUE(log.Contains("The reference has been released"));
    EXPECT_TRUE(log.Contains("Reference is invalid."));
    // Had the second release stored the record twice, the two acquisitions below could return the
    // same one.
    EXPECT_EQ(ReferencePool::GetInfo<TestEventArgs>().unusedCount, 1u);
    // Two acquisitions get two distinct records.
    TestEventArgs* x = ReferencePool::Acquire<TestEventArgs>();
    TestEventArgs* y = ReferencePool::Acquire<TestEventArgs>();
    EXPECT_NE(x, y);
    ReferencePool::Release(x);
    ReferencePool::Release(y);
}

}  // namespace
