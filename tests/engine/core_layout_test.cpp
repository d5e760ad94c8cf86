// Rectangle layout, canvas scaling and screen <-> UI conversion.

#include <gtest/gtest.h>

#include "core_support.h"
#include "engine/CanvasScaler.h"
#include "engine/RectTransform.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

// Wide enough for the expected values that are rounded to two decimals, such as 3413.33 for
// 3413.333.
constexpr float kEps = 0.01f;

// Failures are reported at the lines in here, so the label is what tells which case or step went
// wrong.
void ExpectVec(Vec2 actual, Vec2 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

// Takes the lower-left corner and the size apart, so a failure shows whether the place or the
// extent is off.
void ExpectRect(const Rect& a, const Rect& e, const char* what = "") {
    EXPECT_NEAR(a.x, e.x, kEps) << what;
    EXPECT_NEAR(a.y, e.y, kEps) << what;
    EXPECT_NEAR(a.w, e.w, kEps) << what;
    EXPECT_NEAR(a.h, e.h, kEps) << what;
}

// A parent of 1000 x 600 whose lower-left corner sits at world (100, 200).
struct ParentTree {
    Node root{"root"};
    Node* parent;
    ParentTree() {
        // A root of no size at the origin adds nothing of its own, so the parent's anchored
        // position is also the world position of its corner.
        root.Transform().SetAnchors({0, 0}, {0, 0});
        root.Transform().SetPivot({0, 0});
        root.Transform().SetSizeDelta({0, 0});
        parent = root.CreateChild("parent");
        // With both anchors on one point the size delta is the full size. The parent therefore
        // covers x 100 to 1100 and y 200 to 800, with its centre at (600, 500), which the expected
        // values below build on.
        parent->Transform().SetAnchors({0, 0}, {0, 0});
        parent->Transform().SetPivot({0, 0});
        parent->Transform().SetAnchoredPosition({100, 200});
        parent->Transform().SetSizeDelta({1000, 600});
    }
};

// One child of the parent above. Anchors are fractions of the parent's rectangle and the pivot is
// a fraction of the child's own; position and size delta are in units, the rotation in degrees.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    float rotation;
    Rect expectedWorld;  // axis-aligned world bounds
};

TEST(CoreLayout, AnchorsPivotStretchScaleRotation) {
    // The expected values follow from the parent's rectangle. Stretched by 20 inset: 1000 - 40 =
    // 960 wide, half the loss on each side, so x is 120. Top-left: the corner (100, 800) moved by
    // (10, -10) is (110, 790), and 50 down gives y 740. Corner pivot: the box grows from (600,
    // 500) to 200 * 2 by 100 * 3. Rotated: the sides swap around the centre, so the bounds start
    // at (550, 400).
    const LayoutCase cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {1, 1},
         0,
         {500, 450, 200, 100}},
        {"offset from centre",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {50, -20},
         {200, 100},
         {1, 1},
         0,
         {550, 430, 200, 100}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -10},
         {100, 50},
         {1, 1},
         0,
         {110, 740, 100, 50}},
        {"full stretch",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {1, 1},
         0,
         {100, 200, 1000, 600}},
        {"stretch with 20 inset",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-40, -40},
         {1, 1},
         0,
         {120, 220, 960, 560}},
        {"horizontal stretch, bottom",
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 30},
         {0, 80},
         {1, 1},
         0,
         {100, 230, 1000, 80}},
        {"scaled about the pivot",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {2, 2},
         0,
         {400, 400, 400, 200}},
        {"scaled about a corner pivot",
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {200, 100},
         {2, 3},
         0,
         {600, 500, 400, 300}},
        {"rotated 90 degrees",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {1, 1},
         90,
         {550, 400, 100, 200}},
    };
    for (const LayoutCase& c : cases) {
        // A fresh tree for each case keeps one case's settings from reaching the next.
        ParentTree tree;
        Node* n = tree.parent->CreateChild("child");
        RectTransform& t = n->Transform();
        t.SetAnchors(c.anchorMin, c.anchorMax);
        t.SetPivot(c.pivot);
        t.SetAnchoredPosition(c.anchoredPosition);
        t.SetSizeDelta(c.sizeDelta);
        t.SetLocalScale(c.scale);
        t.SetLocalRotation(c.rotation);
        ExpectRect(t.WorldRect(), c.expectedWorld, c.name);
        // The own-space rectangle ignores scale and rotation and has the pivot at the origin.
        const Rect own = t.GetRect();
        // A centred pivot on a width of 200 gives x -100, and a pivot of 0 gives x 0, whatever the
        // scale.
        EXPECT_NEAR(own.x, -c.pivot.x * own.w, kEps) << c.name;
        EXPECT_NEAR(own.y, -c.pivot.y * own.h, kEps) << c.name;
    }
}

