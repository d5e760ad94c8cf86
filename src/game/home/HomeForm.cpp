/*
 * Drives the home screen: the daily card and stage list of the main page, the daily and theme
 * pages, the bottom menu, and a header that collapses as the list scrolls. OnInit binds the nodes,
 * OnOpen resets the state and fills the pages, and OnClose drops the subscriptions, timers and
 * tweens. OnUpdate counts two frames before FirstLayoutPass measures the list and scrolls it.
 * Scroll events move the header through MoveHeader and the end of a drag snaps it through
 * TweenHeader; both feed SetBannerY. The shown page, the chosen tab and its scroll position live
 * in GameService, so they outlast a closed form.
 */
#include "game/home/HomeForm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/App.h"
#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/TimerManager.h"
#include "engine/TweenEase.h"
#include "engine/TweenManager.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKDebug.h"
#include "game/app/QKEventArgs.h"
#include "game/app/QKNotification.h"
#include "game/app/UpdateResourceEventArgs.h"
#include "game/data/QKConfigComponent.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/ConfirmForm.h"
#include "game/home/DialogForms.h"
#include "game/home/StageBtn.h"
#include "game/home/StageListItem.h"
#include "game/home/ThemePage.h"
#include "game/platform/PlatformComponentBase.h"
#include "game/platform/PlatformInterface.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/EventScrollRect.h"
#include "game/ui/ScrollList.h"
#include "game/ui/SoundExtension.h"
#include "game/ui/UIUtils.h"
#include "game/util/QKTimeUtils.h"

namespace game {

using N = Constant::Notification;

namespace {

constexpr int kMusicHome = 1;
// The two handler ids are combined with `this` in the notification key, so one form can hold both
// subscriptions and drop each by the same key.
constexpr std::uintptr_t kHomeHandler = 1;
constexpr std::uintptr_t kCommonHandler = 2;
constexpr float kHeaderMoveSeconds = 0.25f;
constexpr float kHeaderValueSeconds = 0.3f;
// Sentinel for a tab whose scroll position was never stored. RestoreTabPosition compares it
// exactly, so it must stay outside the range ScrollTo can produce, which starts at 0.
constexpr float kNoSavedPosition = -10000.0f;
constexpr int kMenuDaily = 0;
constexpr int kMenuMain = 1;
constexpr int kMenuTheme = 2;
constexpr const char* kHeaderClip = "Collapse";
// Canvas units per second below which a coasting list no longer counts as scrolled.
constexpr float kFingerCrawlSpeed = 60.0f;

const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

GameService& Service() {
    return GameService::Instance();
}
PlayerService& Player() {
    return PlayerService::Instance();
}
GameServiceLinks& Links() {
    return GameServiceLinks::Current();
}
engine::App* App() {
    return engine::App::Current();
}

// A null node is skipped, so callers can pass whatever Bind found. For an engine::Node pointer
// this overload wins over the template below, because a non-template function is preferred on an
// equal match.
void SetActive(engine::Node* node, bool active) {
    if (node != nullptr) node->SetActive(active);
}
template <typename T>
void SetActive(T* component, bool active) {
    if (component != nullptr) component->GetNode().SetActive(active);
}

void OpenForm(UIFormId id, std::any userData = {}) {
    GameServiceLinks::Call(Links().OpenUIForm, "OpenUIForm", id, std::move(userData));
}

// Rounds up, so a partly filled last row still counts. If PerRow were 3, 7 stages would give (7 +
// 2) / 3 = 3 rows, and 0 stages give 0.
int Rows(std::size_t count) {
    return static_cast<int>((count + StageListItem::PerRow - 1) / StageListItem::PerRow);
}

// The comparison is strict: the start moment itself already counts as a daily day.
bool BeforeDailyStart(const DateTime& now) {
    return now < GameService::DailyStartTime;
}

// Nodes other than Daily and Theme fall to the main tag, which matches ShowPage, where they end on
// the main page as well.
int MenuTagOf(HomeNode node) {
    switch (node) {
        case HomeNode::Daily:
            return kMenuDaily;
        case HomeNode::Theme:
            return kMenuTheme;
        default:
            return kMenuMain;
    }
}

}  // namespace

void HomeForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<HomeForm>(); });
}

// ------------------------------------------------------------------------------ creation

void HomeForm::OnInit(const std::any& userData) {
    UGuiForm::OnInit(userData);
    Bind();
    BindList();
    // The flag is static, so the creation event is sent for the first form instance and not again
    // when the form is built anew.
    if (s_FirstCreate) {
        s_FirstCreate = false;
        ResultForms::OnEvent(StatisticsEvent::HomeCreate);
    }
}

