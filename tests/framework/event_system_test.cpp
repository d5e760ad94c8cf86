/*
 * Checks the event queue and its subscriptions. Fire stores a record taken from the reference
 * pool, and the next Update passes it to the handlers of its id and then returns it to the pool;
 * FireNow calls the handlers at once. The handlers append to seen or count calls, so the tests can
 * compare order and number. The pool's counters are shared by the whole process, which is why the
 * fixture clears them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/EventSystem.h"
#include "framework/ReferencePool.h"
#include "test_event_args.h"

namespace {

using framework::EventHandlerKey;
using framework::EventSystem;
using framework::GameEventArgs;
using framework::ReferencePool;
using framework_test::TestEventArgs;

// The cast is unchecked, so it is valid only for handlers whose events are posted as
// TestEventArgs, as in these tests.
const std::string& KeyOf(const GameEventArgs& e) {
    return static_cast<const TestEventArgs&>(e).key;
}

class EventSystemTest : public ::testing::Test {
protected:
    // Without the reset, records released by an earlier test would add to the release count that
    // is compared with 4.
    void SetUp() override { ReferencePool::ClearAll(); }
    void Step() { events.Update(engine::FrameTime{}); }

    EventSystem events;
    std::vector<std::string> seen;
};

TEST_F(EventSystemTest, DeliversOnNextUpdateInPostingOrderAndReleasesRecords) {
    events.Subscribe(1,
                     [&](const void*, const GameEventArgs& e) { seen.push_back("1:" + KeyOf(e)); });
    events.Subscribe(2,
                     [&](const void*, const GameEventArgs& e) { seen.push_back("2:" + KeyOf(e)); });
    events.Fire(nullptr, TestEventArgs::Create(2, "a"));
    events.Fire(nullptr, TestEventArgs::Create(1, "b"));
    // No handler listens to id 3, yet the record must still be released: four records are posted,
    // three are seen and four go back to the pool.
    events.Fire(nullptr, TestEventArgs::Create(3, "nobody"));
    events.Fire(nullptr, TestEventArgs::Create(2, "c"));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(events.EventCount(), 4u);
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"2:a", "1:b", "2:c"}));
    const auto info = ReferencePool::GetInfo<TestEventArgs>();
    EXPECT_EQ(info.usingCount, 0u);
    EXPECT_EQ(info.releaseCount, 4u);
}

// The queue keeps the sender as a plain pointer, not a snapshot. The handler runs in Step, after
// the assignment, and so reads 3 instead of 1. The sender has to stay alive until delivery.
TEST_F(EventSystemTest, SenderStateChangedAfterPostIsWhatHandlersRead) {
    int hearts = 1;
    int readHearts = -1;
    events.Subscribe(20001, [&](const void* sender, const GameEventArgs&) {
        EXPECT_EQ(sender, &hearts);
        readHearts = hearts;
    });
    events.Fire(&hearts, TestEventArgs::Create(20001, "Game_Next"));
    hearts = 3;  // reset after posting, as the stage service does
    Step();
    EXPECT_EQ(readHearts, 3);
}

// An event posted by a handler is not nested into the running call, nor does it join the batch
// being delivered. The first Step yields four entries for the two posted events, and the second
// adds the begin and end of the new one, making six.
TEST_F(EventSystemTest, PostFromHandlerIsDeliveredNextUpdateAfterTheHandlerReturns) {
    events.Subscribe(20001, [&](const void*, const GameEventArgs& e) {
        seen.push_back("begin " + KeyOf(e));
        if (KeyOf(e) == "Game_GmSuccess")
            events.Fire(nullptr, TestEventArgs::Create(20001, "Game_Success"));
        seen.push_back("end " + KeyOf(e));
    });
    events.Fire(nullptr, TestEventArgs::Create(20001, "Game_GmSuccess"));
    events.Fire(nullptr, TestEventArgs::Create(20001, "Other"));
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"begin Game_GmSuccess", "end Game_GmSuccess",
                                              "begin Other", "end Other"}));
    Step();
    EXPECT_EQ(seen.back(), "end Game_Success");
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(EventSystemTest, DuplicateKeyIsRefusedAndUnsubscribeByKeyOrHandle) {
    int owner = 0;
    // A key pairs an owner's address with a tag, so one owner can hold several handlers and remove
    // each without keeping a handle.
    const EventHandlerKey key{&owner, 1};
    int calls = 0;
    auto handler = [&](const void*, const GameEventArgs&) { ++calls; };
    engine::LogCapture log;
    const auto first = events.Subscribe(10001, key, handler);
    EXPECT_NE(first, 0u);
    // A handle of 0 means that the subscription was refused.
    EXPECT_EQ(events.Subscribe(10001, key, handler), 0u);
    EXPECT_TRUE(log.Contains("Event handler is duplicate."));
    // Same owner, another tag, or another channel is a different handler.
    EXPECT_NE(events.Subscribe(10001, EventHandlerKey{&owner, 2}, handler), 0u);
    EXPECT_NE(events.Subscribe(40001, key, handler), 0u);
    EXPECT_TRUE(events.Check(10001, key));
    // Tags 1 and 2 are on this channel; the subscription on 40001 is not counted.
    EXPECT_EQ(events.Count(10001), 2u);

    events.FireNow(nullptr, TestEventArgs::Create(10001, "x"));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(events.Unsubscribe(10001, key));
    EXPECT_FALSE(events.Unsubscribe(10001, key));
    EXPECT_FALSE(events.Check(10001, key));
    // Re-subscribing after the close is allowed again and is called once per event.
    EXPECT_NE(events.Subscribe(10001, key, handler), 0u);
    calls = 0;
    events.FireNow(nullptr, TestEventArgs::Create(10001, "x"));
    // Tag 2 and the renewed tag 1 give two calls. A leftover from the first subscription would
    // make it three.
    EXPECT_EQ(calls, 2);
    const auto anonymous = events.Subscribe(10001, handler);
    EXPECT_TRUE(events.Unsubscribe(anonymous));
    EXPECT_FALSE(events.Unsubscribe(anonymous));
}

TEST_F(EventSystemTest, HandlersMayUnsubscribeDuringDeliveryAndFailuresDoNotStopOthers) {
    // The handler captures self by reference, because the handle is known only after Subscribe
    // returns. Delivery happens later, so the value is set by then.
    EventSystem::SubscriptionId self = 0;
    self = events.Subscribe(5, [&](const void*, const GameEventArgs&) {
        seen.push_back("once");
        events.Unsubscribe(self);
    });
    events.Subscribe(5,
                     [&](const void*, const GameEventArgs&) { throw std::runtime_error("boom"); });
    events.Subscribe(5, [&](const void*, const GameEventArgs&) { seen.push_back("after"); });
    engine::LogCapture log;
    events.Fire(nullptr, TestEventArgs::Create(5, "a"));
    events.Fire(nullptr, TestEventArgs::Create(5, "b"));
    Step();
    // The first event runs all three handlers, the second just the thrower and the last one. Count
    // is therefore 2: an exception is logged but does not remove its handler.
    EXPECT_EQ(seen, (std::vector<std::string>{"once", "after", "after"}));
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(events.Count(5), 2u);
}

TEST_F(EventSystemTest, ShutdownReleasesQueuedRecordsAndSubscriptions) {
    events.Subscribe(1, [&](const void*, const GameEventArgs&) { seen.push_back("x"); });
    events.Fire(nullptr, TestEventArgs::Create(1, "a"));
    events.Shutdown();
    // The queued event must not be delivered by an update that follows the shutdown.
    Step();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(events.Count(1), 0u);
    EXPECT_EQ(ReferencePool::GetInfo<TestEventArgs>().usingCount, 0u);
}

}  // namespace
