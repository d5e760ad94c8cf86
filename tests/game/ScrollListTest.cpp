// The recycled list on a headless scene, built from templates on disk: the pool stays at the
// visible lines plus one, items move and refill only when a line boundary is crossed, grids
// lay out and adapt to the view, and the list survives elastic pulls, flings, empty and
// negative counts and counts set before it started.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/TemplateLoader.h"
#include "game/ui/EventScrollRect.h"
#include "game/ui/GameComponents.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UICell.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using nlohmann::json;

// Tests run the real loader, scroll component and list together: Build writes an item and a list
// template into a per-test folder, instantiates them under the canvas and hooks onItemRender to
// count refills per index. A frame then starts the list, and the tests set counts, move the
// content or drag, step the app and compare the item nodes with ItemPosition. An item's node name
// is its index in decimal, which is how the helpers read back what it shows. The raw pointers
// belong to the scene and are valid after a successful Build until their node is destroyed or the
// app is reset.
class ScrollListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before any template is instantiated, because templates refer to components
        // such as ScrollList by type name. It runs again for each test in the same process.
        GameComponents::Register();
        // The process id and the test name keep runs in parallel from sharing template files.
        m_Dir = fs::temp_directory_path() /
                ("pictavo-scrolllist-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        app = engine::App::CreateHeadless(540, 960);
        // A failed assertion in SetUp makes gtest skip the test body, so the tests can use app
        // without checking it.
        ASSERT_TRUE(app && app->Ok());
        canvas = app->Root().CreateChild("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->Transform().Stretch();
        app->Step();
    }
    void TearDown() override {
        // Destroys the scene while renders and the other members that the callbacks capture
        // through this are still alive.
        app.reset();
        fs::remove_all(m_Dir);
    }

    void Write(const std::string& name, const json& root) {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the loader opens it.
        std::ofstream(m_Dir / name)
            << json{{"format", "pictavo-template"}, {"version", 1}, {"root", root}}.dump(2);
    }

    // A list of `view` size at the canvas centre, its items `item` in size, the ScrollList
    // fields as given. The list starts on the next frame unless `start` is false.
    ScrollList* Build(json fields, Vec2 view, Vec2 item, bool start = true,
                      const std::string& scrollType = "ScrollRect", bool horizontal = false) {
        Write("Item.prefab",
              {{"name", "Item"},
               {"rect", {{"size", {item.x, item.y}}}},
               {"components", json::array({{{"type", "Image"}}, {{"type", "UICell"}}})},
               {"children", json::array({{{"name", "Label"},
                                          {"components", json::array({{{"type", "Text"}}})}}})}});
        // fields is a by-value copy, so the caller's object does not gain these two keys.
        fields["type"] = "ScrollList";
        fields["item"] = "Item.prefab";
        Write("List.prefab", {{"name", "List"},
                              {"rect", {{"size", {view.x, view.y}}}},
                              {"components", json::array({{{"type", "Image"}},
                                                          {{"type", scrollType},
                                                           {"content", "Content"},
                                                           {"horizontal", horizontal},
                                                           {"vertical", !horizontal}},
                                                          fields})},
                              {"children", json::array({{{"name", "Content"}}})}});
        const auto built =
            engine::TemplateLoader::InstantiateFile((m_Dir / "List.prefab").string(), *canvas);
        EXPECT_TRUE(built) << built.error;
        // The null return lets the caller's ASSERT_TRUE stop the test; the EXPECT above has
        // already recorded the loader's message.
        if (!built) return nullptr;
        node = built.node;
        content = node->Find("Content");
        list = node->GetComponent<ScrollList>();
        // Hooked before the first step, so renders from start-up are counted too. The name check
        // requires the list to rename an item before it calls back.
        list->onItemRender = [this](int index, engine::Node& n) {
            ++renders[index];
            EXPECT_EQ(n.Name(), std::to_string(index));
        };
        if (start) app->Step();
        return list;
    }

    std::vector<engine::Node*> Active() const {
        std::vector<engine::Node*> out;
        // Items() also holds the hidden surplus items, which keep their place in the pool and must
        // not be judged by position.
        for (engine::Node* n : list->Items())
            if (n->ActiveSelf()) out.push_back(n);
        return out;
    }

    // Every shown item sits where its index belongs; the shown indexes run without gaps.
    void ExpectConsistent() const {
        // Extremes that the first shown item replaces, whatever its index.
        int lowest = 1 << 30, highest = -1, shown = 0;
        for (engine::Node* n : Active()) {
            const int index = std::stoi(n->Name());
            EXPECT_LT(index, list->ChildCount());
            const Vec2 pos = n->Transform().AnchoredPosition();
            EXPECT_NEAR(pos.x, list->ItemPosition(index).x, 1e-3) << index;
            EXPECT_NEAR(pos.y, list->ItemPosition(index).y, 1e-3) << index;
            lowest = std::min(lowest, index);
            highest = std::max(highest, index);
            ++shown;
        }
        // With nothing shown the two extremes still hold their start values and the span means
        // nothing. Otherwise indexes 3, 4, 5 give 5 - 3 + 1 = 3 for three items, while 3, 5 would
        // give 3 for two and fail.
        if (shown > 0) {
            EXPECT_EQ(highest - lowest + 1, shown);
        }
    }

    float ContentY() const { return content->Transform().AnchoredPosition().y; }

    std::unique_ptr<engine::App> app;
    engine::Node* canvas = nullptr;
    engine::Node* node = nullptr;
    engine::Node* content = nullptr;
    ScrollList* list = nullptr;
    std::map<int, int> renders;
    fs::path m_Dir;
};

