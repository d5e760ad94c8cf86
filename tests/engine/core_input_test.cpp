// Raycast order, pointer event sequences, touches and the desktop pinch.

#include <gtest/gtest.h>

#include "core_support.h"
#include "engine/CanvasGroup.h"
#include "engine/Input.h"
#include "engine/UIInput.h"

namespace {

using coretest::ColorQuad;
using coretest::EventLog;
using engine::Node;
using engine::TouchPhase;
using engine::UIInput;
using engine::Vec2;

// A component whose node clips its children to its rectangle.
class Clip : public engine::Component {
public:
    // The raycast test puts this on a 100 x 100 viewport, so a wider child can be hit only where
    // the viewport shows it.
    bool ClipsChildren() const override { return true; }
};

class CoreInput : public coretest::AppFixture {
protected:
    // Searches the whole tree from the scene root, in canvas units, and gives null when no target
    // lies under the point.
    Node* HitAt(Vec2 canvasPoint) { return UIInput::Raycast(app->Root(), canvasPoint).node; }
    // The canvas point at the centre of the root canvas, plus an offset.
    Vec2 At(Vec2 offset) { return Vec2{540, 960} + offset; }
    // One list serves all handlers of a test, so the order of events across different nodes can be
    // compared as well.
    std::vector<std::string> log;
};

TEST_F(CoreInput, LaterSiblingsAndHigherCanvasesAreOnTop) {
    Node* back = AddBox(canvasNode, "back", {0, 0}, {400, 400});
    Node* front = AddBox(canvasNode, "front", {0, 0}, {200, 200});
    EXPECT_EQ(HitAt(At({0, 0})), front);
    // The boxes reach 200 and 100 units from the centre. An offset of 150 is therefore outside
    // front but inside back, and 300 misses both; the bare canvas node is no target.
    EXPECT_EQ(HitAt(At({150, 0})), back);
    EXPECT_EQ(HitAt(At({300, 0})), nullptr);

    // A nested canvas with a higher sorting order wins over later siblings of the base
    // layer, however early it comes in the tree.
    Node* popup = canvasNode->CreateChild("popup");
    popup->SetAsFirstSibling();
    auto* popupCanvas = popup->AddComponent<engine::Canvas>();
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingOrder(5);
    Node* popupBox = AddBox(popup, "popupBox", {0, 0}, {100, 100});
    EXPECT_EQ(HitAt(At({0, 0})), popupBox);
    popupCanvas->SetSortingOrder(-1);
    EXPECT_EQ(HitAt(At({0, 0})), front) << "a lower order draws below the base layer";
    popupCanvas->SetOverrideSorting(false);
    EXPECT_EQ(HitAt(At({0, 0})), front) << "without override it draws in tree order";

    std::vector<UIInput::Hit> all;
    UIInput::RaycastAll(app->Root(), At({0, 0}), all);
    // All three boxes cover the centre. The list runs from top to bottom, and popup is the first
    // sibling, so without override its box comes last.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].node, front);
    EXPECT_EQ(all[2].node, popupBox);
}

TEST_F(CoreInput, InactiveNonTargetsBlockedAndClippedNodesAreSkipped) {
    // The nodes added after this one lie above it and would win the raycast, but each is ruled out
    // for a different reason. A hit on back therefore checks all four reasons at once.
    Node* back = AddBox(canvasNode, "back", {0, 0}, {400, 400});
    Node* inactive = AddBox(canvasNode, "inactive", {0, 0}, {100, 100});
    inactive->SetActive(false);
    Node* decoration = AddBox(canvasNode, "decoration", {0, 0}, {100, 100});
    decoration->GetComponent<ColorQuad>()->raycastTarget = false;
    Node* passThrough = AddBox(canvasNode, "passThrough", {0, 0}, {100, 100});
    passThrough->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    Node* disabled = AddBox(canvasNode, "disabled", {0, 0}, {100, 100});
    disabled->GetComponent<ColorQuad>()->SetEnabled(false);
    EXPECT_EQ(HitAt(At({0, 0})), back);

    // A clipping parent hides the part of a child outside it from pointers too.
    Node* viewport = canvasNode->CreateChild("viewport");
    viewport->Transform().SetSizeDelta({100, 100});
    viewport->AddComponent<Clip>();
    Node* content = AddBox(viewport, "content", {0, 0}, {300, 50});
    // The content reaches 150 units to each side but its viewport only 50. At x 40 both contain
    // the point; at x 120 the content does, yet the clip cuts it off and the hit falls through to
    // back.
    EXPECT_EQ(HitAt(At({40, 0})), content);
    EXPECT_EQ(HitAt(At({120, 0})), back);

    // A group that does not block lets through, but a child group may block again.
    auto* group = passThrough->GetComponent<engine::CanvasGroup>();
    Node* blockingChild = AddBox(passThrough, "blockingChild", {0, 40}, {20, 20});
    auto* childGroup = blockingChild->AddComponent<engine::CanvasGroup>();
    // Ignoring the parent groups leaves just this group's own setting to decide, and that blocks
    // unless told otherwise.
    childGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitAt(At({0, 40})), blockingChild);
    // The child box spans x -10 to 10, so x 30 misses it and meets only the parent, which still
    // lets pointers through.
    EXPECT_EQ(HitAt(At({30, 40})), back);
    group->SetBlocksRaycasts(true);
    // At y 30 the point is above the content, which ends at 25, and x 30 is beside the blocking
    // child, so the parent itself is the topmost target once its group blocks again.
    EXPECT_EQ(HitAt(At({30, 30})), passThrough) << "the part of the content outside the clip";
}

