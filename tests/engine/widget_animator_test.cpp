// Animator triggers play clips from the template on the game clock, end exactly on their
// last key, and hand over to their next clip.

#include "widget_fixture.h"

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace {

class WidgetAnimator : public widget_test::WidgetFixture {
protected:
    engine::Animator* MakeRing() {
        ring = Place("Ring", {540, 960}, {200, 200});
        glow = ring->CreateChild("Glow");
        glow->AddComponent<engine::Image>();
        group = glow->AddComponent<engine::CanvasGroup>();
        auto* animator = ring->AddComponent<engine::Animator>();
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
            EXPECT_TRUE(clip) << error;
            animator->AddClip(std::move(*clip));
        }
        animator->MapTrigger("Found", "Spot");
        return animator;
    }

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
    EXPECT_NEAR(ring->Transform().LocalScale().x, 0.6f, 0.03f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(glow->ActiveSelf());

    app->StepFrames(30);  // well past the end
    EXPECT_FLOAT_EQ(ring->Transform().LocalScale().x, 1.0f);
    EXPECT_FALSE(glow->ActiveSelf());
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
    animator->Play("Idle", 0.5f);
    EXPECT_FLOAT_EQ(ring->Transform().LocalRotation(), 180.0f);
    app->StepFrames(10);
    EXPECT_FLOAT_EQ(ring->Transform().LocalRotation(), 180.0f);

    engine::LogCapture captured(engine::LogLevel::Warning);
    animator->SetTrigger("Nope");
    EXPECT_TRUE(captured.Contains("no clip for trigger \"Nope\""));
    EXPECT_EQ(animator->CurrentClip(), "Idle");
}

}  // namespace