TEST(CoreLayout, CornersRunFromLowerLeftClockwise) {
    ParentTree tree;
    Node* n = tree.parent->CreateChild("child");
    // Only the size is set, so this also relies on the defaults: anchors and pivot in the middle
    // place the box around (600, 500).
    n->Transform().SetSizeDelta({200, 100});
    // The order is lower left, upper left, upper right, lower right. Code that indexes the corners
    // depends on it.
    const auto c = n->Transform().GetWorldCorners();
    ExpectVec(c[0], {500, 450});
    ExpectVec(c[1], {500, 550});
    ExpectVec(c[2], {700, 550});
    ExpectVec(c[3], {700, 450});
}

TEST(CoreLayout, EdgeHelpersAndOffsets) {
    ParentTree tree;
    Node* n = tree.parent->CreateChild("child");
    RectTransform& t = n->Transform();
    // Each call settles one axis. The top edge is at 800, so an inset of 10 and a height of 50
    // give y 740 to 790; the left edge at 100 plus 20 gives x 120.
    t.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
    t.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 300);
    ExpectRect(t.WorldRect(), {120, 740, 300, 50}, "inset from top-left");

    // Stretching first ties the offsets to the parent's corners: (100 + 10, 200 + 20) is the lower
    // left and (1100 - 30, 800 - 40) the upper right, which leaves 960 x 540.
    t.Stretch();
    t.SetOffsetMin({10, 20});
    t.SetOffsetMax({-30, -40});
    ExpectRect(t.WorldRect(), {110, 220, 960, 540}, "offsets of a stretched node");

    // Only the named axis changes, so the height of 540 from the offsets has to survive.
    t.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400);
    EXPECT_NEAR(t.GetRect().w, 400, kEps);
    EXPECT_NEAR(t.GetRect().h, 540, kEps);
}

TEST(CoreLayout, ParentChangesReachChildrenAndSetParentCanKeepTheWorldPlace) {
    ParentTree tree;
    Node* child = tree.parent->CreateChild("child");
    child->Transform().SetSizeDelta({100, 100});
    // Position is the pivot's place in the world, here the parent's centre. Reading it before each
    // change also makes sure that a value already computed is refreshed afterwards.
    ExpectVec(child->Transform().Position(), {600, 500});
    tree.parent->Transform().SetAnchoredPosition({0, 0});
    ExpectVec(child->Transform().Position(), {500, 300}, "moved with the parent");
    tree.parent->Transform().SetSizeDelta({500, 300});
    ExpectVec(child->Transform().Position(), {250, 150}, "centre of the resized parent");

    // This parent is moved, scaled and turned, so keeping the world place means rewriting every
    // local field: the child needs a local scale of 0.5 and a rotation of -30 to cancel it.
    Node* other = tree.root.CreateChild("other");
    other->Transform().SetAnchors({0, 0}, {0, 0});
    other->Transform().SetAnchoredPosition({800, 800});
    other->Transform().SetLocalScale(2.0f);
    other->Transform().SetLocalRotation(30);
    ASSERT_TRUE(child->SetParent(other, true));
    ExpectVec(child->Transform().Position(), {250, 150}, "world position kept");
    ExpectVec(child->Transform().LossyScale(), {1, 1}, "world scale kept");
    EXPECT_NEAR(child->Transform().WorldRotation(), 0, 0.01f);

    // Without keeping the world place the node keeps its local fields instead.
    const Vec2 anchored = child->Transform().AnchoredPosition();
    // The same anchored position now counts from another parent, so the node's world place changes
    // with this move.
    ASSERT_TRUE(child->SetParent(tree.parent, false));
    EXPECT_EQ(child->Parent(), tree.parent);
    ExpectVec(child->Transform().AnchoredPosition(), anchored);
}