// Looks up the nodes by path and wires the clicks. A failed lookup is gathered in `bind` and
// logged once at the end instead of stopping the form, which is why the other methods test their
// pointers before use.
void HomeForm::Bind() {
    engine::FormBinding bind(GetNode());
    m_Bg = bind.Get<engine::Image>("Bg");
    m_MainPage = bind.GetNode("MainPage");
    m_DailyPage = bind.GetNode("DailyPage");
    m_MoveNode = bind.GetNode("MainPage/MoveNode");
    m_HeaderAnim = bind.Get<engine::Animator>("MainPage/MoveNode");
    const std::string card = "MainPage/MoveNode/DailyCard/";
    m_DailyImg = bind.Get<engine::Image>(card + "PicFrame/DailyImg");
    m_DayText = bind.Get<engine::Text>(card + "Date/DayText");
    m_MonthText = bind.Get<engine::Text>(card + "Date/MonthText");
    m_DailyFinish = bind.GetNode(card + "FinishMark");
    m_DailyPlayBtn = bind.OnClick(card + "PlayBtn", [this] { OnMainDailyStartBtnClick(); });
    m_DailyPlayText = bind.Get<engine::Text>(card + "PlayBtn/Label");
    bind.OnClick(card + "PicFrame", [this] { OnMainDailyStartBtnClick(); });
    const std::string compact = "MainPage/MoveNode/CompactCard/";
    m_DailyImgS = bind.Get<engine::Image>(compact + "PicFrame/DailyImg");
    m_DayTextS = bind.Get<engine::Text>(compact + "DayText");
    m_MonthTextS = bind.Get<engine::Text>(compact + "MonthText");
    m_DailyFinishS = bind.GetNode(compact + "FinishMark");
    m_DailyPlayBtnS = bind.OnClick(compact + "PlayBtn", [this] { OnMainDailyStartBtnClick(); });

    m_SettingBtn = bind.OnClick("TopBar/SettingBtn", [this] { OnSettingClick(); });
    m_RemoveAdBtn = bind.OnClick("TopBar/RemoveAdBtn", [this] { OnRemoveAdClick(); });
    m_CupBtn = bind.OnClick("TopBar/CupBtn", [this] { OnCupClick(); });
    m_CupRedDot = bind.GetNode("TopBar/CupBtn/RedDot");

    m_ListPanel = bind.GetNode("MainPage/ListPanel");
    m_ListArea = bind.GetNode("MainPage/ListPanel/ListArea");
    for (int tag = 0; tag < TabCount; ++tag) {
        const std::string path = "MainPage/ListPanel/Tabs/Tab" + std::to_string(tag);
        Tab& tab = m_Tabs[static_cast<std::size_t>(tag)];
        // `tag` is captured by value because the loop variable is gone by the time the button is
        // clicked.
        tab.button = bind.OnClick(path, [this, tag] { OnLevelMenuAction(tag); });
        tab.back = bind.Get<engine::Image>(path);
        tab.label = bind.Get<engine::Text>(path + "/Label");
    }
    m_EmptyTips = bind.GetNode("MainPage/ListPanel/ListArea/EmptyTips");
    m_EmptyTipsText = bind.Get<engine::Text>("MainPage/ListPanel/ListArea/EmptyTips/Text");
    m_MainStartBtn = bind.GetNode("MainPage/MainStartBtn");
    bind.OnClick("MainPage/MainStartBtn", [this] { OnMainStartBtnClick(); });
    m_MainStartNum = bind.Get<engine::Text>("MainPage/MainStartBtn/Num");
    m_Finger = bind.GetNode("Finger");

    m_Bottom = bind.GetNode("Bottom");
    m_BannerStrip = bind.GetNode("Bottom/BannerStrip");
    for (int tag = 0; tag < MenuCount; ++tag) {
        const std::string path = "Bottom/Menu/MenuBtn" + std::to_string(tag);
        Menu& menu = m_Menus[static_cast<std::size_t>(tag)];
        menu.button = bind.OnClick(path, [this, tag] { OnMenuClick(tag); });
        menu.back = bind.Get<engine::Image>(path);
        menu.icon = bind.Get<engine::Image>(path + "/Icon");
        menu.label = bind.Get<engine::Text>(path + "/Label");
    }
    m_ThemeRedDot = bind.GetNode("Bottom/Menu/MenuBtn2/RedDot");
    m_ThemePage = bind.Get<ThemePage>("ThemePage");
    if (!bind.Ok()) engine::Log::Error(bind.Error());
    if (m_DailyPage != nullptr) {
        // The daily page gets two ways back into this form: one switches to the main page, the
        // other lights the red dot on the cup button.
        m_Daily.Bind(
            *m_DailyPage, [this] { ShowPage(HomeNode::Main); },
            [this] { SetActive(m_CupRedDot, true); });
    }
    // These template values are the zero points for later layout work. They have to be read before
    // the banner or the header moves anything, since SetBannerY, RaiseUpBottom and HeaderOffset
    // all work relative to them.
    if (m_ListPanel != nullptr) m_PanelTop = m_ListPanel->Transform().OffsetMax().y;
    if (m_Bottom != nullptr) m_BottomInitHeight = m_Bottom->Transform().SizeDelta().y;
    if (m_MoveNode != nullptr) m_MoveBaseY = m_MoveNode->Transform().AnchoredPosition().y;
}

// Binds inside the list area and hooks the scroll events. m_ListWired is set on the last line, so
// it stays false when the area or one of its parts is missing.
void HomeForm::BindList() {
    if (m_ListArea == nullptr) return;
    engine::FormBinding bind(*m_ListArea);
    m_StageList = bind.Get<ScrollList>("StageList");
    m_ScrollRect = bind.Get<EventScrollRect>("StageList");
    if (!bind.Ok()) {
        engine::Log::Error(bind.Error());
        return;
    }
    m_StageList->onItemRender = [this](int row, engine::Node& item) {
        OnStageItemRender(row, item);
    };
    // The position carried by the event is dropped; OnListScrolled reads it through ContentY, the
    // same source ScrollTo and Snap use.
    m_ScrollRect->onValueChanged.Add([this](engine::Vec2) { OnListScrolled(); });
    m_ScrollRect->OnPointDown = [this] { OnListDragBegin(); };
    m_ScrollRect->OnPointUp = [this] { OnListDragEnd(); };
    m_ListWired = true;
}

// ------------------------------------------------------------------------ open and close

void HomeForm::OnOpen(const std::any& userData) {
    UGuiForm::OnOpen(userData);
    if (GameEntry::HasPlatform()) GameEntry::Platform().CMPPolicyRequest();
    // The loading screen closes on this, whichever way the player came here.
    UpdateResourceEventArgs::Post(this, UpdateResourceEventType::LoadResourceFinish);
    // Notifications are taken from here until OnClose; the guard inside Subscribe keeps a repeated
    // open from registering twice.
    Subscribe();
    // Has to run before InitMainNode and RefreshLevelMenu, which size the list from the service's
    // stage lists.
    Service().UpdateStageList();
    // Cells remembered from an earlier open are forgotten, so the start button check does not rely
    // on them before the rows render again and register their own.
    s_CurStageBtn = {};
    s_FirstUnsolvedBtn = {};
    m_RequestedThumbnails.clear();
    SetActive(m_CupRedDot, false);
    if (m_ThemePage != nullptr) m_ThemePage->HideFilterPanel();
    HideFinger();
    // Restarts the two-frame wait in OnUpdate, so the list is measured and positioned afresh on
    // each open.
    refreshScrollIndex = 0;
    // -100 marks that no drag origin is known yet; the first scroll that gets as far as the header
    // logic replaces it with the current position.
    initY = -100.0f;
    isTouchingScroll = false;
    InitMainNode();
    m_Daily.InitDailyNode();
    RefreshThemeRedDot();
    ShowPage(Service().curHomeNode);
    StartBannerCheck();
    RemoveAdReloadView();
    SetBannerY(bannerY);
    RefreshLevelMenu(Service().CurHomePageTag);
    if (m_ThemePage != nullptr) m_ThemePage->MarkTabs();
    SoundExtension::PlayMusic(kMusicHome);
    // A listener id of 0 means none is registered. The callback just sets a flag that OnUpdate
    // picks up, so several resizes within one frame cost a single measurement.
    if (engine::App* app = App(); app != nullptr && m_ResizeListener == 0) {
        m_ResizeListener = app->OnScreenResized.Add([this](int, int) { m_ResizePending = true; });
    }
}

void HomeForm::OnClose(bool isShutdown, const std::any& userData) {
    Unsubscribe();
    if (engine::App* app = App(); app != nullptr && m_ResizeListener != 0) {
        app->OnScreenResized.Remove(m_ResizeListener);
    }
    m_ResizeListener = 0;
    // The position is stored under the current tab in GameService, where RestoreTabPosition can
    // find it after the form is opened again.
    SaveTabPosition();
    if (m_ThemePage != nullptr) m_ThemePage->SavePosition();
    m_BannerTimer.Cancel();
    m_SnapTimer.Cancel();
    m_MoveTween.Kill();
    m_ValueTween.Kill();
    // Ends the remaining timers owned by this node, so no callback that captured `this` fires on a
    // closed form.
    if (engine::App* app = App()) app->Timers().CancelAll(&GetNode());
    UGuiForm::OnClose(isShutdown, userData);
}

