/*
 * Fills a page built from a prefab with live samples of the game's widgets: a recycled page
 * carousel, a fanned card stack, clickable shapes and an orientation panel. Build loads the page,
 * Bind finds the widgets and gives them their callbacks, and StartMotion adds the timers that move
 * them without input. A step that fails ends the build with false and its reason in error. Bind
 * and StartMotion both work from the stored root, so they can run only after the page exists. The
 * callbacks write what the widgets report into labels on the same page.
 */
#include "gallery/FrameworkGalleryScene.h"

#include <cstdio>

#include "engine/App.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TimerManager.h"
#include "gallery/GalleryArt.h"
#include "game/ui/DynamicSetResolution.h"
#include "game/ui/QKCardView.h"
#include "game/ui/QKPageView.h"
#include "game/ui/UIOrientation.h"
#include "game/ui/WidgetComponents.h"

namespace gallery {
namespace {

// Cards index this table directly, so it needs at least kCardCount entries.
const engine::Color kColours[] = {
    engine::Color::FromBytes(0x4F, 0x5B, 0xD5), engine::Color::FromBytes(0xFF, 0x8A, 0x3D),
    engine::Color::FromBytes(0x2B, 0xB6, 0x73), engine::Color::FromBytes(0xFF, 0x5C, 0x8A),
    engine::Color::FromBytes(0x8E, 0x5B, 0xD5), engine::Color::FromBytes(0x1F, 0x9E, 0xC4),
    engine::Color::FromBytes(0xE0, 0xA8, 0x1E)};

// A null node, or one without a text component, is passed over, so callers can hand in the result
// of a lookup unchecked.
void SetText(engine::Node* node, const std::string& text) {
    if (!node) return;
    if (auto* t = node->GetComponent<engine::Text>()) t->SetText(text);
}

}  // namespace

FrameworkGalleryScene::FrameworkGalleryScene(engine::App& app, std::string templateDir)
    : m_App(app), m_TemplateDir(std::move(templateDir)) {}

bool FrameworkGalleryScene::Build(std::string& error) {
    // The template contains these widgets, so their types have to be known before the page is
    // built from it.
    game::WidgetComponents::Register();
    engine::Node* root =
        GalleryArt::BuildPage(m_App, "FrameworkGalleryCanvas",
                              m_TemplateDir + "/gallery_framework.prefab", error);
    if (!root) return false;
    m_Root = root->Ref();
    if (!Bind(error)) return false;
    StartMotion();
    return true;
}

bool FrameworkGalleryScene::Bind(std::string& error) {
    engine::Node& root = *m_Root.Get();
    // The binding remembers failed lookups, so several can be made in a row and tested once
    // through Ok.
    engine::FormBinding bind(root);
    auto* pages = bind.Get<game::QKPageView>("PageCard/Pages");
    auto* cards = bind.Get<game::QKCardView>("CardsCard/Cards");
    auto* layout = bind.Get<game::UIOrientation>("OrientCard/Layout");
    auto* hits = bind.Get<engine::Text>("HitCard/Hits");
    for (const char* area : {"HitCard/Frame", "HitCard/Ring", "HitCard/Star", "HitCard/Disc"}) {
        // The four shapes share one counter. The label is tested inside because the handler is
        // attached before the lookups have been checked.
        bind.OnClick(area, [this, hits] {
            ++m_Hits;
            if (hits) hits->SetText("hits: " + std::to_string(m_Hits));
        });
    }
    // The widget pointers are used without tests from here on, so nothing may touch them before
    // this check.
    if (!bind.Ok()) {
        error = bind.Error();
        return false;
    }

    // Six pages in three recycled views; the index follows the centre page.
    engine::Node* index = root.Find("PageCard/Index");
    pages->onInitViewPage = [pages] { pages->TotalPageNum = kPageCount; };
    pages->onItemRender = [pages, index](int page, engine::Node& view) {
        // The remainder must match the length of the colour table. It keeps the index in range if
        // the page count grows beyond seven.
        if (auto* image = view.GetComponent<engine::Image>()) image->SetColor(kColours[page % 7]);
        SetText(view.Find("Label"), "Page " + std::to_string(page + 1));
        // The index shows the centre page, not the one being drawn: drawing page 3 while the
        // centre is 2 labels the view "Page 4" and the index "page 3 / 6".
        SetText(index, "page " + std::to_string(pages->PageIndex() + 1) + " / " +
                           std::to_string(kPageCount));
    };

    // Seven cards fanned around the middle one.
    engine::Node* top = root.Find("CardsCard/Top");
    // Set before the cards are laid out, so the first top card can be reported too.
    cards->onTopChanged = [top](engine::Node& card, int) { SetText(top, "top: " + card.Name()); };
    for (int i = 0; i < kCardCount; ++i) {
        engine::Node* card = cards->Spawn("Card " + std::to_string(i + 1));
        if (!card) {
            error = "the card view could not build its cards";
            return false;
        }
        if (auto* image = card->GetComponent<engine::Image>()) image->SetColor(kColours[i]);
        SetText(card->Find("Label"), card->Name());
    }
    // Positions count from zero, so 3 is "Card 4", with three cards on either side. The refresh
    // then applies it.
    cards->current = 3.0f;
    cards->Refresh(false, true);

    // What the orientation layout and the resolution choice say about this screen.
    engine::Node* info = root.Find("OrientCard/Info");
    auto* resolution = root.AddComponent<game::DynamicSetResolution>();
    // The sizes are filled in before the level check, so the choice can draw on them.
    resolution->DesignList = {{720, 1280}, {540, 960}, {600, 1066}, {720, 1280}, {900, 1600}};
    resolution->CheckRAMRunLevel();
    layout->SetCallBreak([this, layout, info, resolution] {
        const bool portrait = layout->GetOrientation() == game::Orientation::PORTRAIT;
        const engine::Vec2 screen = m_App.ScreenSize();
        char text[256];
        // The buffer size is passed along, so longer text would be cut off and still be
        // terminated.
        std::snprintf(text, sizeof text,
                      "%s, %s hand\nscreen %d x %d\nmemory level %s\ndesign size %d x %d",
                      portrait ? "portrait" : "landscape",
                      layout->GetLeftRightHand() == game::LeftRightHand::Left ? "left" : "right",
                      static_cast<int>(screen.x), static_cast<int>(screen.y),
                      game::ToString(resolution->RAMLevel()), resolution->DesignWidth,
                      resolution->DesignHeight);
        SetText(info, text);
    });
    layout->CheckLeftRight();
    // Fills the panel at once, without waiting for the first hand switch three seconds later.
    layout->DoCallBreak();
    return true;
}

// Runs after Bind, which has already confirmed that the two widgets exist and has set the
// callbacks the motion triggers.
void FrameworkGalleryScene::StartMotion() {
    engine::Node& root = *m_Root.Get();
    // The carousel swipes on every 2.5 s; the card stack advances by itself.
    engine::NodeRef pages = root.Find("PageCard/Pages")->Ref();
    // The timer repeats without end but belongs to the node. The callback holds a reference that
    // yields null once the node is gone, not a plain pointer.
    m_App.Timers().Repeat(
        2.5,
        [pages] {
            if (engine::Node* n = pages.Get()) n->GetComponent<game::QKPageView>()->OnUpPage();
        },
        engine::TimerManager::kForever, engine::TimerManager::Clock::Game,
        engine::TimerManager::OwnedBy(*pages.Get()));
    // The hand switches sides every 3 s.
    engine::NodeRef layout = root.Find("OrientCard/Layout")->Ref();
    m_App.Timers().Repeat(
        3.0,
        [layout] {
            engine::Node* n = layout.Get();
            if (!n) return;
            auto* o = n->GetComponent<game::UIOrientation>();
            // The side is read from the layout each time, so the switching stays right even if
            // something else changed the hand in between.
            if (o->GetLeftRightHand() == game::LeftRightHand::Left) {
                o->DoRight();
            } else {
                o->DoLeft();
            }
            // Runs the callback set in Bind, so the panel names the new hand.
            o->DoCallBreak();
        },
        engine::TimerManager::kForever, engine::TimerManager::Clock::Game,
        engine::TimerManager::OwnedBy(*layout.Get()));
}

}  // namespace gallery
