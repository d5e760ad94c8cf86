#pragma once
// The home screen (form 10001), hub of the game: the bottom menu of pages, the header with
// today's daily card that slides away as the stage list scrolls, the settings, remove-ads
// and cup buttons, the main start button for the first unsolved stage, the stage list with
// its four tabs (all, unsolved, won, liked), the theme page with the albums (ThemePage)
// and the pointing finger for an idle player.
// The page, the tab, the scroll position of each tab and the stage lists live in the stage
// service, so they survive the form being closed around a game.

#include <array>
#include <set>
#include <string>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/NodeRef.h"
#include "engine/TimerHandle.h"
#include "engine/Tween.h"
#include "game/gameplay/HomeNode.h"
#include "game/home/HomeDailyPage.h"
#include "game/ui/UGuiForm.h"

namespace engine {
class Animator;
class Button;
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace framework {
class GameEventArgs;
}

namespace game {

class EventScrollRect;
class ScrollList;
class StageBtn;
class ThemePage;

class HomeForm : public UGuiForm {
public:
    static constexpr const char* LogicName = "HomeForm";
    static constexpr float cellHeight = 268.0f;
    static constexpr float bannerHeight = 451.0f;
    static constexpr float halfBannerHeight = 144.0f;
    static constexpr float maxBannerY = 450.0f;
    static constexpr float viewportWidth = 976.0f;
    static constexpr float bannerStripHeight = 180.0f;
    static constexpr float shortListExtra = 804.0f;
    static constexpr double bannerPollSeconds = 5.0;
    static constexpr float fingerDelay = 3.0f;
    static constexpr float startCheckSeconds = 0.2f;
    static constexpr float snapDelay = 0.25f;
    static constexpr int TabCount = 4;
    static constexpr int MenuCount = 3;

    static void Register();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    // The prompt before the game closes (Escape on this screen).
    static void AskToLeave();

    // ---- handlers
    void OnMenuClick(int tag);
    void OnMainStartBtnClick();
    void OnMainDailyStartBtnClick();
    void OnLevelMenuAction(int tag);
    void OnSettingClick();
    void OnRemoveAdClick();
    void OnCupClick();

    // ---- main page
    void InitMainNode();
    void RefreshLevelMenu(int tag);
    // `confirmedToday`: the atlas must be in today's updated groups, not merely downloaded once.
    void RefreshMainDailyImg(bool confirmedToday);
    void RefreshMainListImg();
    void RaiseUpBottom();
    // Applies a collapse value of the header (0 expanded … 450).
    void SetBannerY(float v);

    // ---- the stage cells that show the first unsolved stage
    static void SetFirstUnsolvedBtn(StageBtn* btn);
    static StageBtn* CurStageBtn();
    static StageBtn* FirstUnsolvedBtn();

    // ---- what the screen shows (tests read these)
    ScrollList* StageList() const { return m_StageList; }
    engine::Node* MainStartBtn() const { return m_MainStartBtn; }
    engine::Node* Finger() const { return m_Finger; }
    engine::Node* EmptyTips() const { return m_EmptyTips; }
    engine::Node* MoveNode() const { return m_MoveNode; }
    engine::Button* TabButton(int tag) const;
    engine::Button* MenuButton(int tag) const;
    ThemePage* Theme() const { return m_ThemePage; }
    float BannerY() const { return bannerY; }
    // How far the header has moved up from its place.
    float HeaderOffset() const;
    float ViewportInitHeight() const { return viewportInitHeight; }
    float VpHeight() const { return vpHeight; }
    bool LayoutDone() const { return refreshScrollIndex >= 2; }
    bool HaveLoadBanner() const { return haveLoadBanner; }
    // The stage cell showing `stageId`, or null when no visible row shows it.
    StageBtn* FindCell(int stageId) const;
    HomeDailyPage& DailyPage() { return m_Daily; }
    engine::Node* DailyPageNode() const { return m_DailyPage; }
    engine::Node* MainPage() const { return m_MainPage; }
    engine::Node* CupRedDot() const { return m_CupRedDot; }
    engine::Button* CupButton() const { return m_CupBtn; }

private:
    struct Tab {
        engine::Button* button = nullptr;
        engine::Image* back = nullptr;
        engine::Text* label = nullptr;
    };
    struct Menu {
        engine::Button* button = nullptr;
        engine::Image* back = nullptr;
        engine::Image* icon = nullptr;
        engine::Text* label = nullptr;
    };

