// Orientation layout from template rectangles in both orientations and for both hands,
// and the resolution chosen from the device's memory and screen.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/TemplateLoader.h"
#include "game/ui/DynamicSetResolution.h"
#include "game/ui/GameComponents.h"
#include "game/ui/UIOrientation.h"

namespace game {
namespace {

using engine::Vec2;

// Tests two components that adapt the game to its screen. The JSON screen holds content nodes next
// to PORTRAIT and LANDSCAPE branches whose nodes repeat the content's names, so a path such as
// Panel/Title leads to both a node and its template. The fixture builds that tree in a headless
// app, lets UIOrientation lay it out, and compares content with template after orientation calls,
// hand calls or a window resize. The resolution tests replace the memory, screen and
// set-resolution functions of DynamicSetResolution with lambdas and record what it asks for.
constexpr const char* kScreen = R"({
  "format": "pictavo-template", "version": 1,
  "root": { "name": "Screen", "rect": { "anchor": "stretch" },
    "components": [ { "type": "UIOrientation" } ],
    "children": [
      { "name": "Panel", "rect": { "size": [400, 300] },
        "children": [ { "name": "Title", "rect": { "size": [100, 50] } } ] },
      { "name": "Button", "rect": { "pos": [0, -500], "size": [100, 100] } },
      { "name": "PORTRAIT", "rect": { "anchor": "stretch" }, "children": [
        { "name": "Panel", "rect": { "pos": [100, 200], "size": [500, 400], "rotation": 10 },
          "children": [ { "name": "Title", "rect": { "pos": [50, 100], "size": [200, 60], "scale": 1.5 } },
                        { "name": "Title", "rect": { "pos": [-300, 0] } } ] },
        { "name": "Ghost", "rect": { "pos": [10, 10] } },
        { "name": "LEFT", "children": [ { "name": "Button", "rect": { "pos": [-400, -700] } } ] },
        { "name": "RIGHT", "children": [ { "name": "Button", "rect": { "pos": [400, -700] } } ] } ] },
      { "name": "LANDSCAPE", "rect": { "anchor": "stretch" }, "children": [
        { "name": "Panel", "rect": { "pos": [-300, 0], "size": [600, 300] },
          "children": [ { "name": "Title", "rect": { "pos": [0, 80], "size": [300, 80] } } ] },
        { "name": "LEFT", "children": [ { "name": "Button", "rect": { "pos": [-700, -300] } } ] } ] }
    ] } })";