TEST_F(CoreInput, TapClicksAndBubblesToTheNearestHandler) {
    Node* button = AddBox(canvasNode, "button", {0, 0}, {300, 120});
    button->AddComponent<EventLog>(log, "button");
    Node* label = AddBox(button, "label", {0, 0}, {200, 60});  // a raycast target, no handler
    (void)label;
    // The point is inside the label, so the raycast finds the label and the events climb to the
    // button, the nearest ancestor with handlers.
    app->Tap(At({10, 5}));
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up", "button:click1"}));

    log.clear();
    app->Tap(At({10, 5}));
    EXPECT_EQ(log.back(), "button:click2") << "a quick second tap is a double click";
    // The click count depends on the time between taps. A second of frames ends the series, so the
    // next tap counts from 1 again.
    app->StepSeconds(1.0f);
    log.clear();
    app->Tap(At({10, 5}));
    EXPECT_EQ(log.back(), "button:click1");
}

TEST_F(CoreInput, ReleasingElsewhereDoesNotClick) {
    Node* button = AddBox(canvasNode, "button", {0, 0}, {300, 120});
    button->AddComponent<EventLog>(log, "button");
    auto& input = app->Input();
    input.InjectPointerDown(0, app->CanvasToScreen(At({0, 0})));
    app->Step();
    // The button ends 60 units above its centre, so a release at 400 is well outside. The pressed
    // node still hears the up, but a click needs the release to be over it too.
    input.InjectPointerUp(0, app->CanvasToScreen(At({0, 400})));
    app->Step();
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up"}));
}

