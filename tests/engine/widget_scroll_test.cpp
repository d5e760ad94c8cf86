// A scroll view on the virtual clock: a flick coasts and stops, an edge pulled past gives
// way and springs back, the wheel steps and stops at the edges, the normalised position
// maps onto the content.

#include "widget_fixture.h"

#include <cmath>

#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/ScrollRect.h"
#include "engine/UIInput.h"

namespace {

using engine::ScrollRect;
using engine::Vec2;

class WidgetScroll : public widget_test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // A 400 x 400 viewport at the canvas centre with 2000 units of content.
        view = Place("View", {540, 960}, {400, 400});
        content = view->CreateChild("Content");
        auto& rt = content->Transform();
        rt.SetAnchors({0, 1}, {1, 1});
        rt.SetPivot({0.5f, 1});
        rt.SetSizeDelta({0, 2000});
        rt.SetAnchoredPosition({0, 0});
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(content->Ref());
        scroll->onValueChanged.Add([this](Vec2 v) { changes.push_back(v); });
        app->Step();
    }

    float ContentY() const { return content->Transform().AnchoredPosition().y; }

    engine::Node* view = nullptr;
    engine::Node* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vec2> changes;
};

TEST_F(WidgetScroll, FlickCoastsThenStops) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-5);  // at the top
    app->Drag({540, 900}, {540, 1150}, 6);
    app->StepFrames(2);
    const float released = ContentY();
    EXPECT_GT(released, 200.0f);
    EXPECT_GT(scroll->Velocity().y, 100.0f);

    app->StepSeconds(0.5f);
    const float coasted = ContentY();
    EXPECT_GT(coasted, released + 20.0f);  // inertia carried it on
    app->StepSeconds(4.0f);
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    const float rest = ContentY();
    app->StepSeconds(0.5f);
    EXPECT_EQ(ContentY(), rest);
    EXPECT_LE(rest, 1600.0f);
    EXPECT_FALSE(changes.empty());
    EXPECT_LT(changes.back().y, 1.0f);
}

TEST_F(WidgetScroll, EdgeGivesWayWhileDraggedAndSpringsBack) {
    engine::Input& input = app->Input();
    input.InjectPointerDown(0, app->CanvasToScreen({540, 1000}));
    app->Step();
    for (int i = 1; i <= 10; ++i) {
        input.InjectPointerMove(0, app->CanvasToScreen({540, 1000.0f - 30.0f * i}));
        app->Step();
    }
    // Pulled 300 units down past the top edge; the rubber band shows less.
    const float pulled = ContentY();
    EXPECT_LT(pulled, -10.0f);
    EXPECT_GT(pulled, -300.0f + 30.0f);  // one drag threshold of slack

    input.InjectPointerUp(0, app->CanvasToScreen({540, 700}));
    app->StepSeconds(1.0f);
    EXPECT_NEAR(ContentY(), 0.0f, 0.5f);
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
}

TEST_F(WidgetScroll, ClampedStopsAtTheEdge) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    app->Drag({540, 1000}, {540, 700}, 6);
    app->StepSeconds(1.0f);
    EXPECT_NEAR(ContentY(), 0.0f, 1e-3);
}

TEST_F(WidgetScroll, WheelAndNormalisedPosition) {
    engine::Input& input = app->Input();
    input.InjectWheel(app->CanvasToScreen({540, 960}), -2.0f);  // towards the user: down
    app->StepFrames(2);
    EXPECT_NEAR(ContentY(), 120.0f, 1e-3);
    input.InjectWheel(app->CanvasToScreen({540, 960}), 10.0f);  // far up: stops at the top
    app->StepFrames(2);
    EXPECT_NEAR(ContentY(), 0.0f, 1e-3);

    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentY(), 1600.0f, 1e-3);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(ContentY(), 1200.0f, 1e-3);
    EXPECT_NEAR(changes.back().y, 0.25f, 1e-5);
    EXPECT_EQ(scroll->ContentSize(), Vec2(400, 2000));

    // Out-of-range and undefined positions (an empty list's 0 / 0) keep the content sane.
    scroll->SetVerticalNormalizedPosition(-3.0f);
    EXPECT_NEAR(ContentY(), 1600.0f, 1e-3);
    scroll->SetVerticalNormalizedPosition(std::nanf(""));
    EXPECT_NEAR(ContentY(), 1600.0f, 1e-3);
    content->Transform().SetSizeDelta({0, 100});  // shorter than the view
    scroll->SetVerticalNormalizedPosition(0.0f);
    app->StepSeconds(1.0f);
    EXPECT_NEAR(ContentY(), 0.0f, 0.5f);  // it rests at the top
}

TEST_F(WidgetScroll, DragOnARowButtonScrollsWithoutClicking) {
    engine::Node* row = Place("Row", {200, -100}, {400, 100}, content);
    row->Transform().SetAnchors({0, 1}, {0, 1});
    int clicks = 0;
    row->AddComponent<engine::Button>()->onClick.Add([&clicks] { ++clicks; });
    app->Step();
    const Vec2 at = row->Transform().Position();

    app->Drag(at, at + Vec2{0, 200}, 8);
    app->StepFrames(3);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(ContentY(), 100.0f);  // the drag went to the list behind the button

    // Back at the top, a tap on the row is a click.
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(1.0f);
    app->Step();
    app->Tap(row->Transform().Position());
    app->StepFrames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetScroll, ViewportClipsHitsOutsideIt) {
    // A child of the content far below the viewport must not take taps there.
    engine::Node* row = Place("Row", {200, -1500}, {400, 100}, content);
    row->Transform().SetAnchors({0, 1}, {0, 1});
    auto hit = engine::UIInput::Raycast(app->Root(), row->Transform().Position());
    EXPECT_NE(hit.node, row);
}

}  // namespace