TEST(CoreLayout, UnchangedLayoutCostsNothing) {
    ParentTree tree;
    std::vector<Node*> leaves;
    for (int i = 0; i < 50; ++i) leaves.push_back(tree.parent->CreateChild("leaf"));
    // The first read computes every leaf and the parent, so the count below starts from a clean
    // tree.
    for (Node* n : leaves) (void)n->Transform().WorldMatrix();
    // The counter is shared by all nodes and keeps growing, so only differences from this value
    // mean anything.
    const auto before = RectTransform::RecomputeCount();
    for (Node* n : leaves) (void)n->Transform().WorldRect();
    EXPECT_EQ(RectTransform::RecomputeCount(), before) << "clean nodes are not recomputed";

    leaves[3]->Transform().SetAnchoredPosition({5, 5});
    for (Node* n : leaves) (void)n->Transform().WorldRect();
    EXPECT_EQ(RectTransform::RecomputeCount(), before + 1) << "only the moved leaf";

    // A change to the parent outdates its 50 leaves too: 1 + 50 = 51 recomputations, each node
    // once, on top of the single one from before.
    tree.parent->Transform().SetLocalScale(1.5f);
    for (Node* n : leaves) (void)n->Transform().WorldRect();
    EXPECT_EQ(RectTransform::RecomputeCount(), before + 1 + 51) << "the parent and its leaves";
}

// The window size and the viewport are in screen pixels, the canvas size in canvas units.
struct ScaleCase {
    int w, h;
    float scale;
    Vec2 canvas;
    Rect viewport;
};

TEST(CoreLayout, DesignCanvasFitsEveryWindow) {
    // In each row the scale is the smaller of viewport width / 1080 and viewport height / 1920,
    // and the canvas is the viewport divided by it. For 1536 x 2048 that is 2048 / 1920 = 1.0667
    // and a width of 1440. When the window is too wide or tall, the viewport shrinks first: 900 *
    // 32 / 9 = 3200, and the remaining 800 pixels make two bars of 400.
    const ScaleCase cases[] = {
        {540, 960, 0.5f, {1080, 1920}, {0, 0, 540, 960}},          // the default window
        {1080, 1920, 1.0f, {1080, 1920}, {0, 0, 1080, 1920}},      // a full-HD phone
        {1080, 2400, 1.0f, {1080, 2400}, {0, 0, 1080, 2400}},      // a tall phone: taller canvas
        {1536, 2048, 1.0667f, {1440, 1920}, {0, 0, 1536, 2048}},   // a 3:4 tablet: wider canvas
        {1920, 1080, 0.5625f, {3413.33f, 1920}, {0, 0, 1920, 1080}},  // landscape: design height
        {1000, 900, 0.46875f, {2133.33f, 1920}, {0, 0, 1000, 900}},     // barely landscape
        {4000, 900, 0.46875f, {6826.67f, 1920}, {400, 0, 3200, 900}},   // wider than 32:9: bars
        {900, 1000, 0.5208f, {1440, 1920}, {75, 0, 750, 1000}},        // near-square portrait
        {400, 1200, 0.37037f, {1080, 2520}, {0, 133.33f, 400, 933.33f}},  // taller than 9:21
    };
    for (const ScaleCase& c : cases) {
        engine::CanvasScaler s;
        s.SetScreenSize(c.w, c.h);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        // The table rounds some scales to four decimals, such as 0.5208.
        EXPECT_NEAR(s.Scale(), c.scale, 0.001f) << what;
        ExpectVec(s.CanvasSize(), c.canvas, what.c_str());
        ExpectRect(s.Viewport(), c.viewport, what.c_str());
        // The round trip screen -> canvas -> screen is exact, and the canvas corners are the
        // viewport's corners.
        ExpectVec(s.CanvasToScreen(s.ScreenToCanvas({123, 456})), {123, 456}, what.c_str());
        // With bars the canvas origin is not the screen origin: at 4000 x 900 it lands on (400,
        // 0).
        ExpectVec(s.CanvasToScreen({0, 0}), s.Viewport().Min(), what.c_str());
        ExpectVec(s.CanvasToScreen(s.CanvasSize()), s.Viewport().Max(), what.c_str());
    }
}

