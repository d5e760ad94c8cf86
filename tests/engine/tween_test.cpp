/*
 * Steps a TweenManager with a virtual clock and checks the life of single tweens: timing, easing,
 * delays, loops, callbacks, handles and targets. Most of the tweens read and write the fixture's
 * one `value`, so a test that starts a second case first ends the tween still running. Step counts
 * are chosen so that the expected value can be worked out as elapsed time over duration. Values
 * reached on completion are mostly compared exactly, those on the way with a tolerance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TweenManager.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A manager stepped by a virtual clock; `game` is the scaled step, `real` the unscaled one.
class TweenTest : public ::testing::Test {
protected:
    // Game and real time are passed separately so that a test can stop one while the other runs.
    // Time and frame count are advanced before Update, so they describe the frame being processed.
    void Step(int frames = 1, float game = kFrame, float real = kFrame) {
        for (int i = 0; i < frames; ++i) {
            FrameTime t;
            t.deltaTime = game;
            t.unscaledDeltaTime = real;
            m_Time += game;
            t.time = m_Time;
            t.frameCount = ++m_Frame;
            tweens.Update(t);
        }
    }
    // The tween works through a getter and a setter, which lets a test change `value` before the
    // tween reads its start.
    Tween FloatTween(float to, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, to, duration);
    }

    TweenManager tweens;
    float value = 0.0f;
    double m_Time = 0.0;
    std::uint64_t m_Frame = 0;
};

TEST_F(TweenTest, CompletesOnTheFrameItsDurationIsReached) {
    struct Case {
        float duration;
        int frames;
    };
    // The combo bar's 10 s and the tap lock's 0.6666667 s, stepped at 60 fps.
    for (const Case c : {Case{1.0f, 60}, Case{10.0f, 600}, Case{0.6666667f, 40}}) {
        SCOPED_TRACE(c.duration);
        value = 1.0f;
        int completed = 0;
        Tween t =
            FloatTween(0.0f, c.duration).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        // One frame short of the duration the tween must still be running. The sum of many 1/60
        // steps is not exact in float, so this guards against ending a frame early as well as
        // late.
        Step(c.frames - 1);
        EXPECT_EQ(completed, 0);
        EXPECT_GT(value, 0.0f);
        EXPECT_TRUE(t.IsPlaying());
        Step();
        EXPECT_EQ(completed, 1);
        // Compared exactly: the last frame must write the end value itself, not an interpolation
        // close to it.
        EXPECT_EQ(value, 0.0f);
        EXPECT_FALSE(t.IsActive());
        Step(5);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, LinearMidpointAndEasedValue) {
    FloatTween(10.0f, 1.0f).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    // The linear tween is just half done and would go on writing `value` over the next one.
    tweens.KillAll();
    value = 0.0f;
    FloatTween(10.0f, 1.0f).SetEase(Ease::InQuad);
    Step(30);
    // InQuad squares the progress: 0.5 x 0.5 = 0.25, and 0.25 of 10 is 2.5.
    EXPECT_NEAR(value, 2.5f, 1e-3f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Tween t = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(15);
    value = 4.0f;  // changed during the delay: the tween starts from here
    // Frames 16 to 30 use up the rest of the 0.5 s delay, during which nothing may write to
    // `value`.
    Step(15);
    EXPECT_FLOAT_EQ(value, 4.0f);
    Step(30);
    // Half way from 4 to 10 is 7. A start read at creation would have given 5.
    EXPECT_NEAR(value, 7.0f, 1e-3f);
    Step(30);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeAndExplicitFrom) {
    value = 3.0f;
    // Relative makes the target an offset from the start: 3 + 2 = 5.
    FloatTween(2.0f, 0.5f).SetRelative();
    Step(30);
    EXPECT_EQ(value, 5.0f);
    FloatTween(1.0f, 0.5f).SetFrom(-1.0f).SetEase(Ease::Linear);
    Step();
    // One frame is 1/30 of the 0.5 s duration, so the value has moved 2/30 of the way up from -1,
    // ignoring the 5 left by the tween before.
    EXPECT_NEAR(value, -1.0f + 2.0f * kFrame / 0.5f, 1e-4f);
}

TEST_F(TweenTest, VectorColourAndValueTweens) {
    Vec2 pos{0, 0};
    Color colour = Color::White();
    std::vector<float> seen;
    tweens.To([&] { return pos; }, [&](Vec2 v) { pos = v; }, Vec2(10, -20), 0.5f);
    tweens.To([&] { return colour; }, [&](Color c) { colour = c; }, Color::White().WithAlpha(0.0f),
              0.5f);
    tweens.Value(1.0f, 0.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Step(30);
    EXPECT_EQ(pos, Vec2(10, -20));
    EXPECT_EQ(colour, Color(1, 1, 1, 0));
    // The setter runs once a frame, the completing frame included, and not at creation: 30 frames
    // give 30 values, the first already one step below 1.
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen.front(), 1.0f - kFrame * 2.0f, 1e-4f);
    EXPECT_EQ(seen.back(), 0.0f);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        int frames;    // frames stepped (0.1 s each)
        float expect;  // value afterwards (0 → 1 linear over 1 s)
    };
    const Case cases[] = {
        {LoopType::Restart, 3, 15, 0.5f},  // half way through the second loop
        {LoopType::Yoyo, 2, 15, 0.5f},     // half way back
        {LoopType::Yoyo, 2, 20, 0.0f},     // ends where it began
        {LoopType::Restart, 2, 20, 1.0f}, {LoopType::Incremental, 3, 25, 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " x" << c.loops);
        value = 0.0f;
        int steps = 0;
        int completes = 0;
        FloatTween(1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Step(c.frames, 0.1f, 0.1f);
        EXPECT_NEAR(value, c.expect, 1e-4f);
        // Ten steps make one loop, and the integer division drops the unfinished one: 15 / 10 = 1.
        // OnComplete is expected just when that count equals the loops asked for.
        EXPECT_EQ(steps, c.frames / 10);
        EXPECT_EQ(completes, c.frames / 10 == c.loops ? 1 : 0);
        // Cases that stop mid-loop leave a tween whose callbacks refer to `steps` and `completes`,
        // which end with this iteration.
        tweens.KillAll();
    }
}

TEST_F(TweenTest, InfiniteLoopCompletesAtTheEndOfItsCurrentLoop) {
    bool completed = false;
    Tween t = FloatTween(1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(Tween::kInfinite, LoopType::Yoyo)
                  .OnComplete([&] { completed = true; });
    Step(133, 0.1f, 0.1f);  // 13.3 s: in the 14th loop, going backwards
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(value, 0.7f, 1e-4f);
    // With no last loop to jump to, Complete finishes the loop in progress. That one runs
    // backwards, so the end value is 0 and not 1.
    t.Complete();
    EXPECT_TRUE(completed);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillFromInsideItsOwnCallbacksIsSafe) {
    // Declared before it is assigned because the update callback captures the handle by reference
    // and kills through it.
    Tween t;
    int updates = 0;
    int kills = 0;
    t = FloatTween(1.0f, 1.0f)
            .OnUpdate([&] {
                if (++updates == 3) t.Kill();
            })
            .OnKill([&] { ++kills; });
    // A second tween recycles nothing of the first while the first's callback runs.
    Step(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    // Calls on a handle whose tween has ended do nothing, so the kill callback is not run again.
    t.Kill();
    t.Complete();
    t.Pause();
    EXPECT_EQ(kills, 1);

    int completes = 0;
    Tween u = FloatTween(5.0f, 1.0f).OnComplete([&] {
        ++completes;
        u.Kill(true);  // killing a completing tween again does not complete it twice
    });
    // Kill(true) completes before killing: `value` jumps to 5 and OnComplete runs, which calls
    // Kill(true) once more from inside.
    u.Kill(true);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, StaleHandlesAreHarmless) {
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Kill();
    // Setters on an empty handle can still be chained.
    empty.SetEase(Ease::InQuad).SetLoops(3).Play();
    EXPECT_EQ(empty.Duration(), 0.0f);

    Tween done = FloatTween(1.0f, 0.1f);
    Step(10);
    ASSERT_FALSE(done.IsActive());
    // The slot is reused by a new tween; the old handle must not reach it.
    Tween fresh = FloatTween(2.0f, 1.0f);
    done.Kill();
    done.SetDelay(5.0f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(fresh == done);

    Tween orphan;
    {
        TweenManager local;
        orphan = local.DelayedCall(1.0f, [] {});
        EXPECT_TRUE(orphan.IsActive());
    }
    // The handle outlives its manager and must report inactive instead of reaching for the
    // destroyed one.
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill();
}

TEST_F(TweenTest, TweensCreatedDuringAnUpdateStartOnTheNextOne) {
    Tween inner;
    // A zero delay fires within the first Update, so `inner` is created while the manager is going
    // through its tweens.
    tweens.DelayedCall(0.0f, [&] { inner = FloatTween(1.0f, kFrame * 2).SetEase(Ease::Linear); });
    Step();
    ASSERT_TRUE(inner.IsActive());
    EXPECT_EQ(inner.Elapsed(), 0.0f);
    EXPECT_EQ(value, 0.0f);
    Step();
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Step();
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, PauseTimeScaleAndRealClock) {
    Tween a = FloatTween(1.0f, 1.0f).SetEase(Ease::Linear);
    float realValue = 0.0f;
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { realValue = v; })
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    a.Pause();
    Step(30);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(a.IsPlaying());
    a.Play();
    a.SetTimeScale(2.0f);
    // The game clock is stopped (time scale 0): only the real-clock tween moves.
    Step(15, 0.0f, kFrame);
    EXPECT_EQ(value, 0.0f);
    // The real-clock tween also ran while `a` was paused: 30 + 15 frames of 60 give 0.75.
    EXPECT_NEAR(realValue, 0.75f, 1e-4f);
    Step(15);
    // 15 frames at double speed cover 0.5 s.
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    a.Restart();
    Step();
    // Restart goes back to the start of 0 but keeps the time scale, so one frame counts as two.
    EXPECT_NEAR(value, 2.0f * kFrame, 1e-4f);
}

TEST_F(TweenTest, LinkedTweenDiesWithItsOwner) {
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> weak = owner;
    int sets = 0;
    int kills = 0;
    Tween t = tweens.To([] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 1.0f)
                  .SetLink(owner.get(), [weak] { return !weak.expired(); })
                  .OnKill([&] { ++kills; });
    Step(3);
    EXPECT_EQ(sets, 3);
    owner.reset();
    Step(3);
    EXPECT_EQ(sets, 3);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillAllByTarget) {
    int a = 0;
    int b = 0;
    int completes = 0;
    FloatTween(1.0f, 1.0f).SetTarget(&a);
    FloatTween(1.0f, 1.0f).SetTarget(&a).OnComplete([&] { ++completes; });
    Tween other = FloatTween(1.0f, 1.0f).SetTarget(&b);
    EXPECT_EQ(tweens.CountWithTarget(&a), 2);
    EXPECT_EQ(tweens.PauseAll(&b), 1);
    EXPECT_FALSE(other.IsPlaying());
    // Both tweens are completed and killed, but just the second has an OnComplete, hence 2 killed
    // and 1 completion.
    EXPECT_EQ(tweens.KillAll(&a, true), 2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.CountWithTarget(&a), 0);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    // A null target matches nothing, even though the paused tween is still active. It does not
    // mean "all", as the call without arguments does.
    EXPECT_EQ(tweens.KillAll(nullptr), 0);
}

TEST_F(TweenTest, DelayedCallRunsOnceWhenItsTimeIsReached) {
    int calls = 0;
    tweens.DelayedCall(0.25f, [&] { ++calls; });
    // 0.25 s is 15 frames, so the call is not yet due after 14.
    Step(14);
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    Step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
