/*
 * Runs node tweens on a small tree and checks where they land, what ends them and which count as
 * visible. NodeTweens starts each tween in the fixture's TweenManager and binds it to a node or
 * component, and Step then advances tweens and timers by the same fixed frame. Destroying or
 * hiding part of the tree changes what the manager reports, without the test telling the manager
 * about it.
 */
#include <gtest/gtest.h>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/TimerManager.h"
#include "engine/TweenManager.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A small tree without an app: destroying a node tears it down at once.
class TweenNodeTest : public ::testing::Test {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            FrameTime t;
            t.deltaTime = kFrame;
            t.unscaledDeltaTime = kFrame;
            tweens.Update(t);
            timers.Update(t);
        }
    }

    TweenManager tweens;
    TimerManager timers;
    Node root{"Root"};
    // The root must be declared before this member, whose initializer uses it. Because the
    // managers are declared before both, the tree is destroyed first, while they still exist.
    Node* panel = root.CreateChild("Panel");
};

TEST_F(TweenNodeTest, HelpersDriveTransformAndGraphics) {
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* image = panel->AddComponent<Image>();
    auto* label = panel->AddComponent<Text>();
    image->SetFillAmount(1.0f);
    label->SetColor(Color(0, 0, 0, 1));
    NodeTweens::Scale(tweens, *panel, 0.5f, 0.5f);
    NodeTweens::MoveAnchored(tweens, *panel, Vec2(100, -50), 0.5f);
    NodeTweens::Fade(tweens, *group, 0.0f, 0.5f);
    // Linear, so that the value halfway, after 15 of the 30 frames, is simply 0.5.
    NodeTweens::Fill(tweens, *image, 0.0f, 0.5f).SetEase(Ease::Linear);
    NodeTweens::Colour(tweens, *image, Color(1, 0, 0, 1), 0.5f);
    NodeTweens::Fade(tweens, *label, 0.25f, 0.5f);
    Step(15);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-4f);
    Step(15);
    // Exact comparison: the last step must set the target itself and not a value with rounding
    // left from the frames.
    EXPECT_EQ(panel->Transform().LocalScale(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(panel->Transform().AnchoredPosition(), Vec2(100, -50));
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(image->FillAmount(), 0.0f);
    EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 1));
    // Fading a label changes its alpha alone; the colour set before stays.
    EXPECT_EQ(label->GetColor(), Color(0, 0, 0, 0.25f));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenNodeTest, LocalAndWorldMovesLandOnTheirTargets) {
    // Moves the parent off the origin so that local and world positions differ; otherwise mixing
    // up the two moves would go unnoticed.
    root.Transform().SetAnchoredPosition(Vec2(10, 20));
    NodeTweens::MoveLocal(tweens, *panel, Vec2(30, 40), 0.25f);
    Step(15);
    // The node's own origin, taken through its local matrix, gives its place in the parent's
    // space.
    EXPECT_NEAR(panel->Transform().LocalMatrix().Apply({0, 0}).x, 30.0f, 1e-3f);
    EXPECT_NEAR(panel->Transform().LocalMatrix().Apply({0, 0}).y, 40.0f, 1e-3f);
    NodeTweens::Move(tweens, *panel, Vec2(-5, 5), 0.25f);
    Step(15);
    EXPECT_NEAR(panel->Transform().Position().x, -5.0f, 1e-3f);
    EXPECT_NEAR(panel->Transform().Position().y, 5.0f, 1e-3f);
}

TEST_F(TweenNodeTest, TweensAndTimersDieWithTheirNode) {
    Node* child = panel->CreateChild("Icon");
    int kills = 0;
    int calls = 0;
    Tween scale = NodeTweens::Scale(tweens, *child, 2.0f, 1.0f).OnKill([&] { ++kills; });
    TweenSequence seq = tweens.CreateSequence();
    seq.Append(NodeTweens::Scale(tweens, *child, 3.0f, 1.0f));
    NodeTweens::Link(seq, *child);
    NodeTweens::DelayedCall(tweens, *child, 0.5f, [&] { ++calls; });
    TimerHandle timer = timers.Once(
        0.5, [&] { ++calls; }, TimerManager::Clock::Game, TimerManager::OwnedBy(*child));
    Step(10);
    // The scale inside the sequence and the sequence linked to the child count as one. The timer
    // belongs to the other manager and is not included.
    EXPECT_EQ(tweens.CountWithTarget(child), 3);
    panel->Destroy();  // the parent goes, and the child with it
    // Ten frames are about 0.17 s, so both half-second calls were still waiting when the node
    // went. These 60 frames pass their due time.
    Step(60);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(timer.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Tweens of a hidden node (a closed form kept for reuse) or paused ones change nothing on
// screen, so they do not keep a window drawing; they still run and come back with the node.
TEST_F(TweenNodeTest, OnlyTweensOfShownNodesCountAsShown) {
    Node* icon = panel->CreateChild("Icon");
    auto* image = icon->AddComponent<Image>();
    NodeTweens::Scale(tweens, *icon, 0.5f, 1.5f).SetLoops(Tween::kInfinite, LoopType::Yoyo);
    NodeTweens::Fade(tweens, *image, 0.0f, 1.5f).SetLoops(Tween::kInfinite);
    // Bound to no node, so hiding the panel cannot affect whether it counts.
    Tween free = tweens.Value(0.0f, 1.0f, 1.0f, [](float) {});
    Step();
    EXPECT_EQ(tweens.ShownCount(), 3);
    panel->SetActive(false);
    Step();
    EXPECT_EQ(tweens.ShownCount(), 1) << "only the tween bound to no node";
    free.Pause();
    EXPECT_EQ(tweens.ShownCount(), 0);
    EXPECT_EQ(tweens.ActiveCount(), 3);
    // Half a second of a 1.5 s loop follows, too short for the back and forth motion to return to
    // this value and hide the change.
    const float before = icon->Transform().LocalScale().x;
    Step(30);
    EXPECT_NE(icon->Transform().LocalScale().x, before) << "a hidden node's tween still runs";
    panel->SetActive(true);
    // The free tween is still paused, so only the icon's two come back.
    EXPECT_EQ(tweens.ShownCount(), 2);
}

TEST_F(TweenNodeTest, RemovedComponentIsNoLongerTouched) {
    auto* image = panel->AddComponent<Image>();
    Tween fade = NodeTweens::Fade(tweens, *image, 0.0f, 1.0f);
    Step(2);
    // Only the component goes and the panel stays, so the tween has to follow the image's life and
    // not just the node's.
    image->Destroy();
    Step(2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(NodeTweens::Kill(tweens, *panel), 0);
}

TEST_F(TweenNodeTest, KillByNode) {
    bool completed = false;
    NodeTweens::Scale(tweens, *panel, 2.0f, 1.0f).OnComplete([&] { completed = true; });
    NodeTweens::MoveAnchored(tweens, *panel, Vec2(5, 5), 1.0f);
    // Passing true finishes the tweens before removing them: the scale jumps to its target and its
    // completion callback runs. The result is the number of tweens killed.
    EXPECT_EQ(NodeTweens::Kill(tweens, *panel, true), 2);
    EXPECT_TRUE(completed);
    EXPECT_EQ(panel->Transform().LocalScale(), Vec2(2, 2));
}

}  // namespace
}  // namespace engine
