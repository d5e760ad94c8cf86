/*
 * Runs the album list with its tabs and its style filter. The chosen tab, the filter in force and
 * the saved scroll position live in GameService, so handlers write there first and then reload
 * what depends on it. Choices in the filter panel collect in m_Pending and reach the service only
 * on confirming; cancelling or hiding the panel puts the filter in force back. Nearly every entry
 * point goes through Setup, which binds the nodes once. A saved scroll position is applied in
 * Update, once the list has a height.
 */
#include "game/home/ThemePage.h"

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/FrameTime.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/StyleSelectitem.h"
#include "game/home/Themeitem.h"
#include "game/ui/FormOrientation.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UIUtils.h"

namespace game {

namespace {

// Indexed by tab number, so the order has to match ThemeTag. Entry 0 is also used on the other
// tabs when the filter is what hides their albums.
constexpr const char* kBlankKeys[ThemePage::TabCount] = {"AllTipsKey", "LockTipsKey",
                                                         "LoveTipsKey"};

GameService& Service() {
    return GameService::Instance();
}

}  // namespace

bool ThemePage::Setup() {
    if (m_SetupDone) return m_SetupOk;
    // Marked before the work begins, so a failed setup is not tried again: later calls get the
    // stored false and their callers return early.
    m_SetupDone = true;
    engine::FormBinding bind(GetNode());
    for (int tag = 0; tag < TabCount; ++tag) {
        const std::string path = "Header/Tabs/Tab" + std::to_string(tag);
        Tab& tab = m_Tabs[static_cast<std::size_t>(tag)];
        // `tag` is captured by value, so each button keeps its own number after the loop has moved
        // on.
        tab.button = bind.OnClick(path, [this, tag] { OnThemeTabClick(tag); });
        tab.back = bind.Get<engine::Image>(path);
        tab.label = bind.Get<engine::Text>(path + "/Label");
    }
    m_FilterBtn = bind.OnClick("Header/FilterBtn", [this] { OnFilterClick(); });
    m_CountBadge = bind.GetNode("Header/FilterBtn/Count");
    m_CountText = bind.Get<engine::Text>("Header/FilterBtn/Count/Text");
    m_StyleRow = bind.GetNode("StyleRow");
    m_StyleList = bind.Get<ScrollList>("StyleRow/List");
    m_ListArea = bind.GetNode("ListArea");
    m_ThemeList = bind.Get<ScrollList>("ListArea/ThemeList");
    m_BlankTips = bind.GetNode("ListArea/BlankTips");
    m_BlankText = bind.Get<engine::Text>("ListArea/BlankTips/Text");
    m_FilterPanel = bind.GetNode("FilterPanel");
    const std::string panel = "FilterPanel/Panel/";
    for (int style = 0; style < StyleCount; ++style) {
        const std::string path = panel + "Styles/Style" + std::to_string(style);
        StyleOption& option = m_Styles[static_cast<std::size_t>(style)];
        option.toggle = bind.OnToggled(path, [this, style](bool on) { OnStyleToggle(style, on); });
        option.label = bind.Get<engine::Text>(path + "/Label");
        if (auto* icon = bind.Get<engine::Image>(path + "/Icon"))
            UIUtils::ReplaceImageAtlasInModules(icon, StyleSelectitem::IconPath(style));
    }
    m_ConfirmBtn = bind.OnClick(panel + "ConfirmBtn", [this] { OnFilterConfirm(); });
    m_CancelBtn = bind.OnClick(panel + "CancelBtn", [this] { OnFilterCancel(); });
    m_ResetBtn = bind.OnClick(panel + "ResetBtn", [this] { OnFilterReset(); });
    bind.OnClick("FilterPanel/Bg", [this] { OnFilterCancel(); });
    // The filter's dim covers the whole window in a landscape one too.
    engine::Node* dim = m_FilterPanel ? m_FilterPanel->FindChild("Bg") : nullptr;
    if (auto* orientation = GetNode().GetComponentInParent<FormOrientation>(); orientation && dim) {
        orientation->AddFullWindowLayer(*dim);
    }
    m_SetupOk = bind.Ok();
    if (!m_SetupOk) {
        engine::Log::Error(bind.Error());
        return false;
    }
    // Runs only after all lookups succeeded, since it uses both lists without checking them.
    WireLists();
    return true;
}

void ThemePage::WireLists() {
    m_ThemeList->onItemRender = [](int index, engine::Node& item) {
        auto* cell = item.GetComponent<Themeitem>();
        if (cell == nullptr) return;
        // The service is asked at drawing time, so the callback stays right after the list is
        // rebuilt for another tab or filter. An index with no album hides the cell.
        const ThemeAtlasData* theme = Service().GetCurListThemeData(index);
        if (theme == nullptr) {
            cell->Clear();
            return;
        }
        cell->InitView(*theme);
    };
    m_StyleList->onItemRender = [](int index, engine::Node& item) {
        auto* cell = item.GetComponent<StyleSelectitem>();
        const auto& styles = Service().CurFilterStyles;
        if (cell == nullptr || index < 0 || index >= static_cast<int>(styles.size())) return;
        cell->InitView(static_cast<int>(styles[static_cast<std::size_t>(index)]));
    };
}

engine::Button* ThemePage::TabButton(int tag) const {
    if (tag < 0 || tag >= TabCount) return nullptr;
    return m_Tabs[static_cast<std::size_t>(tag)].button;
}

engine::Toggle* ThemePage::StyleToggle(int style) const {
    if (style < 0 || style >= StyleCount) return nullptr;
    return m_Styles[static_cast<std::size_t>(style)].toggle;
}

Themeitem* ThemePage::FindItem(int themeId) const {
    if (m_ThemeList == nullptr) return nullptr;
    // Searches the list's active items, not the albums themselves, so null can also mean that the
    // album is in the list but has no item on show.
    for (engine::Node* item : m_ThemeList->Items()) {
        auto* cell = item != nullptr ? item->GetComponent<Themeitem>() : nullptr;
        if (cell != nullptr && item->ActiveSelf() && cell->HasData() && cell->Data().ID == themeId)
            return cell;
    }
    return nullptr;
}

// --------------------------------------------------------------------------- showing

void ThemePage::Show() {
    if (!Setup()) return;
    MarkTabs();
    Reload();
    // Only noted here, because the list may not have been measured yet. Update does the scrolling,
    // and a tab change or a new filter calls it off.
    m_RestorePending = Service().CurThemePagePosY != HomeNavigationState::NoSavedPosition;
}

void ThemePage::SavePosition() {
    // A page that is not on screen leaves the saved position alone.
    if (!Setup() || !GetNode().ActiveInHierarchy()) return;
    Service().CurThemePagePosY = m_ThemeList->GetCutContentPosition().y;
}

void ThemePage::Update(const engine::FrameTime& time) {
    (void)time;
    // Without a view height the scroll room below would come out wrong, so the request stays
    // pending until there is one.
    if (!m_RestorePending || m_ThemeList == nullptr || m_ThemeList->ViewPort().y <= 0.0f) return;
    m_RestorePending = false;
    // The list may have become shorter since (an album unlocked off the Locked tab).
    const float room = m_ThemeList->ContentSize().y - m_ThemeList->ViewPort().y;
    // A saved position of 900 with content 1400 high in a view of 800 becomes 600, the furthest
    // the list can scroll. When everything fits, the room counts as 0 and the list stays at the
    // top.
    const float y = std::clamp(Service().CurThemePagePosY, 0.0f, std::max(room, 0.0f));
    m_ThemeList->SetCutContentPosition({m_ThemeList->GetCutContentPosition().x, y});
    m_ThemeList->RefreshViewItem();
}

void ThemePage::Reload() {
    if (!Setup()) return;
    ReloadStyleList();
    ReloadThemeList();
}

void ThemePage::ReloadThemeList() {
    if (!Setup()) return;
    GameService& service = Service();
    // Has to come before CurThemeCount is read and before the list draws, as both work on the
    // rebuilt list.
    service.ResetCurThemeList();
    // The clamp keeps the tab number a valid index for kBlankKeys, which BlankKey reads without a
    // check of its own.
    const int tag = std::clamp(static_cast<int>(service.CurThemePageTag), 0, TabCount - 1);
    const bool empty = service.CurThemeCount == 0;
    ResultForms::SetActive(m_BlankTips, empty);
    if (empty) m_BlankText->SetText(ResultForms::Text(BlankKey(tag)));
    m_ThemeList->SetChildCount(service.CurThemeCount, true);
    m_ThemeList->RefreshViewItem();
}

const char* ThemePage::BlankKey(int tag) {
    const GameService& service = Service();
    // When the tab has albums and only the style filter hides them, the filter is what
    // the player must change.
    const bool tabHasAlbums = std::any_of(service.AllThemeList.begin(), service.AllThemeList.end(),
                                          [tag](const ThemeAtlasData& theme) {
                                              if (tag == static_cast<int>(ThemeTag::Locked))
                                                  return theme.LockStatus == 0;
                                              if (tag == static_cast<int>(ThemeTag::Favorite))
                                                  return theme.Favorite;
                                              return true;
                                          });
    // If the Locked tab has two albums and the filter hides both, the text is "AllTipsKey". If it
    // has none at all, it is "LockTipsKey", whether a filter is set or not.
    if (!service.CurFilterStyles.empty() && tabHasAlbums) return kBlankKeys[0];
    return kBlankKeys[tag];
}

void ThemePage::ReloadStyleList() {
    if (!Setup()) return;
    const int count = static_cast<int>(Service().CurFilterStyles.size());
    ResultForms::SetActive(m_StyleRow, count > 0);
    // The list area moves down to make room when the row of chosen styles is shown, and back up
    // when the filter is empty.
    PlaceListArea(count > 0);
    m_StyleList->SetChildCount(count, true);
    m_StyleList->RefreshViewItem();
    ShowCountBadge();
}

void ThemePage::PlaceListArea(bool withStyles) {
    engine::RectTransform& rect = m_ListArea->Transform();
    const engine::Vec2 offset = rect.OffsetMax();
    const float top = withStyles ? ListTopWithStyles : ListTop;
    // Offsets grow upwards, so a top edge lying `top` below its anchor is stored as -top. Leaving
    // early when it is already there avoids setting the same layout again on each reload.
    if (offset.y == -top) return;
    rect.SetOffsetMax({offset.x, -top});
}

void ThemePage::ShowCountBadge() {
    const int count = static_cast<int>(Service().CurFilterStyles.size());
    ResultForms::SetActive(m_CountBadge, count > 0);
    if (count > 0) m_CountText->SetText(std::to_string(count));
}

void ThemePage::MarkTabs() {
    if (!Setup()) return;
    const int selected = static_cast<int>(Service().CurThemePageTag);
    for (int tag = 0; tag < TabCount; ++tag) {
        const Tab& tab = m_Tabs[static_cast<std::size_t>(tag)];
        const bool on = tag == selected;
        tab.back->SetColor(on ? engine::Color::White() : UIUtils::HexColor("#8C4110"));
        tab.label->SetColor(on ? UIUtils::HexColor("#8C4110") : UIUtils::HexColor("#FFF2CE"));
    }
}

// -------------------------------------------------------------------------- handlers

void ThemePage::OnThemeTabClick(int tag) {
    if (!Setup() || tag < 0 || tag >= TabCount) return;
    ResultForms::PlayClick();
    // Stored before the calls below, because MarkTabs and ReloadThemeList both read the tab from
    // the service.
    Service().CurThemePageTag = static_cast<ThemeTag>(tag);
    MarkTabs();
    ReloadThemeList();
    m_ThemeList->BackTop();
    // A new tab starts at the top, so a restore still waiting from Show must not scroll it
    // afterwards.
    m_RestorePending = false;
}

void ThemePage::OnFilterClick() {
    if (!Setup()) return;
    ResultForms::PlayClick();
    for (int style = 0; style < StyleCount; ++style) {
        m_Styles[static_cast<std::size_t>(style)].label->SetText(
            ResultForms::Text(GameService::StyleKeys[static_cast<std::size_t>(style)]));
    }
    // The panel opens on the choice in force.
    RestoreToggles();
    ResultForms::SetActive(m_FilterPanel, true);
}

void ThemePage::OnStyleToggle(int style, bool on) {
    // Changes made while RestoreToggles sets the toggles are not the player's and are ignored.
    if (m_Applying || style < 0 || style >= StyleCount) return;
    const auto value = static_cast<ThemeStyle>(style);
    const auto it = std::find(m_Pending.begin(), m_Pending.end(), value);
    // Adding only a missing style and erasing only a present one keeps each style in m_Pending at
    // most once, in the order chosen, and never erases end(). The tests on `on` exclude each
    // other, so `it` is not used again after push_back may have invalidated it.
    if (on && it == m_Pending.end()) m_Pending.push_back(value);
    if (!on && it != m_Pending.end()) m_Pending.erase(it);
}

void ThemePage::OnFilterConfirm() {
    if (!Setup()) return;
    ResultForms::PlayClick();
    ResultForms::SetActive(m_FilterPanel, false);
    // The filter must be in the service before the reloads: the style row, its badge and the album
    // list are all built from it.
    Service().SetStyleFilter(m_Pending);
    ReloadStyleList();
    ReloadThemeList();
    m_ThemeList->BackTop();
    m_RestorePending = false;
}

void ThemePage::OnFilterCancel() {
    if (!Setup()) return;
    ResultForms::PlayClick();
    ResultForms::SetActive(m_FilterPanel, false);
    // Throws away the unconfirmed choices, so that m_Pending and the toggles agree with the filter
    // in force again.
    RestoreToggles();
}

void ThemePage::RestoreToggles() {
    const auto& inForce = Service().CurFilterStyles;
    // m_Pending is copied whole from the filter and the toggles are then matched to it, without
    // notifications and with m_Applying set, so that OnStyleToggle does not edit the copy
    // meanwhile.
    m_Pending = inForce;
    m_Applying = true;
    for (int style = 0; style < StyleCount; ++style) {
        const bool on = std::find(inForce.begin(), inForce.end(), static_cast<ThemeStyle>(style)) !=
                        inForce.end();
        m_Styles[static_cast<std::size_t>(style)].toggle->SetIsOnWithoutNotify(on);
    }
    m_Applying = false;
}

void ThemePage::OnFilterReset() {
    if (!Setup()) return;
    ResultForms::PlayClick();
    // Uses the notifying setter, unlike RestoreToggles, because m_Pending is emptied through
    // OnStyleToggle. The filter in force does not change until the player confirms, so cancelling
    // still brings the old choice back.
    for (StyleOption& option : m_Styles) option.toggle->SetIsOn(false);
}

void ThemePage::RaiseBottom(float height) {
    engine::RectTransform& page = Transform();
    // Lifts the page's bottom edge by `height` and then lowers the filter panel's by the same
    // amount, so the panel still reaches as far down as before. With 150, a page offset of 0
    // becomes 150 and a panel offset of 0 becomes -150. Both changes are relative, so repeated
    // calls add up.
    page.SetOffsetMin({page.OffsetMin().x, page.OffsetMin().y + height});
    if (!Setup()) return;
    engine::RectTransform& panel = m_FilterPanel->Transform();
    panel.SetOffsetMin({panel.OffsetMin().x, panel.OffsetMin().y - height});
}

void ThemePage::HideFilterPanel() {
    if (!Setup()) return;
    // Does the same as cancelling but without the click sound, for closing the panel when the
    // player pressed nothing in it.
    ResultForms::SetActive(m_FilterPanel, false);
    RestoreToggles();
}

}  // namespace game