// The flag pairs this with Unsubscribe: a second call changes nothing, and each key is registered
// at most once at a time.
void HomeForm::Subscribe() {
    if (m_Subscribed) return;
    m_Subscribed = true;
    QKNotification::SubscribeNotification(
        N::EventId_Home, QKNotification::Key(this, kHomeHandler),
        [this](const void* s, const framework::GameEventArgs& e) { OnHomeEvent(s, e); });
    QKNotification::SubscribeNotification(
        N::EventId_Common, QKNotification::Key(this, kCommonHandler),
        [this](const void* s, const framework::GameEventArgs& e) { OnCommonEvent(s, e); });
}

void HomeForm::Unsubscribe() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    QKNotification::UnsubscribeNotification(N::EventId_Home,
                                            QKNotification::Key(this, kHomeHandler));
    QKNotification::UnsubscribeNotification(N::EventId_Common,
                                            QKNotification::Key(this, kCommonHandler));
}

// Spreads the home notifications over the form. An event of another class is ignored, and one
// whose key matches no branch has no effect.
void HomeForm::OnHomeEvent(const void* sender, const framework::GameEventArgs& e) {
    (void)sender;
    const QKEventArgs* args = QKEventArgs::IsExactly(e);
    if (args == nullptr) return;
    const std::string& key = args->EventType;
    if (key == N::Home_ShowBanner) {
        RaiseUpBottom();
    } else if (key == N::Home_ShowMainStart) {
        SetMainStartVisible(true);
    } else if (key == N::Home_HideMainStart) {
        SetMainStartVisible(false);
    } else if (key == N::Home_RefreshMainDailyImg) {
        // Sent once a download settles: only an atlas confirmed today is shown.
        RefreshMainDailyImg(true);
    } else if (key == N::Home_RefreshMainListImg) {
        RefreshMainListImg();
    } else if (key == N::Home_RemoveAdReloadView) {
        RemoveAdReloadView();
    } else if (key == N::Home_ShowThemeRedDot) {
        SetActive(m_ThemeRedDot, true);
    } else if (key == N::Home_RefreshThemeList) {
        if (m_ThemePage != nullptr) m_ThemePage->Reload();
    } else if (key == N::Home_SelectDay) {
        // The pointer form of any_cast yields null when the payload has another type, so a
        // mismatched notification is skipped instead of throwing. The badge position below is
        // handled the same way.
        if (const auto* date = std::any_cast<DateTime>(&args->UserData)) m_Daily.OnSelectDay(*date);
    } else if (key == N::Home_ShowBadge) {
        if (const auto* at = std::any_cast<Vector3>(&args->UserData)) m_Daily.OnShowBadge(*at);
    } else if (key == N::Home_GetBadge) {
        m_Daily.OnGetBadge();
    } else if (key == N::Home_GetCup) {
        m_Daily.OnGetCup();
    } else if (key == N::Home_ChangeHomeNode) {
        ShowPage(Service().curHomeNode);
    } else if (key == N::ChangeBG) {
        ChangeBG();
    }
}

void HomeForm::OnCommonEvent(const void* sender, const framework::GameEventArgs& e) {
    (void)sender;
    const QKEventArgs* args = QKEventArgs::IsExactly(e);
    if (args == nullptr || args->EventType != N::Refresh_Language) return;
    // InitMainNode sizes the list for all stages and hides the start button. RefreshLevelMenu has
    // to follow it: that call sets the row count of the current tab again and requests the check
    // that can bring the button back.
    InitMainNode();
    RefreshLevelMenu(Service().CurHomePageTag);
    if (m_DailyPlayText != nullptr) m_DailyPlayText->SetText(ResultForms::Text("PlayKey"));
    // The album names and blank texts are written by code.
    if (m_ThemePage != nullptr) m_ThemePage->Reload();
    m_Daily.Relocalize();
}

// ------------------------------------------------------------------------------ pages

void HomeForm::OnMenuClick(int tag) {
    // A click on the page already shown ends here, without a sound, a statistics event or another
    // save of the theme page's position.
    if (tag == MenuTagOf(Service().curHomeNode)) return;
    ResultForms::PlayClick();
    if (tag == kMenuMain) {
        ShowPage(HomeNode::Main);
        return;
    }
    if (tag == kMenuTheme) {
        ShowPage(HomeNode::Theme);
        return;
    }
    ShowPage(HomeNode::Daily);
}

// Switches between the three pages, records the choice in GameService and marks the menu. A Theme
// request without a theme page falls through to the main page. A Daily request before the first
// daily day opens the error form and leaves the page, the menu and curHomeNode as they were.
void HomeForm::ShowPage(HomeNode node) {
    if (node == HomeNode::Theme && m_ThemePage != nullptr) {
        ShowThemePage();
        return;
    }
    if (node == HomeNode::Daily) {
        // Before the first daily day there is no calendar to show.
        if (BeforeDailyStart(QKTimeUtils::CurrentNetTime())) {
            OpenForm(UIFormId::NetErrorForm);
            return;
        }
        Service().curHomeNode = HomeNode::Daily;
        HideFinger();
        ResultForms::OnEvent(StatisticsEvent::HomeDailyShow);
        SetActive(m_MainPage, false);
        SetActive(m_ThemePage, false);
        SetActive(m_DailyPage, true);
        MarkMenu(kMenuDaily);
        return;
    }
    // The theme page's scroll position is taken before the page is hidden below.
    if (m_ThemePage != nullptr) m_ThemePage->SavePosition();
    Service().curHomeNode = HomeNode::Main;
    HideFinger();
    ResultForms::OnEvent(StatisticsEvent::HomeMainShow);
    SetActive(m_DailyPage, false);
    SetActive(m_MainPage, true);
    SetActive(m_ThemePage, false);
    MarkMenu(kMenuMain);
}

// Expects a non-null m_ThemePage, which ShowPage checks beforehand. Opening the page also counts
// as seeing the new themes, so the pending flag and the red dot are cleared together.
void HomeForm::ShowThemePage() {
    Service().curHomeNode = HomeNode::Theme;
    HideFinger();
    SetActive(m_MainPage, false);
    SetActive(m_DailyPage, false);
    SetActive(m_ThemePage, true);
    m_ThemePage->Show();
    Player().HaveAddThemeUnlockTime = false;
    SetActive(m_ThemeRedDot, false);
    ResultForms::OnEvent(StatisticsEvent::ThemePageShow);
    MarkMenu(kMenuTheme);
}

