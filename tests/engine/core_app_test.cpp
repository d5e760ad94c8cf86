// The frame loop: virtual clock, time scale, hooks and application state.

#include <gtest/gtest.h>

#include "core_support.h"
#include "engine/Time.h"
#include "engine/TimerManager.h"
#include "engine/WallClock.h"

namespace {

// The tests on this fixture drive the app by explicit steps instead of letting it follow the wall
// clock, so each one chooses how much time a frame takes and can check exact results afterwards.
class CoreApp : public coretest::AppFixture {};

TEST_F(CoreApp, SteppingAdvancesBothClocksWithoutWallTime) {
    const auto wallBefore = engine::WallClock::SystemNowMs();
    app->StepSeconds(10.0f);
    const engine::Time& t = app->Time();
    EXPECT_NEAR(t.TimeSinceStart(), 10.0, 1e-3);
    EXPECT_NEAR(t.UnscaledTime(), 10.0, 1e-3);
    // Ten seconds arrive as 600 frames, so StepSeconds cuts the time into frames of 1/60 second
    // rather than taking one long step.
    EXPECT_EQ(t.FrameCount(), 600u);
    EXPECT_LT(engine::WallClock::SystemNowMs() - wallBefore, 5000) << "no waiting for wall time";

    // t refers to the app's own clock, so it shows the new frame after each step: 1.0 s at scale
    // 0.5 gives a delta of 0.5.
    app->Time().SetTimeScale(0.5f);
    app->Step(1.0f);
    EXPECT_FLOAT_EQ(t.DeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 1.0f);
    app->Time().SetTimeScale(-3.0f);
    app->Step(1.0f);
    EXPECT_FLOAT_EQ(t.DeltaTime(), 0.0f) << "negative scales freeze the game clock";
    // 10 + 1 + 1 = 12: neither the half scale nor the negative one touches the unscaled clock.
    EXPECT_NEAR(t.UnscaledTime(), 12.0, 1e-3);

    // Wall-time frames clamp a long stall on the game clock; stepped frames never do.
    engine::Time wall;
    wall.Advance(5.0);
    EXPECT_FLOAT_EQ(wall.DeltaTime(), wall.MaximumDeltaTime());
    EXPECT_FLOAT_EQ(wall.UnscaledDeltaTime(), 5.0f);
}

TEST_F(CoreApp, UpdateHooksRunInOrderBeforeTimers) {
    std::vector<std::string> order;
    // The hooks are added out of order on purpose. Lower numbers run first, and a hook without a
    // number falls between -5 and 10.
    app->AddUpdateHook([&](const engine::FrameTime&) { order.push_back("late"); }, 10);
    const auto early =
        app->AddUpdateHook([&](const engine::FrameTime&) { order.push_back("early"); }, -5);
    app->AddUpdateHook([&](const engine::FrameTime&) { order.push_back("default"); });
    // A zero delay still fires within the same step, but after the hooks. Being a one-shot, it is
    // missing from the second step's list.
    app->Timers().Once(0.0f, [&] { order.push_back("timer"); });
    app->Step();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "default", "late", "timer"}));
    order.clear();
    app->RemoveUpdateHook(early);
    app->Step();
    EXPECT_EQ(order, (std::vector<std::string>{"default", "late"}));
}

TEST_F(CoreApp, PauseAndQuitNotifications) {
    std::vector<bool> pauses;
    int quits = 0;
    app->OnApplicationPause.Add([&](bool p) { pauses.push_back(p); });
    app->OnApplicationQuit.Add([&] { ++quits; });
    app->SimulatePause(true);
    // Repeating the current state notifies nobody, so three calls leave two entries.
    app->SimulatePause(true);
    app->SimulatePause(false);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(app->IsPaused());
    // Destroying the app raises the quit event. It must happen here, while the local counter
    // captured by reference is still alive.
    app.reset();
    EXPECT_EQ(quits, 1);
}

TEST_F(CoreApp, OnlyOneAppAtATime) {
    engine::LogCapture capture;
    engine::Log::SetConsoleEnabled(false);
    // Creation returns an object even when it fails, so callers have to ask Ok(). The console is
    // muted just around the expected error.
    auto second = engine::App::CreateHeadless();
    engine::Log::SetConsoleEnabled(true);
    EXPECT_FALSE(second->Ok());
    EXPECT_TRUE(capture.Contains("only one may exist"));
    second.reset();
    EXPECT_EQ(engine::App::Current(), app.get()) << "the failed app leaves the running one alone";
}

TEST(CoreWallClock, OverridesAndReset) {
    engine::WallClock::SetFixed(1'700'000'000'000);
    EXPECT_EQ(engine::WallClock::NowMs(), 1'700'000'000'000);
    engine::WallClock::Advance(1500);
    EXPECT_EQ(engine::WallClock::NowMs(), 1'700'000'001'500);
    // An offset replaces the fixed time and follows the system clock, here one day (86,400,000 ms)
    // behind. The two clock reads happen at different moments, hence the tolerance of a second.
    engine::WallClock::SetOffset(-86'400'000);
    EXPECT_NEAR(static_cast<double>(engine::WallClock::NowMs()),
                static_cast<double>(engine::WallClock::SystemNowMs() - 86'400'000), 1000.0);
    engine::WallClock::SetSource([] { return std::int64_t{42}; });
    EXPECT_EQ(engine::WallClock::NowMs(), 42);
    // The override is shared by the whole process and would leak into later tests if it were left
    // in place.
    engine::WallClock::Reset();
    EXPECT_FALSE(engine::WallClock::IsOverridden());
}

}  // namespace