    void Bind();
    void BindList();
    void Subscribe();
    void Unsubscribe();
    void OnHomeEvent(const void* sender, const framework::GameEventArgs& e);
    void OnCommonEvent(const void* sender, const framework::GameEventArgs& e);
    void ShowPage(HomeNode node);
    void ShowThemePage();
    void MarkMenu(int tag);
    void StartBannerCheck();
    bool CanShowBanner() const;
    void ShowBanner();
    void ChangeBG();
    void RemoveAdReloadView();
    void RefreshThemeRedDot();
    void ShowDailyPictures(bool show, const std::string& reference = {});

    // List wiring.
    void OnStageItemRender(int row, engine::Node& item);
    void RequestThumbnails(int row);
    void OnListScrolled();
    void OnListDragBegin();
    void OnListDragEnd();
    void FirstLayoutPass();
    // Measures the list viewport again (first layout, window resized).
    void MeasureList();
    void SaveTabPosition();
    void RestoreTabPosition();
    float& TabPosition(int tag);
    float ContentY() const;
    float ContentHeight() const;
    void Snap(bool checkEnd);
    void ExpandHeader();
    // Slides the header to `target` (0 expanded … bannerHeight) and the collapse value with it.
    void TweenHeader(float target);
    void MoveHeader(float target);
    void ScrollTo(float y);
    void CheckMainStart();
    void UpdateFinger(float deltaTime);
    void HideFinger();
    bool PointFingerAt(engine::Node* target);
    bool CellInViewport(StageBtn* btn) const;
    void SetMainStartVisible(bool visible);

    // ---- layout
    engine::Image* m_Bg = nullptr;
    engine::Node* m_MainPage = nullptr;
    engine::Node* m_DailyPage = nullptr;
    HomeDailyPage m_Daily;
    engine::Node* m_MoveNode = nullptr;
    engine::Animator* m_HeaderAnim = nullptr;
    engine::Image* m_DailyImg = nullptr;
    engine::Image* m_DailyImgS = nullptr;
    engine::Text* m_DayText = nullptr;
    engine::Text* m_MonthText = nullptr;
    engine::Text* m_DayTextS = nullptr;
    engine::Text* m_MonthTextS = nullptr;
    engine::Node* m_DailyFinish = nullptr;
    engine::Node* m_DailyFinishS = nullptr;
    engine::Button* m_DailyPlayBtn = nullptr;
    engine::Button* m_DailyPlayBtnS = nullptr;
    engine::Text* m_DailyPlayText = nullptr;
    engine::Button* m_SettingBtn = nullptr;
    engine::Button* m_RemoveAdBtn = nullptr;
    engine::Button* m_CupBtn = nullptr;
    engine::Node* m_CupRedDot = nullptr;
    engine::Node* m_ThemeRedDot = nullptr;
    ThemePage* m_ThemePage = nullptr;
    engine::Node* m_ListPanel = nullptr;
    engine::Node* m_ListArea = nullptr;
    engine::Node* m_MainStartBtn = nullptr;
    engine::Text* m_MainStartNum = nullptr;
    engine::Node* m_Finger = nullptr;
    engine::Node* m_EmptyTips = nullptr;
    engine::Text* m_EmptyTipsText = nullptr;
    engine::Node* m_Bottom = nullptr;
    engine::Node* m_BannerStrip = nullptr;
    std::array<Tab, TabCount> m_Tabs{};
    std::array<Menu, MenuCount> m_Menus{};
    ScrollList* m_StageList = nullptr;
    EventScrollRect* m_ScrollRect = nullptr;

    // ---- state
    float guideCD = 0.0f;
    float mCheckStageListChangeTime = 0.0f;
    bool mStageListValueChange = false;
    float bannerY = 0.0f;
    float viewportInitHeight = 1327.0f;
    float vpHeight = 1327.0f + shortListExtra;
    float initY = -100.0f;
    engine::Vec2 offsetMin;
    bool isTouchingScroll = false;
    bool haveLoadBanner = false;
    int refreshScrollIndex = 0;
    float spacing = 30.0f;
    // The list panel's top inset with the header expanded.
    float m_PanelTop = 0.0f;
    float m_BottomInitHeight = 0.0f;
    float m_MoveBaseY = 0.0f;
    bool m_Subscribed = false;
    bool m_ListWired = false;
    bool m_Applying = false;
    bool m_ResizePending = false;
    engine::ListenerId m_ResizeListener = 0;
    engine::TimerHandle m_BannerTimer;
    engine::TimerHandle m_SnapTimer;
    engine::Tween m_MoveTween;
    engine::Tween m_ValueTween;
    std::set<std::string> m_RequestedThumbnails;

    static inline engine::NodeRef s_CurStageBtn;
    static inline engine::NodeRef s_FirstUnsolvedBtn;
    static inline bool s_FirstCreate = true;
};

}  // namespace game