void HomeForm::MarkMenu(int selected) {
    for (int tag = 0; tag < MenuCount; ++tag) {
        Menu& menu = m_Menus[static_cast<std::size_t>(tag)];
        const bool on = tag == selected;
        if (menu.back != nullptr)
            UIUtils::ReplaceImageAtlasInModules(
                menu.back, on ? "Home/ui_newhome_btn_4" : "Home/ui_newhome_btn_3");
        if (menu.label != nullptr) menu.label->SetColor(on ? kWhite : UIUtils::HexColor("#A75320"));
        if (menu.icon != nullptr) menu.icon->SetColor(on ? kWhite : UIUtils::HexColor("#FFF8E3"));
    }
}

// The dot needs a reason, a newly added theme or no crown yet, and must not have been shown
// already. Showing it sets HaveShowRedDotThisTime, so the next open leaves it off; the
// Home_ShowThemeRedDot notification lights it regardless of that flag.
void HomeForm::RefreshThemeRedDot() {
    PlayerService& player = Player();
    const bool on = !player.HaveShowRedDotThisTime &&
                    (player.HaveAddThemeUnlockTime || !player.HasPlayeGetOneCrown());
    SetActive(m_ThemeRedDot, on);
    if (on) player.HaveShowRedDotThisTime = true;
}

void HomeForm::ChangeBG() {
    if (m_Bg == nullptr) return;
    // Forces the type into 0 to 4 before turning it into a picture number from 1 to 5. A BgType of
    // 7 becomes 4 and picks ui_Common_bg_5; -1 becomes 0 and picks ui_Common_bg_1.
    const int variant = std::clamp(GameService::BgType, 0, 4) + 1;
    UIUtils::ReplaceImageAtlasInModules(m_Bg, "Common/ui_Common_bg_" + std::to_string(variant));
}

void HomeForm::RemoveAdReloadView() {
    // Where no ads are shown there is nothing to remove.
    const bool ads = !GameEntryBase::HasPlatform() || !GameEntryBase::Platform().HasBridge() ||
                     GameEntryBase::Platform().Bridge().HasAdNetwork();
    SetActive(m_RemoveAdBtn, ads && !Player().Data.IsAdBlocking);
}

// ----------------------------------------------------------------------------- buttons

void HomeForm::OnMainStartBtnClick() {
    GameService& service = Service();
    // With every stage won there is nothing to start.
    if (!service.HaveUnsolvedStage()) return;
    ResultForms::PlayClick();
    service.InitStageGame(service.FirstUnsolvedStageID(), false);
    ResultForms::OnEvent(StatisticsEvent::HomeLevelStart);
}

void HomeForm::OnMainDailyStartBtnClick() {
    ResultForms::PlayClick();
    // One reading of the clock serves the start check, the finished check and the game itself, so
    // a midnight in between cannot check one day and start another.
    const DateTime now = QKTimeUtils::CurrentNetTime();
    if (BeforeDailyStart(now)) {
        OpenForm(UIFormId::NetErrorForm);
        return;
    }
    ResultForms::OnEvent(StatisticsEvent::HomeDailyStart);
    // A finished day is not started again from the card; the player is taken to the calendar
    // instead.
    if (Player().IsFinishDaily(now.Year(), now.Month(), now.Day())) {
        ShowPage(HomeNode::Daily);
        return;
    }
    Service().InitDailyGame(now);
}

void HomeForm::OnSettingClick() {
    ResultForms::PlayClick();
    OpenForm(UIFormId::SettingForm);
}

void HomeForm::OnRemoveAdClick() {
    ResultForms::PlayClick();
    ResultForms::OnEvent(StatisticsEvent::RemoveAdsClick);
    OpenForm(UIFormId::RemoveAdForm);
}

void HomeForm::OnCupClick() {
    ResultForms::PlayClick();
    if (BeforeDailyStart(QKTimeUtils::CurrentNetTime())) {
        OpenForm(UIFormId::NetErrorForm);
        return;
    }
    SetActive(m_CupRedDot, false);
    // Closing the awards over the main page counts as showing it again.
    std::function<void()> onClose = [] {
        if (GameService::Instance().curHomeNode == HomeNode::Main)
            ResultForms::OnEvent(StatisticsEvent::HomeMainShow);
    };
    OpenForm(UIFormId::AwardsForm, onClose);
    ResultForms::OnEvent(StatisticsEvent::HomeCupClick);
}

// --------------------------------------------------------------------------- main page

void HomeForm::InitMainNode() {
    GameService& service = Service();
    guideCD = 0.0f;
    if (m_StageList != nullptr) m_StageList->SetChildCount(Rows(service.AllStageIdList.size()));
    if (m_MainStartNum != nullptr)
        m_MainStartNum->SetText(std::to_string(service.FirstUnsolvedStageID()));
    const DateTime now = QKTimeUtils::CurrentNetTime();
    const std::string day = std::to_string(now.Day());
    const std::string month = GameService::GetMonthName(now.Month());
    for (engine::Text* t : {m_DayText, m_DayTextS}) ResultForms::SetText(t, day);
    for (engine::Text* t : {m_MonthText, m_MonthTextS}) ResultForms::SetText(t, month);
    SetMainStartVisible(false);
    if (BeforeDailyStart(now)) {
        ShowDailyPictures(false);
        SetActive(m_DailyFinish, false);
        SetActive(m_DailyFinishS, false);
        SetActive(m_DailyPlayBtn, false);
        SetActive(m_DailyPlayBtnS, false);
        return;
    }
    RefreshMainDailyImg(false);
    const bool finished = Player().IsFinishDaily(now.Year(), now.Month(), now.Day());
    SetActive(m_DailyFinish, finished);
    SetActive(m_DailyFinishS, finished);
    SetActive(m_DailyPlayBtn, !finished);
    SetActive(m_DailyPlayBtnS, !finished);
}

// Shows the day's picture only when its atlas is both recorded and present. InitMainNode accepts
// any recorded download, while the notification asks for the stricter update record. Every way out
// before the atlas check hides the pictures, so an older day's image does not linger.
void HomeForm::RefreshMainDailyImg(bool confirmedToday) {
    const DateTime now = QKTimeUtils::CurrentNetTime();
    if (BeforeDailyStart(now)) {
        ShowDailyPictures(false);
        return;
    }
    const std::string atlas = GameService::GetDailyAtlasName(now);
    const std::string path = GameService::GetAtlasPath(atlas);
    const bool recorded =
        confirmedToday ? Player().HasUpdateAsset(atlas) : Player().HasDownloadAsset(atlas);
    if (!recorded || !GameService::CheckHasAsset(path)) {
        ShowDailyPictures(false);
        return;
    }
    const std::string reference = atlas + "/" + GameService::GetDailyBgName(now);
    // The callbacks may run after the form's node is gone. They test this reference before
    // touching `this`.
    engine::NodeRef alive = GetNode().Ref();
    Service().CheckAtlasResIsExist(
        path, atlas,
        [this, alive, reference] {
            if (alive) ShowDailyPictures(true, reference);
        },
        [this, alive] {
            if (alive) ShowDailyPictures(false);
        });
}