TEST_F(CoreInput, DragPastTheThresholdEndsTheClickAndGoesToTheDragHandler) {
    // A list that drags, holding a cell that clicks (like a scroll view of buttons).
    class Dragger : public engine::Component,
                    public engine::BeginDragHandler,
                    public engine::DragHandler,
                    public engine::EndDragHandler {
    public:
        explicit Dragger(std::vector<std::string>& l) : log(l) {}
        void OnBeginDrag(engine::PointerEventData&) override { log.push_back("list:begindrag"); }
        // This reads the last log entry, so the log must not be empty; OnBeginDrag has always
        // added a line by then.
        void OnDrag(engine::PointerEventData& e) override {
            // Consecutive drags make one line: their number depends on the steps.
            if (log.back() != "list:drag") log.push_back("list:drag");
            // Summing the deltas makes the total independent of how many steps the drag is split
            // into.
            travelled += e.delta.y;
        }
        void OnEndDrag(engine::PointerEventData&) override { log.push_back("list:enddrag"); }
        std::vector<std::string>& log;
        float travelled = 0;
    };
    Node* list = AddBox(canvasNode, "list", {0, 0}, {800, 800});
    auto* dragger = list->AddComponent<Dragger>(log);
    // The cell lies inside the list and above it, so the press lands on the cell while the drag
    // has to be taken up by its parent.
    Node* cell = AddBox(list, "cell", {0, 0}, {400, 100});
    cell->AddComponent<EventLog>(log, "cell");

    // A wobble under the threshold still clicks the cell.
    app->Drag(At({0, 0}), At({0, 8}), 2);
    // 8 canvas units are just 4 pixels at this window's scale of 0.5, so no drag begins and the
    // click survives.
    EXPECT_EQ(log, (std::vector<std::string>{"cell:down", "cell:up", "cell:click1"}));
    log.clear();

    app->Drag(At({0, 0}), At({0, 200}), 5);
    // The cell gets its up as soon as the list takes over, before the first drag event. That
    // closes the press, and no click follows at the release.
    EXPECT_EQ(log, (std::vector<std::string>{"cell:down", "list:begindrag", "cell:up", "list:drag",
                                             "list:enddrag"}));
    // Screen pixels: 200 canvas units are 100 pixels on a 540 x 960 window.
    EXPECT_NEAR(dragger->travelled, 100, 0.01f);
}

TEST_F(CoreInput, NonInteractableGroupSwallowsEvents) {
    Node* behind = AddBox(canvasNode, "behind", {0, 0}, {600, 600});
    behind->AddComponent<EventLog>(log, "behind");
    Node* dialog = AddBox(canvasNode, "dialog", {0, 0}, {300, 300});
    dialog->AddComponent<EventLog>(log, "dialog");
    auto* group = dialog->AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    // The group is not interactable but still blocks, so the tap stops at the dialog: neither the
    // dialog nor the box behind it hears anything.
    app->Tap(At({0, 0}));
    EXPECT_TRUE(log.empty());
    group->SetInteractable(true);
    app->Tap(At({0, 0}));
    // Only the last entry matters, since down and up come before it. The count is 1, so the
    // swallowed tap did not become the first half of a double click.
    EXPECT_EQ(log.back(), "dialog:click1");
}

TEST_F(CoreInput, HandlerDestroyingItsNodeMidEventIsSafe) {
    Node* button = AddBox(canvasNode, "button", {0, 0}, {300, 120});
    class SelfDestruct : public engine::Component,
                         public engine::PointerDownHandler,
                         public engine::PointerClickHandler {
    public:
        // Destroy only marks the node, so the running handler still has a live object. The later
        // click must find its target gone.
        void OnPointerDown(engine::PointerEventData&) override { GetNode().Destroy(); }
        void OnPointerClick(engine::PointerEventData&) override {
            ADD_FAILURE() << "destroyed node clicked";
        }
    };
    button->AddComponent<SelfDestruct>();
    app->Tap(At({0, 0}));
    // The tap steps the app itself, so the frame end that removes the node has already passed
    // here.
    EXPECT_EQ(canvasNode->ChildCount(), 0u);
}

TEST_F(CoreInput, TouchPhasesAndMultiTouchSwitch) {
    auto& input = app->Input();
    input.InjectPointerDown(0, {100, 100});
    input.InjectPointerDown(1, {200, 100});
    app->Step();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // GetTouch takes a position in the list, not a finger id; here the two happen to agree.
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);

    input.InjectPointerMove(1, {230, 90});
    app->Step();
    // Phases are worked out per finger and frame: the finger without a move event is stationary,
    // while the other reports its change since the last frame, (230 - 200, 90 - 100) = (30, -10).
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(1).deltaPosition, Vec2(30, -10));

    input.InjectPointerUp(0, {100, 100});
    input.InjectPointerUp(1, {230, 90});
    app->Step();
    // An ended touch stays in the list for one frame so that it can be noticed, and drops out at
    // the next step.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    app->Step();
    EXPECT_EQ(input.TouchCount(), 0);

    // With multi-touch off a second finger is ignored for as long as it is down.
    input.SetMultiTouchEnabled(false);
    input.InjectPointerDown(0, {100, 100});
    input.InjectPointerDown(1, {200, 100});
    app->Step();
    EXPECT_EQ(input.TouchCount(), 1);
    input.InjectPointerUp(0, {100, 100});
    // The first frame shows finger 0 as ended and the second removes it. Finger 1 is still held
    // down all this time.
    app->StepFrames(2);
    EXPECT_EQ(input.TouchCount(), 0) << "the ignored finger does not take over";
}

