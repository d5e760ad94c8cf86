// Animator triggers play clips from the template on the game clock, end exactly on their
// last key, and hand over to their next clip; a loop with a number of rounds ends after
// them.

#include "widget_fixture.h"

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace {

// Adds a ring with a glowing child and two clips to the headless app. Spot runs for 0.6 s and
// hands over to Idle, which turns the ring once every 2 s for as long as it plays.
class WidgetAnimator : public widget_test::WidgetFixture {
protected:
    engine::Animator* MakeRing() {
        ring = Place("Ring", {540, 960}, {200, 200});
        glow = ring->CreateChild("Glow");
        glow->AddComponent<engine::Image>();
        group = glow->AddComponent<engine::CanvasGroup>();
        auto* animator = ring->AddComponent<engine::Animator>();
        // The first element spells out the pair type, which lets the second be written as plain
        // braces.
        for (const auto& [name, text] : {
                 std::pair<const char*, const char*>{"Spot", R"({"next": "Idle", "tracks": [
                     {"property": "scale", "keys": [[0, 0], [0.5, 1.2], [0.6, 1]]},
                     {"path": "Glow", "property": "alpha", "keys": [[0, 0], [0.2, 1]]},
                     {"path": "Glow", "property": "active", "keys": [[0, true], [0.6, false]]}]})"},
                 {"Idle", R"({"loop": true, "tracks": [
                     {"property": "rotation", "keys": [[0, 0], [2, 360]]}]})"},
             }) {
            std::string error;
            auto clip = engine::AnimationClip::FromJson(name, nlohmann::json::parse(text), error);
            // EXPECT and not ASSERT, because ASSERT returns without a value and this function
            // returns a pointer.
            EXPECT_TRUE(clip) << error;
            animator->AddClip(std::move(*clip));
        }
        // "Found" is mapped to a clip of another name. "Spot" has no mapping, yet it also works as
        // a trigger since a clip bears that name.
        animator->MapTrigger("Found", "Spot");
        return animator;
    }

    // Filled in by MakeRing and null in a test that does not call it. The app owns the nodes, so
    // these are not to be deleted.
    engine::Node* ring = nullptr;
    engine::Node* glow = nullptr;
    engine::CanvasGroup* group = nullptr;
};

TEST_F(WidgetAnimator, TriggerPlaysClipToItsLastKeyThenNext) {
    engine::Animator* animator = MakeRing();
    std::vector<std::string> finished;
    animator->onClipFinished.Add([&](const std::string& name) { finished.push_back(name); });

    animator->SetTrigger("Found");
    EXPECT_EQ(animator->CurrentClip(), "Spot");
    EXPECT_FLOAT_EQ(ring->Transform().LocalScale().x, 0.0f);  // the first frame at once
    app->StepFrames(15);                                      // 0.25 s
    // Half way to the key at 0.5 s: 1.2 / 2 = 0.6. A frame changes the scale by 0.04, so the
    // tolerance does not forgive one frame too many or too few.
    EXPECT_NEAR(ring->Transform().LocalScale().x, 0.6f, 0.03f);
    // Alpha had its last key at 0.2 s and holds that value while the longer tracks go on.
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(glow->ActiveSelf());

    app->StepFrames(30);  // well past the end
    // Idle has no scale track, so the ring keeps what Spot's last key left. Had the clip stopped
    // on the frame before its end, the scale would not be exactly 1 and the glow would still be
    // active.
    EXPECT_FLOAT_EQ(ring->Transform().LocalScale().x, 1.0f);
    EXPECT_FALSE(glow->ActiveSelf());
    // Just Spot is reported: Idle loops without a number of rounds and does not finish.
    EXPECT_EQ(finished, std::vector<std::string>{"Spot"});
    EXPECT_EQ(animator->CurrentClip(), "Idle");
    EXPECT_TRUE(animator->IsPlaying());
}

TEST_F(WidgetAnimator, GameClockScaleAndScrubbing) {
    engine::Animator* animator = MakeRing();
    app->Time().SetTimeScale(0.0f);
    animator->SetTrigger("Spot");
    app->StepFrames(30);
    EXPECT_FLOAT_EQ(ring->Transform().LocalScale().x, 0.0f);  // a paused game holds the clip
    app->Time().SetTimeScale(1.0f);

    animator->SetSpeed(0.0f);
    // The second argument is a fraction of the clip and not seconds: half of 360 degrees is 180,
    // while 0.5 s of the 2 s clip would give 90. The pose is applied at once, and speed 0 then
    // holds it there.
    animator->Play("Idle", 0.5f);
    EXPECT_FLOAT_EQ(ring->Transform().LocalRotation(), 180.0f);
    app->StepFrames(10);
    EXPECT_FLOAT_EQ(ring->Transform().LocalRotation(), 180.0f);

    engine::LogCapture captured(engine::LogLevel::Warning);
    // An unknown trigger logs a warning and leaves the current clip as it was.
    animator->SetTrigger("Nope");
    EXPECT_TRUE(captured.Contains("no clip for trigger \"Nope\""));
    EXPECT_EQ(animator->CurrentClip(), "Idle");
}

// A hint that taps three rounds and then keeps still on its last frame, however long the
// frames are, and taps its rounds again when replayed.
TEST_F(WidgetAnimator, ALoopWithRoundsEndsOnItsLastFrame) {
    engine::Node* finger = Place("Finger", {540, 960}, {100, 100});
    auto* animator = finger->AddComponent<engine::Animator>();
    std::string error;
    auto clip = engine::AnimationClip::FromJson(
        "Tap",
        nlohmann::json::parse(R"({"loop": true, "loops": 3, "tracks": [
            {"property": "scale", "keys": [[0, 1], [0.5, 0.5], [1, 0.8]]}]})"),
        error);
    ASSERT_TRUE(clip) << error;
    animator->AddClip(std::move(*clip));
    std::vector<std::string> finished;
    animator->onClipFinished.Add([&](const std::string& name) { finished.push_back(name); });

    // Three rounds of 1 s end at 3 s. Frames of 0.7 s do not divide a round, so they jump across
    // its end and test that the excess is carried over.
    for (const float dt : {1.0f / 60.0f, 0.7f}) {
        finished.clear();
        ASSERT_TRUE(animator->Play("Tap"));
        app->StepSeconds(2.5f, dt);
        EXPECT_TRUE(animator->IsPlaying()) << "still in its third round, dt " << dt;
        app->StepSeconds(1.0f, dt);
        EXPECT_FALSE(animator->IsPlaying()) << dt;
        // The last key is 0.8 and the first is 1, so a clip that wrapped to its start at the end
        // would be noticed here.
        EXPECT_FLOAT_EQ(finger->Transform().LocalScale().x, 0.8f) << "its last frame, dt " << dt;
        // One report for the whole clip, not one for each round.
        EXPECT_EQ(finished, std::vector<std::string>{"Tap"});
        app->StepSeconds(5.0f, dt);
        EXPECT_FLOAT_EQ(finger->Transform().LocalScale().x, 0.8f);
    }
    // Replay needs no name: it starts the finished clip again from its first round, so after 0.5 s
    // the scale is at the middle key.
    EXPECT_TRUE(animator->Replay());
    app->StepSeconds(0.5f);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_NEAR(finger->Transform().LocalScale().x, 0.5f, 0.02f);
}

}  // namespace