void HomeForm::ShowDailyPictures(bool show, const std::string& reference) {
    for (engine::Image* img : {m_DailyImg, m_DailyImgS}) {
        if (img == nullptr) continue;
        img->GetNode().SetActive(show);
        if (show) UIUtils::ReplaceImageAtlasInModules(img, reference);
    }
}

// Makes `tag` the current tab: colours the tabs, resizes the list to that tab's stages and shows
// the tip when it is empty. It does not restore the tab's own scroll position; callers that want
// that call RestoreTabPosition afterwards.
void HomeForm::RefreshLevelMenu(int tag) {
    GameService& service = Service();
    tag = std::clamp(tag, 0, TabCount - 1);
    service.CurHomePageTag = tag;
    // The index must be set before GetStageIdList is read below, as that list is taken for the
    // selected tab.
    service.SetLeveIdx(tag);
    for (int k = 0; k < TabCount; ++k) {
        Tab& tab = m_Tabs[static_cast<std::size_t>(k)];
        const bool on = k == tag;
        if (tab.back != nullptr) tab.back->SetColor(on ? kWhite : UIUtils::HexColor("#8C4110"));
        if (tab.label != nullptr)
            tab.label->SetColor(on ? UIUtils::HexColor("#8C4110") : UIUtils::HexColor("#FFF2CE"));
    }
    const std::vector<int>& list = service.GetStageIdList();
    static constexpr std::array<const char*, TabCount> emptyKeys = {"", "UnsolvedTipsKey",
                                                                    "WonTipsKey", "LikeTipsKey"};
    // Tab 0 shows no tip even when its list is empty, so the first entry of the key table is not
    // used.
    const bool empty = list.empty() && tag != 0;
    SetActive(m_EmptyTips, empty);
    if (empty && m_EmptyTipsText != nullptr)
        m_EmptyTipsText->SetText(ResultForms::Text(emptyKeys[static_cast<std::size_t>(tag)]));
    // Leftover speed from the previous tab's flick would otherwise keep moving the new list.
    if (m_ScrollRect != nullptr) m_ScrollRect->StopMovement();
    if (m_StageList != nullptr) {
        m_StageList->SetChildCount(Rows(list.size()), true);
        // A shorter list cannot stay scrolled beyond its own end.
        ScrollTo(ContentY());
    }
    // A list too short to collapse the header could never bring it back.
    if (LayoutDone() && ContentHeight() < vpHeight && bannerY > 0.0f) ExpandHeader();
    mStageListValueChange = true;
}

void HomeForm::OnLevelMenuAction(int tag) {
    if (tag < 0 || tag >= TabCount) return;
    ResultForms::PlayClick();
    // The order is fixed: saving uses CurHomePageTag, which RefreshLevelMenu changes. Saving later
    // would store the old tab's position under the new tab.
    SaveTabPosition();
    RefreshLevelMenu(tag);
    RestoreTabPosition();
    HideFinger();
}

// Returns a reference into GameService, so SaveTabPosition writes through it and
// RestoreTabPosition reads the same slot. Tags outside 1 to 3 share the slot of the full list.
float& HomeForm::TabPosition(int tag) {
    GameService& s = Service();
    switch (tag) {
        case 1:
            return s.CurUnsolvedPagePosY;
        case 2:
            return s.CurWonPagePosY;
        case 3:
            return s.CurLikePagePosY;
        default:
            return s.CurAllPagePosY;
    }
}

void HomeForm::SaveTabPosition() {
    if (m_StageList == nullptr) return;
    TabPosition(Service().CurHomePageTag) = ContentY();
}

void HomeForm::RestoreTabPosition() {
    if (m_StageList == nullptr) return;
    const int tag = Service().CurHomePageTag;
    const float saved = TabPosition(tag);
    // Without a stored position the unsolved tab jumps to its top, while the other tabs stay where
    // RefreshLevelMenu's clamping left them.
    if (saved == kNoSavedPosition) {
        if (tag == 1) m_StageList->BackTop();
        return;
    }
    ScrollTo(saved);
}

// Moves the list to `y`, limited to what can be scrolled, and refreshes the visible rows. With a
// content height of 900 and a view of 600 the room is 300, so 450 becomes 300. With a content
// height of 400 the room would be negative; raising it to 0 keeps the clamp's bounds in order and
// puts the list at its top.
void HomeForm::ScrollTo(float y) {
    if (m_StageList == nullptr) return;
    // A list that became shorter since the position was saved cannot scroll as far.
    float room = ContentHeight();
    if (m_ScrollRect != nullptr) room -= m_ScrollRect->ViewSize().y;
    y = std::clamp(y, 0.0f, std::max(0.0f, room));
    m_StageList->SetCutContentPosition({m_StageList->GetCutContentPosition().x, y});
    m_StageList->RefreshViewItem();
}

float HomeForm::ContentY() const {
    return m_StageList != nullptr ? m_StageList->GetCutContentPosition().y : 0.0f;
}

float HomeForm::ContentHeight() const {
    return m_StageList != nullptr ? m_StageList->ContentSize().y : 0.0f;
}

// ------------------------------------------------------------------------- stage cells

void HomeForm::SetFirstUnsolvedBtn(StageBtn* btn) {
    s_CurStageBtn = btn != nullptr ? btn->GetNode().Ref() : engine::NodeRef{};
    s_FirstUnsolvedBtn = s_CurStageBtn;
}

StageBtn* HomeForm::CurStageBtn() {
    engine::Node* node = s_CurStageBtn.Get();
    return node != nullptr ? node->GetComponent<StageBtn>() : nullptr;
}

StageBtn* HomeForm::FirstUnsolvedBtn() {
    engine::Node* node = s_FirstUnsolvedBtn.Get();
    return node != nullptr ? node->GetComponent<StageBtn>() : nullptr;
}

// Looks through the rendered rows, so a stage scrolled out of the pool gives null even though it
// is in the list. Inactive rows and cells are skipped, whatever stage id they still hold.
StageBtn* HomeForm::FindCell(int stageId) const {
    if (m_StageList == nullptr) return nullptr;
    for (engine::Node* item : m_StageList->Items()) {
        if (item == nullptr || !item->ActiveInHierarchy()) continue;
        auto* row = item->GetComponent<StageListItem>();
        if (row == nullptr) continue;
        for (int k = 0; k < StageListItem::PerRow; ++k) {
            StageBtn* cell = row->Cell(k);
            if (cell != nullptr && cell->GetNode().ActiveInHierarchy() &&
                cell->StageId() == stageId)
                return cell;
        }
    }
    return nullptr;
}

void HomeForm::OnStageItemRender(int row, engine::Node& item) {
    RequestThumbnails(row);
    if (auto* stageRow = item.GetComponent<StageListItem>()) stageRow->Render(row);
}

