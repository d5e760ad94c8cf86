// The page view and the card view on a headless scene, driven by injected drags and taps
// on the virtual clock: the page ring recycles its views across its ends and snaps to the
// nearest page; the card stack orders, fades, settles and advances by itself.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/TemplateError.h"
#include "game/ui/QKCardView.h"
#include "game/ui/QKPageView.h"
#include "../engine/widget_fixture.h"

namespace game {
namespace {

using engine::Vec2;

using SwipeViewsTest = widget_test::WidgetFixture;

// A page view 800 units wide at the canvas centre with a ring of three page views and
// `pages` logical pages; `shown` tells which page each view shows.
class PageViewTest : public SwipeViewsTest {
protected:
    static constexpr float kWidth = 800.0f;

    void Build(int pages) {
        engine::Node* node = canvas->CreateChild("Pages");
        node->Transform().SetSizeDelta({kWidth, 400});
        view = node->AddComponent<QKPageView>();
        view->onInitViewPage = [this, node, pages] {
            view->TotalPageNum = pages;
            for (int i = 0; i < 3; ++i) {
                engine::Node* page = node->CreateChild("View" + std::to_string(i));
                page->Transform().SetSizeDelta({kWidth, 400});
                page->AddComponent<engine::Image>();
                view->m_Items.push_back(page->Ref());
            }
        };
        view->onItemRender = [this](int index, engine::Node& page) { shown[&page] = index; };
        app->StepFrames(2);
    }

    Vec2 Centre() const { return view->GetNode().Transform().Position(); }
    void DragBy(float dx) { app->Drag(Centre(), Centre() + Vec2{dx, 0}, 10); }

    // The views sit one page apart, the centre one at 0 showing `page`, and each view
    // shows the page of its place.
    void ExpectSettledOn(int page) {
        ASSERT_FALSE(view->AutoMoving());
        EXPECT_EQ(view->PageIndex(), page);
        const int n = view->TotalPageNum;
        for (const engine::NodeRef& ref : view->m_Items) {
            const float x = ref->Transform().AnchoredPosition().x;
            const float places = x / kWidth;
            EXPECT_NEAR(places, std::round(places), 1e-3f) << ref->Name() << " at " << x;
            EXPECT_LE(std::abs(places), 2.0f) << ref->Name();
            const int expected = QKPageView::LoopIndex(page + static_cast<int>(std::round(places)), n);
            EXPECT_EQ(shown[ref.Get()], expected) << ref->Name() << " at " << x;
        }
    }

