/*
 * Drives a TweenManager by hand through fixed time steps and checks how a sequence places, plays,
 * loops and kills the tweens inside it. Each timeline is built first and stepped afterwards,
 * because a sequence that has begun to play takes no more entries. Step moves the test clock and
 * the manager together, so the times that callbacks write to the log can be compared with
 * positions on the timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TweenManager.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenSequenceTest : public ::testing::Test {
protected:
    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            FrameTime t;
            t.deltaTime = dt;
            t.unscaledDeltaTime = dt;
            // The clock moves before Update, so a callback run inside Update is stamped with the
            // time at the end of its frame.
            now += dt;
            tweens.Update(t);
        }
    }
    // A tween that records when it starts and completes, in sequence time.
    Tween Marked(const std::string& name, float duration) {
        // The setter is empty because just the start and end matter. The callbacks copy `name`,
        // since they run after the caller's string is gone.
        return tweens.Value(0.0f, 1.0f, duration, [](float) {})
            .OnStart([this, name] { Note(name + "+"); })
            .OnComplete([this, name] { Note(name + "-"); });
    }
    void Note(const std::string& what) { log.push_back(what + "@" + Ms()); }
    // Adding 0.5 rounds to the nearest millisecond: ten steps of 0.01f sum to slightly under 0.1,
    // which a bare cast would turn into 99.
    std::string Ms() const { return std::to_string(static_cast<int>(now * 1000.0 + 0.5)); }

    TweenManager tweens;
    std::vector<std::string> log;
    double now = 0.0;
};

TEST_F(TweenSequenceTest, TimelinePlacesAppendJoinInsertIntervalsAndCallbacks) {
    TweenSequence seq = tweens.CreateSequence();
    seq.Append(Marked("a", 0.5f))
        .Append(Marked("b", 0.5f))
        .Join(Marked("c", 0.2f))
        .Insert(0.2f, Marked("d", 0.1f))
        .AppendInterval(0.3f)
        .AppendCallback([this] { Note("end"); })
        .InsertCallback(0.0f, [this] { Note("zero"); })
        .PrependInterval(0.1f);
    // a and b fill 1.0 s, the interval makes it 1.3 and the prepended one 1.4. Prepending shifts
    // what is already placed, so d moves from 0.2 to 0.3 s.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.4f);
    bool done = false;
    seq.OnComplete([&] { done = true; });
    Step(200, 0.01f);
    const std::vector<std::string> expected = {
        "a+@100", "zero@100", "d+@300", "d-@400",  "a-@600",
        "b+@600", "c+@600",   "c-@800", "b-@1100", "end@1400",
    };
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(done);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, OneLargeStepRunsEverythingInTimelineOrder) {
    float panel = 0.0f;
    float dim = 0.0f;
    TweenSequence seq = tweens.CreateSequence();
    seq.AppendCallback([&] { log.push_back("begin:" + std::to_string(panel)); })
        .Append(tweens.To([&] { return panel; }, [&](float v) { panel = v; }, 1.0f, 0.25f)
                    .SetEase(Ease::OutBack))
        .Join(tweens.To([&] { return dim; }, [&](float v) { dim = v; }, 0.7f, 0.25f))
        .AppendCallback([&] { log.push_back("end:" + std::to_string(panel)); });
    // The step is far longer than the 0.25 s timeline, yet the first callback must still see the
    // panel at 0 and the last one must see it finished.
    Step(1, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin:0.000000", "end:1.000000"}));
    EXPECT_EQ(panel, 1.0f);
    EXPECT_EQ(dim, 0.7f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, EndlessPulseRepeatsItsStepsFromTheirCapturedStarts) {
    // Scale up and down twice, then rest, for ever.
    float scale = 1.0f;
    auto to = [&](float target) {
        return tweens.To([&] { return scale; }, [&](float v) { scale = v; }, target, 0.5f)
            .SetEase(Ease::Linear);
    };
    int loops = 0;
    TweenSequence seq = tweens.CreateSequence();
    // One loop lasts 4 x 0.5 + 1.5 = 3.5 s. The third tween has to start from 1.0, where the
    // second one ended, to give 1.1 at 1.25 s.
    seq.Append(to(1.2f)).Append(to(1.0f)).Append(to(1.2f)).Append(to(1.0f)).AppendInterval(1.5f);
    seq.SetLoops(Tween::kInfinite).OnStepComplete([&] { ++loops; });
    struct Probe {
        int frames;  // 0.05 s frames stepped since the last probe
        float scale;
        int loops;
    };
    const Probe probes[] = {
        {5, 1.1f, 0},   // 0.25 s
        {5, 1.2f, 0},   // 0.5 s
        {15, 1.1f, 0},  // 1.25 s
        {15, 1.0f, 0},  // 2.0 s
        {30, 1.0f, 1},  // 3.5 s: the next loop begins
        {5, 1.1f, 1},   // 3.75 s
        {70, 1.1f, 2},  // 7.25 s: 0.25 s into the third loop
    };
    for (std::size_t i = 0; i < std::size(probes); ++i) {
        SCOPED_TRACE(i);
        Step(probes[i].frames, 0.05f);
        EXPECT_NEAR(scale, probes[i].scale, 1e-4f);
        EXPECT_EQ(loops, probes[i].loops);
    }
    EXPECT_TRUE(seq.IsPlaying());
    seq.Kill();
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, YoyoSequencePlaysBackAndRepeatsCallbacks) {
    float x = 0.0f;
    int marks = 0;
    TweenSequence seq = tweens.CreateSequence();
    seq.Append(
           tweens.To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { ++marks; })
        .SetLoops(2, LoopType::Yoyo);
    // 1.5 s is half way back through the second loop, so x is 5 again and the callback at 0.5 s
    // has been passed twice.
    Step(15, 0.1f);
    EXPECT_NEAR(x, 5.0f, 1e-3f);
    EXPECT_EQ(marks, 2);  // forwards and on the way back
    Step(5, 0.1f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, RestartLoopRewindsChildren) {
    float x = 0.0f;
    std::vector<float> atLoopStart;
    TweenSequence seq = tweens.CreateSequence();
    // Sits at time 0, ahead of the tween, so it records whether x was put back to 0 before each
    // new loop runs its callbacks.
    seq.AppendCallback([&] { atLoopStart.push_back(x); })
        .Append(tweens.To([&] { return x; }, [&](float v) { x = v; }, 4.0f, 1.0f))
        .SetLoops(3);
    Step(30, 0.1f);
    EXPECT_EQ(atLoopStart, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(x, 4.0f);
}

TEST_F(TweenSequenceTest, KillingFromItsOwnCallbackStopsTheRest) {
    int kills = 0;
    int later = 0;
    TweenSequence seq = tweens.CreateSequence();
    Tween child = Marked("a", 1.0f).OnKill([&] { ++kills; });
    seq.Append(child)
        .InsertCallback(0.5f, [&] { seq.Kill(); })
        .InsertCallback(0.6f, [&] { ++later; })
        .OnKill([&] { ++kills; });
    // This single step spans the whole timeline, so the kill at 0.5 s must also stop the callback
    // at 0.6 s that is due in the same step.
    Step(1, 2.0f);
    EXPECT_EQ(later, 0);
    // One kill is reported by the child and one by the sequence itself.
    EXPECT_EQ(kills, 2);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(child.IsActive());
}

TEST_F(TweenSequenceTest, NestedTweensAreControlledByTheirSequence) {
    LogCapture capture;
    TweenSequence seq = tweens.CreateSequence();
    Tween child = Marked("a", 1.0f);
    seq.Append(child);
    EXPECT_EQ(tweens.ActiveCount(), 1);  // the child is no longer free-running
    // Has no effect: once appended, the child's life is decided by the sequence.
    child.Kill();
    EXPECT_TRUE(child.IsActive());
    Step(30);
    EXPECT_TRUE(child.IsPlaying());
    // A playing timeline is fixed; a tween cannot join a second sequence.
    seq.AppendInterval(5.0f);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    EXPECT_TRUE(capture.Contains("Sequence already playing"));
    TweenSequence other = tweens.CreateSequence();
    other.Append(child);
    EXPECT_TRUE(capture.Contains("not added to the sequence"));
    // Pausing the sequence also pauses the child it holds.
    seq.Pause();
    EXPECT_FALSE(child.IsPlaying());
}

}  // namespace
}  // namespace engine