TEST_F(ScrollListTest, PoolHoldsVisibleLinesPlusOne) {
    ASSERT_TRUE(Build({{"rowSpace", 10}, {"marginTop", 5}, {"marginBottom", 7}, {"AddContentY", 3}},
                      {400, 500}, {400, 100}));
    list->SetChildCount(100);
    // 600 / 110 is 5.45, so five lines plus the spare one.
    EXPECT_EQ(list->TotalCount(), 6);  // floor(600 / 110) + 1
    EXPECT_EQ(list->Items().size(), 6u);
    // A hundred items have 99 gaps between them, so the sum is 5 + 7 + 10000 + 990 + 3 = 11005.
    EXPECT_FLOAT_EQ(list->ContentSize().y, 5 + 7 + 100 * 100 + 10 * 99 + 3);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list->Items()[i]->Name(), std::to_string(i));
        // Positions run downwards as negative y: item 0 sits below the top margin at -5 and item 5
        // at -555.
        EXPECT_FLOAT_EQ(list->Items()[i]->Transform().AnchoredPosition().y, -5.0f - 110.0f * i);
    }
    ExpectConsistent();
}

TEST_F(ScrollListTest, OnlyACrossedLineRefillsAndMovesTheTopItemDown) {
    ASSERT_TRUE(Build({{"rowSpace", 10}}, {400, 500}, {400, 100}));
    list->SetChildCount(100);
    // Drops the counts of the first fill, so that what follows is due to scrolling alone.
    renders.clear();
    list->SetCutContentPosition({0, 90});  // less than one line
    app->Step();
    EXPECT_TRUE(renders.empty());
    // Kept by pointer, because the test has to show that this same node is reused.
    engine::Node* top = list->Items()[0];
    list->SetCutContentPosition({0, 115});
    app->Step();
    // At 115 the window goes from 0..5 to 1..6. Five items stay untouched and index 6 is rendered
    // once, at -6 * 110 = -660.
    EXPECT_EQ(renders, (std::map<int, int>{{6, 1}}));
    EXPECT_EQ(top->Name(), "6");
    EXPECT_FLOAT_EQ(top->Transform().AnchoredPosition().y, -660.0f);
    ExpectConsistent();
}

TEST_F(ScrollListTest, FewerEntriesHideSurplusItemsAndMoreBringThemBack) {
    ASSERT_TRUE(Build({{"rowSpace", 10}}, {400, 500}, {400, 100}));
    list->SetChildCount(100);
    list->SetChildCount(2);
    EXPECT_EQ(Active().size(), 2u);
    // Shrinking hides four items and destroys none, so growing again needs no new nodes.
    EXPECT_EQ(list->Items().size(), 6u);
    renders.clear();
    list->SetChildCount(100);
    EXPECT_EQ(Active().size(), 6u);
    // Indexes 2 to 5 were hidden, so each must be filled exactly once when it comes back.
    for (int i = 2; i < 6; ++i) EXPECT_EQ(renders[i], 1) << i;
    ExpectConsistent();
}