    QKPageView* view = nullptr;
    std::map<const engine::Node*, int> shown;
};

TEST_F(PageViewTest, ReleasedDragSnapsToTheNearestPage) {
    Build(5);
    ExpectSettledOn(0);
    // A quarter page to the left comes back in 0.3 s per page, 0.075 s.
    DragBy(-kWidth * 0.25f);
    EXPECT_TRUE(view->AutoMoving());
    app->Step(0.05f);
    EXPECT_TRUE(view->AutoMoving());
    app->Step(0.02f);
    ExpectSettledOn(0);
    // Three quarters to the left goes on to the next page.
    DragBy(-kWidth * 0.75f);
    app->StepSeconds(0.3f);
    ExpectSettledOn(1);
    // Past half a page and back again before letting go: the page stays.
    engine::Input& input = app->Input();
    input.InjectPointerDown(0, app->CanvasToScreen(Centre()));
    app->Step();
    for (float dx : {-100.0f, -300.0f, -500.0f, -300.0f, -100.0f}) {
        input.InjectPointerMove(0, app->CanvasToScreen(Centre() + Vec2{dx, 0}));
        app->Step();
    }
    input.InjectPointerUp(0, app->CanvasToScreen(Centre() + Vec2{-100, 0}));
    app->StepSeconds(0.3f);
    ExpectSettledOn(1);
}

TEST_F(PageViewTest, RingRecyclesItsViewsAcrossTheEnds) {
    Build(5);
    // Swipes go on past the last page to the first again, the three views taking turns.
    for (int expected : {1, 2, 3, 4, 0, 1}) {
        view->OnUpPage();
        app->StepSeconds(0.4f);
        ExpectSettledOn(expected);
    }
    for (int expected : {0, 4, 3}) {
        view->OnDownPage();
        app->StepSeconds(0.4f);
        ExpectSettledOn(expected);
    }
    // A drag of two pages in a few frames recycles views on the way.
    DragBy(-kWidth * 1.6f);
    app->StepSeconds(0.4f);
    ExpectSettledOn(4);
    DragBy(kWidth * 1.2f);
    app->StepSeconds(0.4f);
    ExpectSettledOn(3);
}

TEST_F(PageViewTest, FirstAndOnlyPagesIgnoreWhatTheyCannotShow) {
    Build(5);
    DragBy(kWidth * 0.7f);  // right, on the first page
    app->StepSeconds(0.4f);
    ExpectSettledOn(0);
    for (int i = 0; i < 4; ++i) {
        DragBy(-kWidth * 0.7f);
        app->StepSeconds(0.4f);
    }
    ExpectSettledOn(4);
    DragBy(-kWidth * 0.7f);  // left, on the last page
    app->StepSeconds(0.4f);
    ExpectSettledOn(4);
}

TEST_F(PageViewTest, SinglePageTakesNoInput) {
    Build(1);
    const float before = view->m_Items[0]->Transform().AnchoredPosition().x;
    DragBy(-kWidth * 0.7f);
    app->StepSeconds(0.4f);
    EXPECT_FALSE(view->AutoMoving());
    EXPECT_EQ(view->m_Items[0]->Transform().AnchoredPosition().x, before);
    EXPECT_EQ(view->PageIndex(), 0);
}

TEST(PageViewRing, LoopHelpersWrapBothWays) {
    struct Case {
        int center, target, total, diff;
    } cases[] = {{0, 1, 5, 1}, {0, 4, 5, -1}, {4, 0, 5, 1}, {1, 3, 4, 2}, {3, 1, 4, -2}, {2, 2, 5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(QKPageView::LoopDiff(c.center, c.target, c.total), c.diff)
            << c.center << " -> " << c.target << " of " << c.total;
    }
    EXPECT_EQ(QKPageView::LoopIndex(-1, 5), 4);
    EXPECT_EQ(QKPageView::LoopIndex(-6, 5), 4);
    EXPECT_EQ(QKPageView::LoopIndex(7, 5), 2);
    EXPECT_EQ(QKPageView::LoopIndex(3, 0), 0);
}

// A card view at the canvas centre with `count` cards 200 x 300 named "Card0"...
class CardViewTest : public SwipeViewsTest {
protected:
    void Build(int count) {
        engine::Node* node = canvas->CreateChild("Cards");
        node->Transform().SetSizeDelta({900, 400});
        node->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
        view = node->AddComponent<QKCardView>();
        engine::TemplateError error;
        auto card = engine::Template::Parse(R"({"format": "pictavo-template", "version": 1,
            "root": {"name": "Card", "rect": {"size": [200, 300]}, "components": [{"type": "Image"}]}})",
                                            "card.prefab", error);
        ASSERT_TRUE(card) << error.ToString();
        view->SetTemplate(card);
        view->onTopChanged = [this](engine::Node&, int index) { tops.push_back(index); };
        for (int i = 0; i < count; ++i) ASSERT_NE(view->Spawn("Card" + std::to_string(i)), nullptr);
        app->Step();
    }
    engine::Node* Card(int i) const { return view->Cards()[static_cast<std::size_t>(i)].root.Get(); }
    float AlphaOf(int i) const { return Card(i)->GetComponent<engine::CanvasGroup>()->Alpha(); }
    int TopIndex() const { return view->GetTop() ? view->IndexOf(*view->GetTop()) : -1; }
    // Card indexes in drawing order, first drawn first.
    std::vector<int> DrawOrder() const {
        std::vector<int> order;
        for (const auto& child : view->GetNode().Children()) order.push_back(view->IndexOf(*child));
        return order;
    }

