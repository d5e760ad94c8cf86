#pragma once
// The theme page of the home screen: the album list in a grid of two, its three tabs (all,
// locked, favourites) with a blank text for an empty tab, the style filter button with
// the number of chosen styles, the row of chosen style icons, and the filter panel where
// the player picks styles (a pending choice until confirmed; cancel brings back the one in
// force, reset clears the toggles). The tab, the filter and the lists themselves live in
// the stage service, so the page looks the same after a game.

#include <array>
#include <vector>

#include "engine/Component.h"
#include "game/gameplay/ThemeStyle.h"
#include "game/gameplay/ThemeTag.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class ScrollList;
class Themeitem;

class ThemePage : public engine::Component {
public:
    static constexpr int TabCount = 3;
    static constexpr int StyleCount = 6;
    // The list area's top inset without and with the style icon row.
    static constexpr float ListTop = 128.0f;
    static constexpr float ListTopWithStyles = 226.0f;

    // Binds the page's parts (once); false when the template lacks one (logged).
    bool Setup();

    // The page comes into view: style row and album list reloaded, the list where the
    // player left it.
    void Show();
    // Keeps the list's position for the next Show (the home form closing).
    void SavePosition();
    // Re-reads the filter and tab and redraws the album list and the style row.
    void Reload();
    void ReloadThemeList();
    void ReloadStyleList();

    // ---- handlers
    void OnThemeTabClick(int tag);
    void OnFilterClick();
    void OnStyleToggle(int style, bool on);
    void OnFilterConfirm();
    void OnFilterCancel();
    void OnFilterReset();
    // The bottom menu grew by `height` (the banner strip): the page ends above it, the
    // filter panel still covers the whole screen.
    void RaiseBottom(float height);
    // Closes the filter panel without touching the choice (the home form opening).
    void HideFilterPanel();
    // Marks the tab in force.
    void MarkTabs();

    // ---- what the page shows (tests read these)
    ScrollList* ThemeList() const { return m_ThemeList; }
    ScrollList* StyleList() const { return m_StyleList; }
    engine::Node* FilterPanel() const { return m_FilterPanel; }
    engine::Node* BlankTips() const { return m_BlankTips; }
    engine::Text* BlankText() const { return m_BlankText; }
    engine::Node* CountBadge() const { return m_CountBadge; }
    engine::Text* CountText() const { return m_CountText; }
    engine::Button* TabButton(int tag) const;
    engine::Button* FilterButton() const { return m_FilterBtn; }
    engine::Toggle* StyleToggle(int style) const;
    engine::Button* ConfirmButton() const { return m_ConfirmBtn; }
    engine::Button* CancelButton() const { return m_CancelBtn; }
    engine::Button* ResetButton() const { return m_ResetBtn; }
    const std::vector<ThemeStyle>& PendingStyles() const { return m_Pending; }
    // The shown cell of album `themeId`, or null.
    Themeitem* FindItem(int themeId) const;

private:
    struct Tab {
        engine::Button* button = nullptr;
        engine::Image* back = nullptr;
        engine::Text* label = nullptr;
    };
    struct StyleOption {
        engine::Toggle* toggle = nullptr;
        engine::Text* label = nullptr;
    };

    void Update(const engine::FrameTime& time) override;
    void WireLists();
    // The blank text of an empty list on tab `tag`.
    static const char* BlankKey(int tag);
    // Puts every toggle back to the choice in force; the pending choice follows.
    void RestoreToggles();
    void PlaceListArea(bool withStyles);
    void ShowCountBadge();

    bool m_SetupDone = false;
    bool m_SetupOk = false;
    std::array<Tab, TabCount> m_Tabs{};
    std::array<StyleOption, StyleCount> m_Styles{};
    ScrollList* m_ThemeList = nullptr;
    ScrollList* m_StyleList = nullptr;
    engine::Node* m_StyleRow = nullptr;
    engine::Node* m_ListArea = nullptr;
    engine::Node* m_BlankTips = nullptr;
    engine::Text* m_BlankText = nullptr;
    engine::Button* m_FilterBtn = nullptr;
    engine::Node* m_CountBadge = nullptr;
    engine::Text* m_CountText = nullptr;
    engine::Node* m_FilterPanel = nullptr;
    engine::Button* m_ConfirmBtn = nullptr;
    engine::Button* m_CancelBtn = nullptr;
    engine::Button* m_ResetBtn = nullptr;
    // The styles ticked in the panel, not yet in force.
    std::vector<ThemeStyle> m_Pending;
    // Set while the panel's toggles are put back in code, so no toggle echo reaches them.
    bool m_Applying = false;
    // A saved list position waits for the list to measure its view.
    bool m_RestorePending = false;
};

}  // namespace game