TEST_F(ScrollListTest, GridPlacesIndexesByLineAndColumn) {
    ASSERT_TRUE(
        Build({{"maxPerLine", 3}, {"rowSpace", 20}, {"columuSpace", 10}, {"mIsAutoLayout", false}},
              {1000, 600}, {300, 200}));
    list->SetChildCount(7);
    // Seven entries at three per line take three lines, the last with a single item, and two gaps:
    // 640.
    EXPECT_FLOAT_EQ(list->ContentSize().y, 200 * 3 + 20 * 2);
    EXPECT_EQ(list->ItemPosition(4).x, 310.0f);
    EXPECT_EQ(list->ItemPosition(4).y, -220.0f);
    EXPECT_EQ(Active().size(), 7u);
    ExpectConsistent();
}

TEST_F(ScrollListTest, AutoLayoutSpreadsOrShrinksItemsAcrossTheView) {
    struct Case {
        float itemW;
        float expectW, expectH, expectSpace;
    };
    // Three items of 300 leave 100 of the 1000 wide view, shared by two gaps as 50 each. Three of
    // 400 would need 1200, so the width drops to 333.3, the height follows in proportion to 166.7
    // and no gap remains.
    for (const Case c :
         {Case{300, 300, 200, 50}, Case{400, 1000.0f / 3, 200 * (1000.0f / 3) / 400, 0}}) {
        ASSERT_TRUE(Build({{"maxPerLine", 3}}, {1000, 600}, {c.itemW, 200}));
        // Read before any count is set: the layout is already worked out when the list starts.
        EXPECT_NEAR(list->ItemSize().x, c.expectW, 1e-3) << c.itemW;
        EXPECT_NEAR(list->ItemSize().y, c.expectH, 1e-3) << c.itemW;
        EXPECT_NEAR(list->ColumuSpace(), c.expectSpace, 1e-3) << c.itemW;
        list->SetChildCount(5);
        EXPECT_NEAR(list->Items()[0]->Transform().Size().x, c.expectW, 1e-3);
        // Clears the first list away before the next Build puts another on the same canvas; node,
        // content and list dangle until Build sets them again.
        node->Destroy();
        app->Step();
    }
}

TEST_F(ScrollListTest, ShortHorizontalRowIsCentred) {
    ASSERT_TRUE(Build({{"arrangement", "horizontal"},
                       {"verticalAlign", "middle"},
                       {"mHorizontalCenter", true},
                       {"columuSpace", 20}},
                      {1000, 400}, {200, 100}, false, "ScrollRect", true));
    int inits = 0, firstInits = 0;
    // The hooks can be set here because Build was told not to step; after a normal Build the start
    // would already be over.
    list->onInitScrollList = [&] { ++inits; };
    list->onFirstInitScrollList = [&] {
        ++firstInits;
        EXPECT_EQ(inits, 0);  // the first layout comes before the end of start-up
    };
    list->SetChildCount(2);  // before start-up: stored, applied by the start
    EXPECT_TRUE(list->Items().empty());
    app->Step();
    // Repeating the count after start-up must not fire either start-up callback a second time.
    list->SetChildCount(2);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(firstInits, 1);
    ASSERT_EQ(Active().size(), 2u);
    // The row is 420 wide, so it starts at 500 - 210 = 290 and the second item at 510.
    EXPECT_FLOAT_EQ(list->ItemPosition(0).x, 500 - (2 * 200 + 20) * 0.5f);
    // Half the view is 200 and half an item 50, which puts the item's top at -150.
    EXPECT_FLOAT_EQ(list->ItemPosition(0).y, -(200 - 50));
    EXPECT_FLOAT_EQ(list->ItemPosition(1).x, list->ItemPosition(0).x + 220);
}