// Holds one app with the built screen, and counts the layout callbacks so that tests can tell
// which calls report a layout.
class OrientationTest : public ::testing::Test {
protected:
    // Width and height decide the starting orientation. Results go into members because the ASSERT
    // macros can only be used in a function that returns void.
    void Build(int width, int height) {
        // The component types are registered before the template text is instantiated, since the
        // text names UIOrientation by its type.
        GameComponents::Register();
        app = engine::App::CreateHeadless(width, height);
        ASSERT_TRUE(app && app->Ok());
        engine::Node* canvas = app->Root().CreateChild("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->Transform().Stretch();
        auto built = engine::TemplateLoader::InstantiateText(kScreen, "screen.prefab", *canvas);
        ASSERT_TRUE(built) << built.error;
        root = built.node;
        orientation = root->GetComponent<UIOrientation>();
        // Set before the first step, so a callback run during that step would be counted too.
        orientation->SetCallBreak([this] { ++layouts; });
        app->Step();
    }

    // Paths start at the screen's root, not at the canvas; a path that leads nowhere gives null,
    // which the Ghost check relies on.
    engine::Node* N(const std::string& path) { return root->Find(path); }
    // The content at `content` stands where the template at `templ` stands.
    void ExpectPlacedLike(const std::string& content, const std::string& templ, bool whole = true) {
        const engine::RectTransform& c = N(content)->Transform();
        const engine::RectTransform& t = N(templ)->Transform();
        EXPECT_NEAR(c.Position().x, t.Position().x, 0.01f) << content << " like " << templ;
        EXPECT_NEAR(c.Position().y, t.Position().y, 0.01f) << content << " like " << templ;
        // The hand templates pass on their position alone, so callers comparing with them give
        // false and skip rotation, scale and size.
        if (!whole) return;
        EXPECT_NEAR(c.WorldRotation(), t.WorldRotation(), 0.01f) << content;
        EXPECT_NEAR(c.LocalScale().x, t.LocalScale().x, 1e-4f) << content;
        EXPECT_NEAR(c.Size().x, t.Size().x, 0.01f) << content;
        EXPECT_NEAR(c.Size().y, t.Size().y, 0.01f) << content;
    }

    std::unique_ptr<engine::App> app;
    // Plain pointers into the node tree that app holds; they are of use only while app lives.
    engine::Node* root = nullptr;
    UIOrientation* orientation = nullptr;
    int layouts = 0;
};

TEST_F(OrientationTest, PortraitScreenTakesThePortraitTemplates) {
    Build(540, 960);
    EXPECT_EQ(orientation->GetOrientation(), Orientation::PORTRAIT);
    // Collected depth-first, parents first; the second "Title" sibling is not used.
    std::vector<std::string> keys;
    for (const auto& [key, ref] : orientation->PortraitTemplates()) keys.push_back(key);
    // Comparing with a vector checks the order as well as the names. Keys are paths relative to
    // PORTRAIT, and the hand nodes are collected together with the buttons under them.
    EXPECT_EQ(keys, (std::vector<std::string>{"Panel", "Panel/Title", "Ghost", "LEFT", "LEFT/Button",
                                              "RIGHT", "RIGHT/Button"}));
    ExpectPlacedLike("Panel", "PORTRAIT/Panel");
    // The child ends at its template's place although its parent moved and turned.
    const engine::RectTransform& title = N("Panel/Title")->Transform();
    // Taken by index because two children are called Title; index 0 is the one that must win.
    const engine::RectTransform& first = N("PORTRAIT/Panel")->Children()[0]->Transform();
    EXPECT_NEAR(title.Position().x, first.Position().x, 0.01f);
    EXPECT_NEAR(title.Position().y, first.Position().y, 0.01f);
    EXPECT_NEAR(title.Size().x, 200.0f, 0.01f);
    EXPECT_NEAR(title.LocalScale().x, 1.5f, 1e-4f);
    // The Title template has no rotation of its own; the 10 degrees come from its parent Panel, so
    // the content matches only if the parent's turn is counted once.
    EXPECT_NEAR(title.WorldRotation(), 10.0f, 0.01f);
    // Looked up among the content: the Ghost under PORTRAIT exists, but laying out must not create
    // a content node for it.
    EXPECT_EQ(N("Ghost"), nullptr);  // a template without content is skipped
}

TEST_F(OrientationTest, LandscapeLayoutAndTheHands) {
    Build(540, 960);
    // The window is still 540 by 960, so the explicit call has to win over the window's shape and
    // hold through the next frame.
    orientation->DoLandscape();
    app->Step();
    EXPECT_EQ(orientation->GetOrientation(), Orientation::LANDSCAPE);
    ExpectPlacedLike("Panel", "LANDSCAPE/Panel");
    ExpectPlacedLike("Panel/Title", "LANDSCAPE/Panel/Title");
    // The callback was in place before the first step in Build, so this total of 1 covers the
    // starting portrait layout as well as the switch to landscape.
    EXPECT_EQ(layouts, 1);
    // Hands: only the world position, from the current orientation's templates; the
    // callback is not run.
    orientation->DoLeft();
    ExpectPlacedLike("Button", "LANDSCAPE/LEFT/Button", false);
    const Vec2 left = N("Button")->Transform().Position();
    orientation->DoRight();  // landscape has no right-hand templates
    // With no template to follow, the button stays where the left hand put it, yet the chosen hand
    // still changes to Right.
    EXPECT_EQ(N("Button")->Transform().Position().x, left.x);
    EXPECT_EQ(orientation->GetLeftRightHand(), LeftRightHand::Right);
    orientation->DoPortrait();
    orientation->DoLeft();
    ExpectPlacedLike("Button", "PORTRAIT/LEFT/Button", false);
    // The button keeps its own size of 100 from the content, as a hand moves it without resizing
    // it.
    EXPECT_NEAR(N("Button")->Transform().Size().x, 100.0f, 0.01f);
    // Applies the hand already chosen, so the button must not move.
    orientation->CheckLeftRight();  // left now
    ExpectPlacedLike("Button", "PORTRAIT/LEFT/Button", false);
    orientation->DoRight();
    ExpectPlacedLike("Button", "PORTRAIT/RIGHT/Button", false);
    // One more than before: of all the calls since the last count, DoPortrait alone adds to it.
    EXPECT_EQ(layouts, 2);
}

TEST_F(OrientationTest, LandscapeScreenAndATurnedWindow) {
    Build(960, 540);
    EXPECT_EQ(orientation->GetOrientation(), Orientation::LANDSCAPE);
    ExpectPlacedLike("Panel", "LANDSCAPE/Panel");
    app->SetWindowSize(540, 960);
    // No orientation call is made here; the component has to notice the new window size by itself
    // while frames run.
    app->StepFrames(2);
    EXPECT_EQ(orientation->GetOrientation(), Orientation::PORTRAIT);
    ExpectPlacedLike("Panel", "PORTRAIT/Panel");
}

TEST(DynamicSetResolutionTest, LevelAndSizeFollowMemoryAndScreen) {
    // The memory level picks a design size, which is then fitted to the screen's shape. For 2048
    // MB it is 600 wide, and on 1080 by 2340 the height becomes 600 * 2340 / 1080 = 1300. A screen
    // wider in shape than the design keeps the design's height instead: 720 by 1280 on 1200 by
    // 1600 gives 1280 * 1200 / 1600 = 960 wide.
    const std::vector<Vec2> design = {{720, 1280}, {540, 960}, {600, 1066}, {720, 1280}, {900, 1600}};
    struct Case {
        int memory;
        Vec2 screen;
        RAMRunLevel level;
        // Empty means that no resolution is set at all, because the fitted size is not below the
        // screen's own: 900 by 1600 fitted to 1200 by 1600 is 1200 by 1600 again.
        std::optional<Vec2> first, second;  // the resolution set, then after a resume
    } cases[] = {
        {1024, {1080, 1920}, RAMRunLevel::RAM5M, Vec2{541, 960}, Vec2{540, 960}},
        {2048, {1080, 2340}, RAMRunLevel::RAM1G, Vec2{601, 1300}, Vec2{600, 1300}},
        {3072, {1080, 2340}, RAMRunLevel::RAM2G, Vec2{721, 1560}, Vec2{720, 1560}},
        {3073, {1440, 2560}, RAMRunLevel::RAM3G, Vec2{901, 1600}, Vec2{900, 1600}},
        {4000, {1200, 1600}, RAMRunLevel::RAM3G, std::nullopt, std::nullopt},
        {8192, {1200, 1600}, RAMRunLevel::Default, Vec2{961, 1280}, Vec2{960, 1280}},
        {8192, {720, 1280}, RAMRunLevel::Default, std::nullopt, std::nullopt},
        {8192, {600, 1280}, RAMRunLevel::Default, std::nullopt, std::nullopt},
    };
    // The size of this window does not matter to the cases, as each one supplies its own screen
    // size through CurrentResolution.
    auto app = engine::App::CreateHeadless(54, 96);
    ASSERT_TRUE(app && app->Ok());
    for (const Case& c : cases) {
        engine::Node* node = app->Root().CreateChild("Resolution");
        auto* r = node->AddComponent<DynamicSetResolution>();
        r->DesignList = design;
        // The lambdas hold references to the case and to the local list below, so the node must be
        // gone before the loop moves on.
        r->SystemMemorySize = [&c] { return c.memory; };
        r->CurrentResolution = [&c] { return c.screen; };
        std::vector<Vec2> set;
        r->SetResolution = [&set](int w, int h, bool) { set.push_back({float(w), float(h)}); };
        app->Step();
        r->SetDesignContentScale();
        EXPECT_EQ(r->RAMLevel(), c.level) << c.memory;
        app->SimulatePause(true);
        // Coming back from a pause sets the resolution a second time. The first setting is one
        // pixel wider, 541 against 540, so the two requests differ.
        app->SimulatePause(false);
        const std::string label = std::to_string(c.memory) + " MB, " +
                                  std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
        // Must end the test on a mismatch, since entries 0 and 1 are read below.
        ASSERT_EQ(set.size(), c.first ? 2u : 0u) << label;
        if (c.first) {
            EXPECT_EQ(set[0].x, c.first->x) << label;
            EXPECT_EQ(set[0].y, c.first->y) << label;
            EXPECT_EQ(set[1].x, c.second->x) << label;
            EXPECT_EQ(set[1].y, c.second->y) << label;
        }
        node->Destroy();
        // Lets the destroyed node go before the next case, whose pause would otherwise reach the
        // old component too.
        app->Step();
    }
}

TEST(DynamicSetResolutionTest, UnauthoredDesignSizesNeverSetAResolution) {
    // Two ways to lack a design size: five entries left at their default, and a list with just one
    // entry, too short for the level of 2000 MB, which looks further down the list.
    for (const std::vector<Vec2>& list : {std::vector<Vec2>(5), std::vector<Vec2>{{720, 1280}}}) {
        engine::Node node("Resolution");
        auto* r = node.AddComponent<DynamicSetResolution>();
        r->DesignList = list;
        r->SystemMemorySize = [] { return 2000; };
        r->CurrentResolution = [] { return Vec2{1080, 2340}; };
        bool set = false;
        r->SetResolution = [&set](int, int, bool) { set = true; };
        // Called directly on a node outside any app, so no frame or pause event takes part.
        r->SetDesignContentScale();
        EXPECT_FALSE(set) << list.size();
        // The scaled width stays at 0 as well, so no half-worked size is left behind.
        EXPECT_EQ(r->ScaleWidth, 0);
    }
}

}  // namespace
}  // namespace game