class CoreLayoutApp : public coretest::AppFixture {};

TEST_F(CoreLayoutApp, RootCanvasCoversTheViewAndScreenPointsMapIntoRectangles) {
    // The fixture's window is 540 x 960, so at scale 0.5 the canvas has exactly the design size.
    ExpectRect(canvasNode->Transform().WorldRect(), {0, 0, 1080, 1920}, "root canvas");
    Node* box = AddBox(canvasNode, "box", {100, -200}, {300, 200});
    box->Transform().SetLocalRotation(90);

    // Screen pixels are y up: the box centre (640, 760) in canvas units is (320, 380) px.
    Vec2 local;
    ASSERT_TRUE(box->Transform().ScreenPointToLocalPointInRectangle({320, 380}, local));
    ExpectVec(local, {0, 0}, "centre");
    // 25 pixels are 50 canvas units at scale 0.5.
    ASSERT_TRUE(box->Transform().ScreenPointToLocalPointInRectangle({320, 380 + 25}, local));
    ExpectVec(local, {50, 0}, "rotated: screen up is local +x");
    // Turned by 90 degrees the box is 200 units wide on screen, 50 pixels to each side of its
    // centre. Unrotated it would reach 75, and the point at 60 would count as inside.
    EXPECT_TRUE(box->Transform().RectangleContainsScreenPoint({320 + 40, 380}));
    EXPECT_FALSE(box->Transform().RectangleContainsScreenPoint({320 + 60, 380}));

    // A wide window: the canvas keeps its design height and the conversion follows.
    app->SetWindowSize(1920, 1080);
    ExpectRect(canvasNode->Transform().WorldRect(), {0, 0, 3413.33f, 1920}, "wider canvas");
    // The box is anchored to the middle of the canvas and moved when that grew, so its screen
    // point has to be worked out again.
    const Vec2 centreScreen = app->CanvasToScreen(box->Transform().Position());
    ASSERT_TRUE(box->Transform().ScreenPointToLocalPointInRectangle(centreScreen, local));
    ExpectVec(local, {0, 0}, "centre after resize");
}

TEST_F(CoreLayoutApp, NestedRootCanvasIgnoresPlainParents) {
    // "Builtin/UI/Canvas": plain nodes above a root canvas do not shrink it.
    Node* ui = app->Root().CreateChild("Builtin")->CreateChild("UI");
    // Far smaller than the canvas, so a size taken from this node would show at once.
    ui->Transform().SetSizeDelta({10, 10});
    Node* inner = ui->CreateChild("Canvas");
    inner->AddComponent<engine::Canvas>();
    ExpectRect(inner->Transform().WorldRect(), {0, 0, 1080, 1920});
    // Paths start below the scene root, whose own name is not part of them.
    EXPECT_EQ(app->Find("Builtin/UI/Canvas"), inner);
}

}  // namespace
