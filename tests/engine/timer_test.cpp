/*
 * Drives a TimerManager with hand-made frames instead of a real clock, so the exact frame on which
 * a callback runs can be checked. A test schedules timers, advances the manager through Step and
 * then looks at counters that the callbacks changed by reference. The game and the real clock get
 * separate step lengths, which lets a test stop one while the other runs. Cancelling, pausing,
 * owners that go away and handles that outlive their manager are covered too.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/TimerManager.h"
#include "engine/TimerOwner.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TimerTest : public ::testing::Test {
protected:
    // Steps `frames` frames; returns nothing, counts frames so tests can note firing frames.
    void Step(int frames = 1, float game = kFrame, float real = kFrame) {
        for (int i = 0; i < frames; ++i) {
            FrameTime t;
            t.deltaTime = game;
            t.unscaledDeltaTime = real;
            // Counted up before the update, so a callback that reads the counter sees the frame it
            // fires on, and the first step is frame 1.
            t.frameCount = ++frame;
            timers.Update(t);
        }
    }

    TimerManager timers;
    std::uint64_t frame = 0;
};

TEST_F(TimerTest, OneShotFiresOnTheFrameItsTimeIsReached) {
    struct Case {
        double seconds;
        std::uint64_t frame;
    };
    // At 60 frames a second, 10 s is frame 600 and 0.2 s is frame 12. A delay of zero does not
    // fire inside Once; it waits for the first update.
    for (const Case c : {Case{10.0, 600}, Case{0.6666667, 40}, Case{0.2, 12}, Case{0.0, 1}}) {
        SCOPED_TRACE(c.seconds);
        // The frame counter runs on from case to case, so firings are measured from here.
        const std::uint64_t start = frame;
        std::vector<std::uint64_t> fired;
        TimerHandle h = timers.Once(c.seconds, [&] { fired.push_back(frame - start); });
        EXPECT_TRUE(h.IsActive());
        // The 30 extra frames would reveal a one-shot timer that fires again.
        Step(static_cast<int>(c.frame) + 30);
        EXPECT_EQ(fired, std::vector<std::uint64_t>{c.frame});
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TimerTest, RepeatingTimerDoesNotDrift) {
    std::vector<std::uint64_t> fired;
    TimerHandle h = timers.Repeat(5.0, [&] { fired.push_back(frame); });
    Step(60 * 60);  // one minute of frames
    ASSERT_EQ(fired.size(), 12u);
    // Five seconds are 300 frames, so the twelve firings must fall on 300, 600 and so on up to
    // 3600. If each period began at the late frame of the last firing, the error would add up and
    // later entries would slip.
    for (std::size_t i = 0; i < fired.size(); ++i) EXPECT_EQ(fired[i], 300 * (i + 1));
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(h.FiredCount(), 12);
}

TEST_F(TimerTest, LargeStepsFireEveryCoveredTime) {
    int endless = 0;
    int counted = 0;
    TimerHandle e = timers.Repeat(1.0, [&] { ++endless; });
    TimerHandle c = timers.Repeat(
        1.0, [&] { ++counted; }, 2);
    // One step passes 1, 2 and 3 s, so the endless timer fires three times within a single update,
    // while the other uses up its two repeats and ends. Half a second of the fourth period is left
    // over.
    Step(1, 3.5f, 3.5f);
    EXPECT_EQ(endless, 3);
    EXPECT_EQ(counted, 2);
    EXPECT_FALSE(c.IsActive());
    EXPECT_NEAR(e.Remaining(), 0.5, 1e-6);
    Step(1, 0.5f, 0.5f);
    EXPECT_EQ(endless, 4);
}

TEST_F(TimerTest, StalledClockIsCappedAndKeepsItsPhase) {
    int ticks = 0;
    TimerHandle h = timers.Repeat(0.001, [&] { ++ticks; });
    // About 100000 periods pass at once. The callback runs at most kMaxCatchUp times and the rest
    // are skipped, not saved up: the next millisecond adds exactly one tick. The extra half
    // millisecond ends the step in the middle of a period.
    Step(1, 100.0005f, 100.0005f);
    EXPECT_EQ(ticks, TimerManager::kMaxCatchUp);
    EXPECT_TRUE(h.IsActive());
    EXPECT_LE(h.Remaining(), 0.001 + 1e-9);
    Step(1, 0.001f, 0.001f);
    EXPECT_EQ(ticks, TimerManager::kMaxCatchUp + 1);
}

TEST_F(TimerTest, CancelFromCallbacksAndTimersMadeInsideOne) {
    int a = 0;
    int b = 0;
    // Declared before the timers because the callbacks hold references to them, and one cancels
    // itself while it is running.
    TimerHandle ha;
    TimerHandle hb;
    ha = timers.Repeat(0.1, [&] {
        if (++a == 2) ha.Cancel();
    });
    hb = timers.Repeat(0.1, [&] { ++b; });
    timers.Once(0.25, [&] { hb.Cancel(); });
    // These steps cover 1.5 s, enough for about fifteen firings each if the cancels had no effect.
    Step(30, 0.05f, 0.05f);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);  // cancelled at 0.25 s, before its third firing
    EXPECT_FALSE(ha.IsActive());
    ha.Cancel();  // stale: nothing happens
    EXPECT_EQ(timers.ActiveCount(), 0);

    // A timer made by a callback counts from the next update, not this one.
    TimerHandle inner;
    int innerFired = 0;
    timers.Once(0.0, [&] { inner = timers.Once(0.1, [&] { ++innerFired; }); });
    Step(1, 0.1f, 0.1f);
    EXPECT_EQ(innerFired, 0);
    // The outer timer fires during a 0.1 s step, yet the inner one still has its full 0.1 s, so a
    // zero-delay timer that makes another cannot chain within one update.
    EXPECT_NEAR(inner.Remaining(), 0.1, 1e-9);
    Step(1, 0.1f, 0.1f);
    EXPECT_EQ(innerFired, 1);
}

TEST_F(TimerTest, ClocksAndPause) {
    int game = 0;
    int real = 0;
    // The handle is thrown away and the timer keeps running: a handle refers to a timer but does
    // not keep it alive.
    timers.Repeat(1.0, [&] { ++game; });
    TimerHandle r = timers.Repeat(
        1.0, [&] { ++real; }, TimerManager::kForever, TimerManager::Clock::Real);
    Step(60, 0.0f, kFrame);  // game clock stopped
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    r.Pause();
    EXPECT_TRUE(r.IsPaused());
    Step(120);
    EXPECT_EQ(game, 2);
    EXPECT_EQ(real, 1);
    r.Resume();
    // The real timer was paused right after firing, so it needs a whole second again. The 120
    // frames spent paused are not made up.
    Step(60);
    EXPECT_EQ(real, 2);
}

// A resting window sleeps until the next firing: the answer follows the clock each timer
// runs on, the game clock's scale, pauses and what has already elapsed.
TEST_F(TimerTest, NextDueInFollowsClocksScaleAndPause) {
    EXPECT_EQ(timers.NextDueIn(1.0), std::numeric_limits<double>::infinity()) << "none scheduled";
    TimerHandle game = timers.Once(2.0, [] {});
    EXPECT_NEAR(timers.NextDueIn(1.0), 2.0, 1e-9) << "a timer made this frame counts too";
    Step(30);  // about half a second on both clocks (a new timer counts from its next frame)
    struct Case {
        double scale;
        double expected;
    };
    // About 1.5 s of game time remain, which last 3 s at half speed and 0.75 s at double. The
    // tolerance covers one frame of difference, which grows to about 0.033 s at half speed.
    for (const Case& c : {Case{1.0, 1.5}, Case{0.5, 3.0}, Case{2.0, 0.75}}) {
        EXPECT_NEAR(timers.NextDueIn(c.scale), c.expected, 0.05) << "time scale " << c.scale;
    }
    EXPECT_EQ(timers.NextDueIn(0.0), std::numeric_limits<double>::infinity())
        << "game clock stopped";
    TimerHandle real = timers.Repeat(
        0.75, [] {}, TimerManager::kForever, TimerManager::Clock::Real);
    EXPECT_NEAR(timers.NextDueIn(0.0), 0.75, 1e-9) << "real timers ignore the game clock's scale";
    real.Pause();
    game.Pause();
    EXPECT_EQ(timers.NextDueIn(1.0), std::numeric_limits<double>::infinity())
        << "paused timers wait";
}

TEST_F(TimerTest, OwnedTimersStopWithTheirOwner) {
    int fired = 0;
    auto owner = std::make_unique<TimerOwner>();
    TimerHandle h = timers.Repeat(
        0.1, [&] { ++fired; }, TimerManager::kForever, TimerManager::Clock::Game,
        TimerManager::OwnedBy(*owner));
    // Six frames reach 0.1 s, so the timer has proved that it works before its owner goes.
    Step(6);
    EXPECT_EQ(fired, 1);
    owner.reset();
    Step(60);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(timers.ActiveCount(), 0);  // the dead owner's timer is gone, not just silent

    int keyed = 0;
    TimerOwner form;
    timers.Once(
        1.0, [&] { ++keyed; }, TimerManager::Clock::Game, TimerManager::OwnedBy(form));
    timers.Once(
        2.0, [&] { ++keyed; }, TimerManager::Clock::Game, TimerManager::OwnedBy(form));
    // This one has no owner, so CancelAll must leave it alone. It accounts for the single firing,
    // although the 180 frames pass the due times of all three.
    timers.Once(1.0, [&] { ++keyed; });
    EXPECT_EQ(timers.CancelAll(form.Key()), 2);
    Step(180);
    EXPECT_EQ(keyed, 1);
}

TEST_F(TimerTest, HandlesOutliveTheirManager) {
    TimerHandle h;
    {
        TimerManager local;
        h = local.Once(1.0, [] {});
        EXPECT_TRUE(h.IsActive());
    }
    // Through a handle whose manager is gone, queries give inactive and zero, and Cancel does
    // nothing. The same goes for activity on an empty handle and on one returned for a null
    // callback.
    EXPECT_FALSE(h.IsActive());
    h.Cancel();
    EXPECT_EQ(h.Remaining(), 0.0);
    EXPECT_FALSE(TimerHandle().IsActive());
    EXPECT_FALSE(timers.Once(1.0, nullptr).IsActive());
}

}  // namespace
}  // namespace engine