TEST_F(ScrollListTest, SameViewPortDoesNotRebuildAndOddCountsAreSafe) {
    ASSERT_TRUE(Build({{"rowSpace", 10}}, {400, 500}, {400, 100}));
    list->SetChildCount(30);
    list->SetCutContentPosition({0, 300});
    app->Step();
    renders.clear();
    // Setting the size the list already has must neither refill items nor lose the scroll
    // position.
    list->SetViewPort(list->ViewPort());
    EXPECT_TRUE(renders.empty());
    EXPECT_EQ(ContentY(), 300.0f);

    // A negative count is stored as zero and hides everything.
    list->SetChildCount(-4);
    EXPECT_EQ(list->ChildCount(), 0);
    EXPECT_TRUE(Active().empty());
    list->JumpToViewItem(3, true);  // an empty list goes to its top
    EXPECT_EQ(ContentY(), 0.0f);
    list->SetChildCount(30);
    list->JumpToViewItem(25, 0.0f);
    EXPECT_FLOAT_EQ(ContentY(), 25 * 110);
    list->JumpToViewItem(29, 0.0f);
    EXPECT_FLOAT_EQ(ContentY(), list->ContentSize().y - 500);  // clamped to the end
    // No frame was stepped since the jump, so the jump itself has to bring the window up to date.
    ExpectConsistent();
    list->BackTop();
    EXPECT_EQ(ContentY(), 0.0f);
    list->BackBottom();
    EXPECT_FLOAT_EQ(ContentY(), list->ContentSize().y - 500);
    ExpectConsistent();
}

TEST_F(ScrollListTest, ElasticPullAndFlingKeepThePoolAndTheWindowRight) {
    ASSERT_TRUE(Build({{"rowSpace", 10}}, {400, 500}, {400, 100}, true, "EventScrollRect"));
    auto* scroll = node->GetComponent<EventScrollRect>();
    ASSERT_NE(scroll, nullptr);
    int downs = 0, ups = 0;
    scroll->OnPointDown = [&] {
        ++downs;
        EXPECT_TRUE(scroll->IsDragging());
    };
    scroll->OnPointUp = [&] { ++ups; };
    list->SetChildCount(200);
    const Vec2 centre = app->CanvasSize() * 0.5f;

    // Pull down past the top: the content goes negative, the first items stay.
    app->Drag(centre, centre - Vec2{0, 300}, 10);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(list->MoveType(), SMoveType::Down);
    // There are no lines above index 0, so an overscroll must leave the first window in place.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list->Items()[i]->Name(), std::to_string(i));
    app->StepSeconds(1.0f);
    EXPECT_NEAR(ContentY(), 0.0f, 1.0f);

    // A fast fling coasts over many lines; the window follows every frame.
    list->BackTop();
    scroll->SetVelocity({0, 20000});
    for (int f = 0; f < 240; ++f) {
        app->Step();
        ExpectConsistent();
        ASSERT_EQ(list->Items().size(), 6u);
        // A line stops being first when its item has left the view, without waiting for the gap
        // below it; adding the row space shifts the boundary accordingly. At 99 this gives 0 and
        // at 100 it gives 1.
        const int first = static_cast<int>(std::floor((ContentY() + 10) / 110));
        // During an elastic overscroll the formula leaves the range of real lines, so it is
        // compared within the scroll limits.
        if (ContentY() >= 0 && ContentY() <= list->ContentSize().y - 500) {
            EXPECT_EQ(list->ScrollLineIndex(), first);
        }
    }
    // Proves that the fling covered more than 45 lines, so the checks in the loop did not pass on
    // a list at rest.
    EXPECT_GT(ContentY(), 5000.0f);
    app->Drag(centre, centre + Vec2{0, 200}, 6);
    EXPECT_EQ(list->MoveType(), SMoveType::Up);
    EXPECT_FALSE(list->IsDragging());
}

TEST_F(ScrollListTest, SortedListKeepsSiblingsInIndexOrderBothWays) {
    ASSERT_TRUE(Build({{"rowSpace", 10}, {"mIsSort", true}}, {400, 500}, {400, 100}));
    list->SetChildCount(50);
    const auto expectSorted = [this] {
        int previous = -1;
        for (const auto& child : content->Children()) {
            // A hidden item is not part of the shown order, so its name must not count.
            if (!child->ActiveSelf()) continue;
            const int index = std::stoi(child->Name());
            EXPECT_GT(index, previous);
            previous = index;
        }
    };
    // The first lines are 1, 3, 5, 4, 2 and 0, which covers moves of one and of two lines in both
    // directions.
    for (float y : {115.0f, 340.0f, 600.0f, 450.0f, 220.0f, 0.0f}) {
        SCOPED_TRACE(y);
        list->SetCutContentPosition({0, y});
        app->Step();
        expectSorted();
        ExpectConsistent();
    }
}