    QKCardView* view = nullptr;
    std::vector<int> tops;
};

TEST_F(CardViewTest, NearestCardIsOnTopAndTheOthersStepAway) {
    Build(5);
    view->m_IsScale = true;
    view->current = 2.4f;
    view->Refresh(false, true);
    EXPECT_EQ(TopIndex(), 2);
    EXPECT_EQ(tops, std::vector<int>{2});
    EXPECT_EQ(DrawOrder(), (std::vector<int>{0, 4, 1, 3, 2}));
    const float alphas[] = {0.5f, 0.7f, 1.0f, 0.7f, 0.5f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(AlphaOf(i), alphas[i]) << i;
        const float c = static_cast<float>(i) - 2.4f;
        EXPECT_NEAR(Card(i)->Transform().AnchoredPosition().x, 100.0f * c, 1e-3f) << i;
        EXPECT_NEAR(Card(i)->Transform().LocalScale().x, std::max(0.0f, 1.0f - 0.2f * std::abs(c)), 1e-4f);
    }
    // Looping, the last cards stand on the left of the first.
    view->IfLoop = true;
    view->current = 0.0f;
    view->Refresh(false, false);
    EXPECT_NEAR(Card(4)->Transform().AnchoredPosition().x, -100.0f, 1e-3f);
    EXPECT_NEAR(Card(3)->Transform().AnchoredPosition().x, -200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(AlphaOf(4), 0.7f);
    // Without looping `current` stays on the cards.
    view->IfLoop = false;
    view->current = 7.0f;
    view->Refresh(false, false);
    EXPECT_FLOAT_EQ(view->current, 4.0f);
}

TEST_F(CardViewTest, DragSettlesOnTheNearestCardAndTapBringsACardUp) {
    Build(5);
    view->Refresh(false, true);
    const Vec2 centre = view->GetNode().Transform().Position();
    // 150 units left is 1.5 cards: halves settle on the even card.
    app->Drag(centre, centre + Vec2{-150, 0}, 6);
    app->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(view->current, 2.0f);
    EXPECT_EQ(TopIndex(), 2);
    EXPECT_FALSE(view->draging);
    app->Drag(centre, centre + Vec2{50, 0}, 6);  // 0.5 back: 1.5 settles on 2 again
    app->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(view->current, 2.0f);
    // Card 3 shows 100 units right of the top card; a tap on its uncovered part.
    app->Tap(centre + Vec2{170, 0});
    app->StepSeconds(0.3f);
    EXPECT_EQ(TopIndex(), 3);
    EXPECT_FLOAT_EQ(view->current, 3.0f);
}

TEST_F(CardViewTest, AutoAdvanceWalksToTheEndsAndBackOnTheClock) {
    Build(3);
    view->m_AutoChangeTop = true;
    view->Refresh(false, true);
    view->ResetAutoChangeTime();
    // Every change of the top card and the real time it happened at, over 26 seconds.
    std::vector<int> seen;
    std::vector<double> at;
    int last = TopIndex();
    for (int frame = 0; frame < 26 * 60; ++frame) {
        app->Step();
        if (TopIndex() != last) {
            last = TopIndex();
            seen.push_back(last);
            at.push_back(app->Time().UnscaledTime());
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0, 1}));
    ASSERT_EQ(at.size(), 5u);
    EXPECT_NEAR(at[0], 5.1, 0.1);
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 5.0, 0.05) << i;
    // A drag holds the stack still.
    view->draging = true;
    app->StepSeconds(6.0f);
    EXPECT_EQ(TopIndex(), 1);
}

TEST_F(CardViewTest, RemovedCardsAreSparesForTheNextSpawn) {
    Build(3);
    view->Refresh(false, true);
    engine::Node* removed = view->GetCardByName("Card0");
    view->Remove("Card0");
    EXPECT_EQ(view->Cards().size(), 2u);
    EXPECT_FALSE(removed->ActiveSelf());
    EXPECT_EQ(view->GetTop(), view->GetCardByName("Card1"));
    EXPECT_EQ(view->Spawn("Again"), removed);
    EXPECT_TRUE(removed->ActiveSelf());
    EXPECT_EQ(view->SpareCount(), 0);
    view->ClearToCache();
    EXPECT_EQ(view->SpareCount(), 3);
    EXPECT_EQ(view->GetTop(), nullptr);
}

}  // namespace
}  // namespace game