// Asks for the missing thumbnail atlases of one row as it is rendered, so pictures are fetched as
// the player scrolls. Stages below FirstDownloadedStage and those beyond the next one to show are
// left out.
void HomeForm::RequestThumbnails(int row) {
    GameService& service = Service();
    const std::vector<int>& list = service.GetStageIdList();
    const int next = Player().NextShowStageId;
    for (int k = 0; k < StageListItem::PerRow; ++k) {
        const std::size_t idx = static_cast<std::size_t>(row * StageListItem::PerRow + k);
        if (idx >= list.size()) break;
        const int id = list[idx];
        if (id < StageBtn::FirstDownloadedStage || id > next) continue;
        const std::string atlas = GameService::GetStageSAtlasName(id);
        const bool present = GameService::CheckHasAsset(GameService::GetAtlasPath(atlas));
        // Both conditions are needed: an atlas that is present without a download record, or
        // recorded without being present, is requested again.
        if (present && Player().HasDownloadAsset(atlas)) continue;
        // One request per atlas while the form is open; the queue reports when it is in.
        // Without a queue nothing is asked, and a later row asks again.
        if (!Links().TryUpdateResources) {
            QKDebug::Log("HomeForm: no resource queue for the stage pictures " + atlas);
            continue;
        }
        if (!m_RequestedThumbnails.insert(atlas).second) continue;
        GameServiceLinks::Call(
            Links().TryUpdateResources, "TryUpdateResources", atlas,
            GameServiceLinks::DownloadCallback(
                [](CallBackStatus status, std::int64_t a, std::int64_t b, const std::string& name) {
                    // The callback captures nothing and goes through the PlayerService instance,
                    // so a download may finish after this form has closed.
                    PlayerService::Instance().OnFinishDownload(status, a, b, name);
                }),
            0);
    }
}

void HomeForm::RefreshMainListImg() {
    if (m_StageList == nullptr) return;
    for (engine::Node* item : m_StageList->Items()) {
        if (item == nullptr || !item->ActiveInHierarchy()) continue;
        if (auto* row = item->GetComponent<StageListItem>()) row->RefreshStageIcons();
    }
}

// ------------------------------------------------------------------------------ banner

bool HomeForm::CanShowBanner() const {
    if (ResultForms::CheckConfigAd(AdsType::AT_Banner_Bottom, Constant::AD::ba_001)) return true;
    return GameEntry::HasQKConfig() && GameEntry::QKConfig().AdConfigBool("CanShowBannerView");
}

// Shows the banner at once if it is allowed, otherwise polls on the real clock until it is. The
// old timer is cancelled first, so repeated opens do not leave two polls running.
void HomeForm::StartBannerCheck() {
    m_BannerTimer.Cancel();
    if (CanShowBanner()) {
        ShowBanner();
        return;
    }
    engine::App* app = App();
    if (app == nullptr) return;
    m_BannerTimer = app->Timers().Repeat(
        bannerPollSeconds,
        [this] {
            if (!CanShowBanner()) return;
            // The poll stops itself before showing the banner, so ShowBanner runs once for each
            // wait.
            m_BannerTimer.Cancel();
            ShowBanner();
        },
        engine::TimerManager::kForever, engine::TimerManager::Clock::Real,
        engine::TimerManager::OwnedBy(GetNode()));
}

void HomeForm::ShowBanner() {
    haveLoadBanner = true;
    GameServiceLinks::Call(Links().ShowAdToConfig, "ShowAdToConfig", AdsType::AT_Banner_Bottom,
                           std::string(Constant::AD::ba_001), [](CallBackStatus) {});
    RaiseUpBottom();
}

// Makes room for the banner strip at the bottom of the menu, the list, the theme and daily pages
// and the start button.
void HomeForm::RaiseUpBottom() {
    if (m_BannerStrip == nullptr || m_Bottom == nullptr) return;
    engine::RectTransform& strip = m_BannerStrip->Transform();
    // The strip's own height tells whether the room was already made. Several offsets below are
    // added to their present value, so a second pass would push the list and the start button up
    // twice.
    if (strip.SizeDelta().y >= bannerStripHeight) return;
    strip.SetSizeDelta({strip.SizeDelta().x, bannerStripHeight});
    // The menu and the list move up over the banner's strip.
    engine::RectTransform& bottom = m_Bottom->Transform();
    bottom.SetSizeDelta({bottom.SizeDelta().x, m_BottomInitHeight + bannerStripHeight});
    if (m_ListPanel != nullptr) {
        engine::RectTransform& panel = m_ListPanel->Transform();
        panel.SetOffsetMin({panel.OffsetMin().x, panel.OffsetMin().y + bannerStripHeight});
    }
    if (m_ThemePage != nullptr) m_ThemePage->RaiseBottom(bannerStripHeight);
    if (m_DailyPage != nullptr) {
        engine::RectTransform& daily = m_DailyPage->Transform();
        daily.SetOffsetMin({daily.OffsetMin().x, daily.OffsetMin().y + bannerStripHeight});
        // Called after the offset is set, so the pager reads the page's new size.
        m_Daily.OnViewportChanged();
    }
    if (m_MainStartBtn != nullptr) {
        engine::RectTransform& start = m_MainStartBtn->Transform();
        start.SetAnchoredPosition(
            {start.AnchoredPosition().x, start.AnchoredPosition().y + bannerStripHeight});
    }
    // The list lost this height at its bottom edge. MeasureList later assigns both values from the
    // measured area instead of adjusting them, so the strip is not subtracted twice.
    viewportInitHeight -= bannerStripHeight;
    vpHeight = viewportInitHeight + shortListExtra;
    SetBannerY(bannerY);
}

// --------------------------------------------------------------------- collapsing header

void HomeForm::SetBannerY(float v) {
    bannerY = std::clamp(v, 0.0f, maxBannerY);
    // The list grows upwards by exactly what the header gave up, so its top edge stays
    // under the header's lower edge.
    if (m_ListPanel != nullptr) {
        engine::RectTransform& panel = m_ListPanel->Transform();
        const float grow = bannerY / maxBannerY * bannerHeight;
        // Resizing the panel can raise the list's scroll event. The flag makes OnListScrolled
        // ignore it; otherwise the header's own movement would be taken for a scroll and move the
        // header again.
        m_Applying = true;
        panel.SetOffsetMax({panel.OffsetMax().x, m_PanelTop + grow});
        m_Applying = false;
    }
    if (m_HeaderAnim != nullptr) {
        // With speed 0 the clip does not run by itself; it just holds the pose for the given
        // fraction.
        m_HeaderAnim->SetSpeed(0.0f);
        m_HeaderAnim->Play(kHeaderClip, bannerY / maxBannerY);
    }
}