TEST_F(ScrollListTest, CellsAreHandedOutOncePerItemAndCached) {
    ASSERT_TRUE(Build({{"rowSpace", 10}}, {400, 500}, {400, 100}));
    std::map<const engine::Node*, UICell*> seen;
    list->onCellForRowAtIndexPath = [&](int index, engine::Node& item, UICell& cell) {
        cell.SetIdx(index);
        // A refilled item must come with the cell it was handed out with before.
        if (seen.count(&item)) {
            EXPECT_EQ(seen[&item], &cell);
        }
        seen[&item] = &cell;
        EXPECT_EQ(item.GetComponent<UICell>(), &cell);
    };
    list->SetChildCount(50);
    // The first line becomes 11, so the window 0..5 turns into 11..16 and every item is refilled.
    list->SetCutContentPosition({0, 1200});
    app->Step();
    // Still one cell per item after the refill, not one per index shown.
    EXPECT_EQ(list->ListCells().size(), 6u);
    for (engine::Node* n : Active())
        EXPECT_EQ(n->GetComponent<UICell>()->Idx(), std::stoi(n->Name()));
}

TEST_F(ScrollListTest, TemplateErrorsNameTheProblem) {
    Write("Bad.prefab",
          {{"name", "List"},
           {"components", json::array({{{"type", "ScrollList"}, {"item", "Missing.prefab"}}})}});
    auto built = engine::TemplateLoader::InstantiateFile((m_Dir / "Bad.prefab").string(), *canvas);
    EXPECT_FALSE(built);
    EXPECT_NE(built.error.find("Missing.prefab"), std::string::npos) << built.error;

    // This item loads, so the error reached next is the list's own lack of a scroll component.
    Write("Item.prefab", {{"name", "Item"}});
    Write("Lonely.prefab",
          {{"name", "List"},
           {"components", json::array({{{"type", "ScrollList"}, {"item", "Item.prefab"}}})}});
    built = engine::TemplateLoader::InstantiateFile((m_Dir / "Lonely.prefab").string(), *canvas);
    EXPECT_FALSE(built);
    EXPECT_NE(built.error.find("ScrollRect"), std::string::npos) << built.error;
}

TEST_F(ScrollListTest, AnItemOutsideTheFormsFolderIsRefusedNotRead) {
    // A good item template outside the folder of the form, and one inside that includes it.
    fs::create_directories(m_Dir / "forms");
    // A valid template, so a refusal cannot be blamed on its contents.
    Write("Outside.prefab", {{"name", "Item"}});
    const std::string outside = (m_Dir / "Outside.prefab").string();
    std::ofstream(m_Dir / "forms" / "Sneaky.prefab")
        << json{{"format", "pictavo-template"},
                {"version", 1},
                {"root",
                 {{"name", "Item"},
                  {"children", json::array({{{"include", "../Outside.prefab"}}})}}}}
               .dump();
    struct Case {
        std::string item;
        std::string error;
    };
    // Three ways out of the folder: climbing with a relative path, naming an absolute path, and an
    // allowed item whose include climbs. Each has its own message, which shows which check stopped
    // it.
    const Case cases[] = {
        {"../Outside.prefab", "item '../Outside.prefab': not a path inside the form's folder"},
        {outside, "absolute paths are not allowed"},
        {"Sneaky.prefab", "include \"../Outside.prefab\": no such template"},
    };
    // The list has no ScrollRect either, yet the item's error is expected, so the item must be
    // resolved first.
    for (const Case& c : cases) {
        std::ofstream(m_Dir / "forms" / "List.prefab")
            << json{{"format", "pictavo-template"},
                    {"version", 1},
                    {"root",
                     {{"name", "List"},
                      {"components", json::array({{{"type", "ScrollList"}, {"item", c.item}}})}}}}
                   .dump();
        auto built = engine::TemplateLoader::InstantiateFile(
            (m_Dir / "forms" / "List.prefab").string(), *canvas);
        EXPECT_FALSE(built) << c.item;
        EXPECT_NE(built.error.find(c.error), std::string::npos) << built.error;
    }
}

}  // namespace
}  // namespace game