TEST_F(CoreInput, DownAndUpInOneFrameStillShowTheTouchForAFrame) {
    auto& input = app->Input();
    // Both events are queued before a single step. The end is held back to the next frame, so code
    // that polls once per frame sees Began and then Ended. Finger 3 is found at index 0.
    input.InjectPointerDown(3, {10, 10});
    input.InjectPointerUp(3, {10, 10});
    app->Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    app->Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(CoreInput, WheelAwayFromScrollersIsATwoFingerPinch) {
    auto& input = app->Input();
    // This is the middle of the 540 x 960 window, where no node handles scrolling.
    input.InjectWheel({270, 480}, 2);
    app->Step();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetTouch(0).synthetic);
    const float startDistance =
        Vec2::Distance(input.GetTouch(0).position, input.GetTouch(1).position);
    // Centred on the cursor.
    EXPECT_EQ((input.GetTouch(0).position + input.GetTouch(1).position) / 2, Vec2(270, 480));

    // No new wheel event is injected: one event plays out over several frames, and the fingers
    // start to spread in the second.
    app->Step();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_GT(Vec2::Distance(input.GetTouch(0).position, input.GetTouch(1).position), startDistance)
        << "wheel away from the user spreads the fingers (zoom in)";

    app->StepSeconds(0.5f);
    EXPECT_EQ(input.TouchCount(), 0) << "the pinch ends once the wheel rests";

    input.SetMultiTouchEnabled(false);
    input.InjectWheel({270, 480}, 1);
    app->StepFrames(2);
    EXPECT_EQ(input.TouchCount(), 0) << "no pinch while multi-touch is off";
}

TEST_F(CoreInput, WheelOverAScrollerScrollsInsteadOfPinching) {
    Node* list = AddBox(canvasNode, "list", {0, 0}, {600, 600});
    class Scroller : public engine::Component, public engine::ScrollHandler {
    public:
        // Adding up instead of overwriting would show an event that was delivered twice, as -6
        // instead of -3.
        void OnScroll(engine::PointerEventData& e) override { total += e.scrollDelta.y; }
        float total = 0;
    };
    auto* scroller = list->AddComponent<Scroller>();
    auto& input = app->Input();
    input.InjectWheel(app->CanvasToScreen(At({0, 0})), -3);
    // The second frame leaves room for a wrongly started pinch to show up in the touch count.
    app->StepFrames(2);
    EXPECT_FLOAT_EQ(scroller->total, -3);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(CoreInput, CtrlDragIsAPinchAroundThePressPoint) {
    auto& input = app->Input();
    // The key has to go down before the press, because it decides that the press starts a pinch
    // and not a single touch.
    input.InjectKey(engine::Key::LeftControl, true);
    input.InjectPointerDown(0, {200, 400});
    app->Step();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    const float d0 = Vec2::Distance(input.GetTouch(0).position, input.GetTouch(1).position);
    input.InjectPointerMove(0, {250, 400});
    app->Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The pointer moves 50 pixels but the distance grows by 100, as if the second finger mirrored
    // the first across the press point.
    EXPECT_NEAR(Vec2::Distance(input.GetTouch(0).position, input.GetTouch(1).position), d0 + 100,
                0.01f);
    input.InjectPointerUp(0, {250, 400});
    app->Step();
    // The synthetic touches end like real ones: one frame as Ended, then gone.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    app->Step();
    EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