float HomeForm::HeaderOffset() const {
    return m_MoveNode != nullptr ? m_MoveNode->Transform().AnchoredPosition().y - m_MoveBaseY
                                 : 0.0f;
}

// Places the header at an offset from its template position and hands the same value to
// SetBannerY, so the card, the list edge and the clip stay in step.
void HomeForm::MoveHeader(float target) {
    if (m_MoveNode == nullptr) return;
    offsetMin = {0.0f, target};
    m_MoveNode->Transform().SetAnchoredPosition(
        {m_MoveNode->Transform().AnchoredPosition().x, m_MoveBaseY + target});
    SetBannerY(target);
}

// Follows the list with the header. It asks for a fresh start button check, hides the finger on a
// real move, and then derives the header's offset from how far the list went past initY.
void HomeForm::OnListScrolled() {
    if (m_Applying) return;
    mStageListValueChange = true;
    // The last crawl of a flick is no player's scroll: only a real move wakes the finger's
    // timer again.
    const bool crawling = m_ScrollRect != nullptr && !m_ScrollRect->IsDragging() &&
                          std::abs(m_ScrollRect->Velocity().y) < kFingerCrawlSpeed;
    if (!crawling) HideFinger();
    if (!LayoutDone() || m_MoveNode == nullptr) return;
    const float contentH = ContentHeight();
    // Content shorter than vpHeight leaves the header where it is, as such a list could not scroll
    // far enough to bring it back.
    if (contentH < vpHeight) return;
    const float y = ContentY();
    const bool dragging = m_ScrollRect != nullptr && m_ScrollRect->IsDragging();
    // Dragging beyond the end of the content snaps the header at once instead of following the
    // overscroll. Snap is told to skip its own end check, which would return in this very case.
    if (dragging && contentH - (y + viewportInitHeight) < 0.0f) {
        Snap(false);
        return;
    }
    if (initY == -100.0f) initY = y;
    const float current = HeaderOffset();
    float target = current;
    if (dragging && initY >= 0.0f) {
        if (y <= 0.0f) initY = 0.0f;
        // Scrolling back up starts the header's return from where the finger turned.
        if (y < initY) initY = y;
        // The header gives way by the distance scrolled since initY, up to bannerHeight. With
        // initY at 200 and y at 260 the target is 60, provided bannerHeight is at least that.
        target = std::clamp(y - initY, 0.0f, bannerHeight);
    } else if (initY < 0.0f) {
        target = std::clamp(y, 0.0f, bannerHeight);
    } else {
        return;
    }
    // Goes half of the remaining way on each scroll event, which smooths jumps. From offset 0 with
    // a target of 80, the header moves to 40, then 60, then 70.
    MoveHeader(current + (target - current) * 0.5f);
}

// The finger takes over: running header tweens and a pending snap are stopped, so they do not
// fight the scroll events.
void HomeForm::OnListDragBegin() {
    m_MoveTween.Kill();
    m_ValueTween.Kill();
    m_SnapTimer.Cancel();
    isTouchingScroll = true;
}

// The snap waits for snapDelay so that the list can coast on, and it judges the position at that
// later moment. Cancelling the earlier timer leaves one snap for several quick drags.
void HomeForm::OnListDragEnd() {
    engine::App* app = App();
    if (app == nullptr) return;
    m_SnapTimer.Cancel();
    m_SnapTimer = app->Timers().Once(
        snapDelay,
        [this] {
            Snap(true);
            isTouchingScroll = false;
        },
        engine::TimerManager::Clock::Real, engine::TimerManager::OwnedBy(GetNode()));
}

void HomeForm::ExpandHeader() {
    engine::App* app = App();
    if (app == nullptr || m_MoveNode == nullptr) return;
    // The current position becomes the new origin, so the next drag collapses the header from here
    // and not by the whole distance from the top.
    initY = std::max(ContentY(), 0.0f);
    TweenHeader(0.0f);
}

// Animates the header to `target`. The node's position and the banner value run as two tweens of
// 0.25 and 0.3 seconds, so the list edge settles shortly after the card. Old tweens are killed
// first, and the value tween starts from the present bannerY, so an interrupted move continues
// without a jump.
void HomeForm::TweenHeader(float target) {
    engine::App* app = App();
    if (app == nullptr || m_MoveNode == nullptr) return;
    m_MoveTween.Kill();
    m_ValueTween.Kill();
    const engine::Vec2 to{m_MoveNode->Transform().AnchoredPosition().x, m_MoveBaseY + target};
    m_MoveTween =
        engine::NodeTweens::MoveAnchored(app->Tweens(), *m_MoveNode, to, kHeaderMoveSeconds)
            .SetEase(engine::Ease::OutQuad);
    m_ValueTween =
        engine::NodeTweens::Value(app->Tweens(), GetNode(), bannerY, target, kHeaderValueSeconds,
                                  [this](float v) { SetBannerY(v); });
    offsetMin = {0.0f, target};
}

// Settles the header fully open or fully collapsed. Short lists are left alone and, with
// `checkEnd`, so is a list scrolled beyond its end.
void HomeForm::Snap(bool checkEnd) {
    engine::App* app = App();
    if (app == nullptr || m_MoveNode == nullptr) return;
    const float contentH = ContentHeight();
    if (contentH < vpHeight) return;
    const float y = ContentY();
    if (checkEnd && contentH - (y + viewportInitHeight) < 0.0f) return;
    // The header opens near the top of the list or when the list went less than half a header past
    // initY. With a halfBannerHeight of 100 and initY at 300, a y of 350 opens it and 450
    // collapses it.
    const bool expand = y < initY + halfBannerHeight || y < halfBannerHeight;
    const float target = expand ? 0.0f : bannerHeight;
    // An opened header takes the present position as the next origin. A collapsed one takes 0, so
    // a drag further down the list still gives the full bannerHeight as its target.
    initY = expand ? std::max(y, 0.0f) : 0.0f;
    TweenHeader(target);
}

// ---------------------------------------------------------------------- per-frame work

void HomeForm::AskToLeave() {
    ConfirmForm* prompt = ConfirmForm::Create();
    if (prompt == nullptr) return;
    prompt->SetText(DialogForms::Text("LeaveGameKey"), DialogForms::Text("LeaveKey"),
                    DialogForms::Text("CancelKey"), DialogForms::Text("TipsKey"));
    // The callback captures nothing and looks the app up again when the player answers, so it does
    // not depend on this form still being open.
    prompt->InitForm(true, [](bool leave) {
        if (!leave) return;
        if (engine::App* app = engine::App::Current()) app->Quit();
    });
}

void HomeForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    m_Daily.Update();
    // Escape on the home screen asks before the game closes.
    if (DialogForms::BackPressed(*this)) AskToLeave();
    // The first two frames after an open are left to layout. The first pass runs on the second
    // one, and resize, start button and finger work begins on the frame after it.
    if (refreshScrollIndex < 2) {
        ++refreshScrollIndex;
        if (refreshScrollIndex == 2) FirstLayoutPass();
        return;
    }
    if (m_ResizePending) {
        m_ResizePending = false;
        MeasureList();
    }
    // The time keeps adding up while nothing changes, so the first scroll after a pause is checked
    // at once. During a steady scroll the check runs no more than once in startCheckSeconds.
    mCheckStageListChangeTime += realElapseSeconds;
    if (mStageListValueChange && mCheckStageListChangeTime >= startCheckSeconds) {
        mCheckStageListChangeTime = 0.0f;
        mStageListValueChange = false;
        CheckMainStart();
    }
    UpdateFinger(realElapseSeconds);
}

// Derives the list's heights from the laid-out area. The position is read before the viewport is
// replaced and set again afterwards, limited to the new range.
void HomeForm::MeasureList() {
    if (m_StageList == nullptr || m_ListArea == nullptr) return;
    const float y = ContentY();
    // The list's height with the header expanded; the pool covers it at its tallest, with
    // the header collapsed.
    const float grow = bannerY / maxBannerY * bannerHeight;
    viewportInitHeight = m_ListArea->Transform().Size().y - grow;
    vpHeight = viewportInitHeight + shortListExtra;
    m_StageList->SetViewPort({viewportWidth, viewportInitHeight + bannerHeight});
    ScrollTo(y);
}

// Runs once layout has given the list area its size. It scrolls to the first unsolved stage when
// the current tab contains it, which takes precedence over the stored position; otherwise the
// tab's stored position is restored.
void HomeForm::FirstLayoutPass() {
    if (m_StageList == nullptr || m_ListArea == nullptr) return;
    MeasureList();
    spacing = m_StageList->RowSpace();
    SetBannerY(bannerY);
    GameService& service = Service();
    const std::vector<int>& list = service.GetStageIdList();
    const auto it = std::find(list.begin(), list.end(), service.FirstUnsolvedStageID());
    if (service.HaveUnsolvedStage() && it != list.end()) {
        // Integer division turns the place in the list into a row: at 3 stages a row, index 7 is
        // in row 2, so the list scrolls by two row pitches of spacing plus cellHeight.
        const int row = static_cast<int>(it - list.begin()) / StageListItem::PerRow;
        ScrollTo(static_cast<float>(row) * (spacing + cellHeight));
    } else {
        RestoreTabPosition();
    }
    mStageListValueChange = true;
}

// Any overlap with the list area counts, so a cell half cut off by the edge is still in view.
// Inactive cells are not, which also covers cells on a hidden main page.
bool HomeForm::CellInViewport(StageBtn* btn) const {
    if (btn == nullptr || m_ListArea == nullptr || !btn->GetNode().ActiveInHierarchy())
        return false;
    return btn->GetNode().Transform().WorldRect().Overlaps(m_ListArea->Transform().WorldRect());
}

// Shows the start button on the first two tabs while the first unsolved stage's cell is out of
// view. That button is a shortcut, so it goes away when the cell itself can be tapped.
void HomeForm::CheckMainStart() {
    GameService& service = Service();
    const int tag = service.CurHomePageTag;
    const bool listTab = tag == 0 || tag == 1;
    if (!service.HaveUnsolvedStage()) {
        SetMainStartVisible(false);
        return;
    }
    StageBtn* cur = CurStageBtn();
    // A row may have been reused for other stages since the cell was remembered. Comparing the
    // stage id catches that, and such a cell is treated as out of view.
    if (cur != nullptr && cur->StageId() == service.FirstUnsolvedStageID()) {
        SetMainStartVisible(listTab && !CellInViewport(cur));
        return;
    }
    SetMainStartVisible(listTab);
}

// The unsolved check is repeated here because the Home_ShowMainStart notification comes straight
// to this method without passing through CheckMainStart.
void HomeForm::SetMainStartVisible(bool visible) {
    // With every stage won there is no stage to start.
    if (!Service().HaveUnsolvedStage()) visible = false;
    SetActive(m_MainStartBtn, visible);
}

void HomeForm::HideFinger() {
    guideCD = 0.0f;
    SetActive(m_Finger, false);
}

// Shows the hint finger after fingerDelay seconds without a real scroll or page change. While it
// is visible the count stands still; HideFinger resets it. If no target is found the count stays
// past the delay, so the search repeats each frame until a target comes into view.
void HomeForm::UpdateFinger(float deltaTime) {
    if (m_Finger == nullptr || m_Finger->ActiveSelf()) return;
    if (Player().NextShowStageId > GameService::StageNum) return;
    // The album page has nothing for the finger to point at.
    if (Service().curHomeNode == HomeNode::Theme) return;
    guideCD += deltaTime;
    if (guideCD <= fingerDelay) return;
    GameService& service = Service();
    const int tag = service.CurHomePageTag;
    if (tag != 0 && tag != 1) return;
    // The start button is preferred over a cell. On the daily page neither is active in the
    // hierarchy, so the finger stays hidden there.
    if (m_MainStartBtn != nullptr && m_MainStartBtn->ActiveInHierarchy()) {
        PointFingerAt(m_MainStartBtn);
        return;
    }
    // The full list searches the rendered rows for NextShowStageId, while the unsolved tab uses
    // the cell registered through SetFirstUnsolvedBtn and confirms its stage id first.
    if (tag == 0) {
        StageBtn* cur = FindCell(Player().NextShowStageId);
        if (cur != nullptr && CellInViewport(cur)) PointFingerAt(&cur->GetNode());
        return;
    }
    StageBtn* first = FirstUnsolvedBtn();
    if (first != nullptr && first->StageId() == service.FirstUnsolvedStageID() &&
        CellInViewport(first))
        PointFingerAt(&first->GetNode());
}

bool HomeForm::PointFingerAt(engine::Node* target) {
    if (target == nullptr || m_Finger == nullptr) return false;
    const engine::RectTransform& rect = target->Transform();
    const engine::Rect r = rect.GetRect();
    // The fingertip rests on the target's lower right quarter.
    m_Finger->Transform().SetPosition(rect.LocalToWorld({r.x + r.w * 0.7f, r.y + r.h * 0.3f}));
    // Each time it comes back it taps its few rounds again, then keeps still.
    if (auto* tap = m_Finger->GetComponent<engine::Animator>()) tap->Replay();
    m_Finger->SetActive(true);
    return true;
}

// Gives null for a tag outside the tabs, and also when Bind did not find the button; MenuButton
// below keeps the same rule.
engine::Button* HomeForm::TabButton(int tag) const {
    if (tag < 0 || tag >= TabCount) return nullptr;
    return m_Tabs[static_cast<std::size_t>(tag)].button;
}

engine::Button* HomeForm::MenuButton(int tag) const {
    if (tag < 0 || tag >= MenuCount) return nullptr;
    return m_Menus[static_cast<std::size_t>(tag)].button;
}

}  // namespace game
