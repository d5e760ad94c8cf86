#include <gtest/gtest.h>

#include "DialogFormTestBase.h"

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "framework/Language.h"
#include "framework/LocalizationComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/QKString.h"
#include "game/data/SettingManager.h"
#include "game/gameplay/DownloadResData.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/ThemeFinForm.h"
#include "game/home/HomeForm.h"
#include "game/home/ThemeAtlasForm.h"
#include "game/home/ThemeBtn.h"
#include "game/home/ThemePage.h"
#include "game/home/Themeitem.h"
#include "game/home/UnlockAtlasAdsForm.h"
#include "game/home/UnlockAtlasForm.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerService.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIUtils.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

// Album ids of the theme table used below (ids are table rows).
constexpr int kCozyHome = 0;     // free, style 5
constexpr int kSeaside = 1;      // free, styles 4 and 5, 10 pictures
constexpr int kSweetTreats = 3;  // locked, style 5, 6 pictures
constexpr int kFarmLife = 9;     // locked, styles 4 and 5
constexpr int kHarborTown = 11;  // locked, styles 5 and 4

// The theme page and the albums, driven by a player's taps on the real game: the pages'
// cells, the filter panel, the unlock dialogs and the album grid. Downloads are answered
// as finished at once (the picture packs themselves are the content tests' business) and
// rewarded videos with the answer the test chooses.
class ThemeAlbumsTest : public testing::DialogFormTestBase {
protected:
    void SetUp() override {
        DialogFormTestBase::SetUp();
        if (HasFatalFailure()) return;
        auto& links = GameServiceLinks::Current();
        auto forward = links.OpenUIForm;
        links.OpenUIForm = [this, forward](UIFormId id, std::any data) {
            m_Opens.push_back(id);
            if (id == UIFormId::DownloadResForm && !m_RealDownloads) {
                const auto* request = std::any_cast<DownloadResData>(&data);
                if (request != nullptr) m_Downloads.push_back(request->resName);
                if (request != nullptr && request->successCallback) request->successCallback();
                return;
            }
            if (id == UIFormId::MsgDialog) {
                if (const auto* text = std::any_cast<std::string>(&data))
                    m_Messages.push_back(*text);
                return;
            }
            if (forward) forward(id, std::move(data));
        };
        links.ShowAdToConfig = [this](AdsType type, const std::string& placement,
                                      std::function<void(CallBackStatus)> done) {
            if (type != AdsType::AT_RewardVideo) return;
            m_Videos.push_back(placement);
            if (done) done(m_VideoAnswer);
        };
    }

    // Gives the player a fresh record (tutorial done) changed by `setup`, builds the
    // album lists from it as a start does, and opens the home screen on the theme page.
    ThemePage& OpenThemePage(const std::function<void(PlayerData&)>& setup = {}) {
        PlayerService& player = PlayerService::Instance();
        player.Data = PlayerData::CreateNew(QKTimeUtils::CurrentTimeMillis());
        player.Data.FinishGuide = {true};
        if (setup) setup(player.Data);
        player.Save();
        GameService& service = GameService::Instance();
        service.CurFilterStyles.clear();
        service.CurThemePageTag = ThemeTag::All;
        service.InitDataTable();
        service.curHomeNode = HomeNode::Theme;
        UIExtension::OpenUIForm(UIFormId::HomeForm);
        for (int i = 0; i < kFormFrames && (Home() == nullptr || !Home()->LayoutDone()); ++i)
            App().Step();
        if (Home() == nullptr) throw std::runtime_error("the home screen did not open");
        App().StepSeconds(0.5f);
        WaitPictures();
        return *Home()->Theme();
    }

    // The covers load on a worker thread: frames are stepped until they are in.
    void WaitPictures() {
        for (int i = 0;
             i < kLoadFrames && !UIUtils::HasAtlas(GameService::GetALLThemeCoverAtlasName()); ++i)
            App().Step();
        App().StepFrames(2);
    }

    HomeForm* Home() const { return Get<HomeForm>(UIFormId::HomeForm); }
    ThemeAtlasForm* Album() const { return Get<ThemeAtlasForm>(UIFormId::ThemeAtlasForm); }

    // The album ids the theme list shows, in order.
    static std::vector<int> Shown() {
        std::vector<int> ids;
        const GameService& service = GameService::Instance();
        for (int i = 0; i < service.CurThemeCount; ++i) ids.push_back(service.CurThemeList[i].ID);
        return ids;
    }
    static std::vector<int> DisplayOrder() {
        std::vector<int> ids;
        for (const ThemeAtlasData& theme : GameService::Instance().AllThemeList)
            ids.push_back(theme.ID);
        return ids;
    }
    static int PositionOf(int id) {
        const auto order = DisplayOrder();
        return static_cast<int>(std::find(order.begin(), order.end(), id) - order.begin());
    }

    void TapItem(ThemePage& page, int themeId) {
        const auto shown = Shown();
        const auto at = std::find(shown.begin(), shown.end(), themeId);
        ASSERT_NE(at, shown.end()) << "album " << themeId << " is not listed";
        page.ThemeList()->JumpToViewItem(static_cast<int>(at - shown.begin()), 0.5f);
        App().StepFrames(3);
        WaitPictures();
        Themeitem* item = page.FindItem(themeId);
        ASSERT_NE(item, nullptr) << "album " << themeId << " is not on screen";
        TapNode(&item->GetNode(), "album " + std::to_string(themeId));
        App().StepSeconds(0.6f);
    }
    void Tap(engine::Component* widget, const std::string& what) {
        ASSERT_NE(widget, nullptr) << what;
        TapNode(&widget->GetNode(), what);
        App().StepSeconds(0.4f);
    }
    ThemeAtlasForm& WaitAlbum() {
        ThemeAtlasForm& album = WaitFor<ThemeAtlasForm>(UIFormId::ThemeAtlasForm);
        for (int i = 0; i < kFormFrames && !album.FrontierPlaced(); ++i) App().Step();
        App().StepSeconds(0.4f);
        return album;
    }
    bool Opened(UIFormId id) const {
        return std::find(m_Opens.begin(), m_Opens.end(), id) != m_Opens.end();
    }
    static void Unlocked(PlayerData& data, int themeId, int played = 0) {
        ThemeAtlasUserData entry;
        entry.ThemeId = themeId;
        entry.LockStatus = 1;
        entry.PlayedLvNum = played;
        data.ThemeUserList.push_back(entry);
    }

    std::vector<UIFormId> m_Opens;
    std::vector<std::string> m_Downloads;
    std::vector<std::string> m_Videos;
    CallBackStatus m_VideoAnswer = CallBackStatus::CALL_SUCCESS;
    // Downloads go through the real download form and the content server.
    bool m_RealDownloads = false;
};

// A first start: both free albums are open at 0 % with their entries made, the locked
// ones show their lock, and every album of the table is listed, open ones first.
TEST_F(ThemeAlbumsTest, TheFreeAlbumsAreOpenOnTheFirstStart) {
    ThemePage& page = OpenThemePage();
    PlayerService& player = PlayerService::Instance();
    ThemeAtlasUserData* entry = nullptr;
    EXPECT_TRUE(player.TryGetUnlockedTheme(kCozyHome, entry));
    EXPECT_TRUE(player.TryGetUnlockedTheme(kSeaside, entry));
    EXPECT_FALSE(player.TryGetUnlockedTheme(kSweetTreats, entry));
    const auto order = DisplayOrder();
    ASSERT_GE(order.size(), 12u);
    EXPECT_EQ(order[0], kCozyHome);
    EXPECT_EQ(order[1], kSeaside);
    EXPECT_EQ(Shown(), order);
    EXPECT_FALSE(page.BlankTips()->ActiveSelf());

    Themeitem* free = page.FindItem(kCozyHome);
    ASSERT_NE(free, nullptr);
    EXPECT_TRUE(free->Progress()->GetNode().ActiveInHierarchy());
    EXPECT_EQ(free->ProgressText()->GetText(), "0%");
    EXPECT_FALSE(free->LockImg()->GetNode().ActiveSelf());
    EXPECT_TRUE(free->LikeToggle()->GetNode().ActiveSelf());
    EXPECT_EQ(free->NameText()->GetText(), Localized("Theme_CozyHome"));
    Themeitem* locked = page.FindItem(order[2]);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->LockImg()->GetNode().ActiveSelf());
    EXPECT_FALSE(locked->Progress()->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(locked->LikeToggle()->GetNode().ActiveSelf());
    Shot("theme_page");

    // The free album opens without a download; its first picture starts at once.
    TapItem(page, kCozyHome);
    ThemeAtlasForm& album = WaitAlbum();
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::HomeForm));
    EXPECT_EQ(album.TitleText()->GetText(), Localized("Theme_CozyHome"));
    EXPECT_EQ(album.StageList()->ChildCount(), 8);
    EXPECT_TRUE(m_Downloads.empty());
    Shot("theme_album");
}

// Two styles keep only the albums having both; the Locked tab narrows that to the locked
// ones. Cancel brings the panel back to the filter in force, reset clears the toggles.
TEST_F(ThemeAlbumsTest, TwoStylesAndTheLockedTabNarrowTheList) {
    ThemePage& page = OpenThemePage();
    Tap(page.FilterButton(), "filter button");
    ASSERT_TRUE(page.FilterPanel()->ActiveSelf());
    EXPECT_EQ(page.StyleToggle(4)->GetNode().Find("Label")->GetComponent<engine::Text>()->GetText(),
              Localized("NativeStyle"));
    Tap(page.StyleToggle(4), "nature");
    Tap(page.StyleToggle(5), "life");
    Shot("theme_filter_panel");
    Tap(page.ConfirmButton(), "confirm");
    EXPECT_FALSE(page.FilterPanel()->ActiveSelf());
    EXPECT_EQ(Shown(), (std::vector<int>{kSeaside, kFarmLife, kHarborTown}));
    EXPECT_TRUE(page.CountBadge()->ActiveSelf());
    EXPECT_EQ(page.CountText()->GetText(), "2");
    EXPECT_EQ(page.StyleList()->ChildCount(), 2);
    EXPECT_TRUE(page.StyleList()->GetNode().ActiveInHierarchy());

    Tap(page.TabButton(1), "locked tab");
    EXPECT_EQ(Shown(), (std::vector<int>{kFarmLife, kHarborTown}));
    Shot("theme_page_filtered_locked");

    // A pending change that is cancelled changes nothing, in the panel or the list.
    Tap(page.FilterButton(), "filter button");
    Tap(page.ResetButton(), "reset");
    EXPECT_FALSE(page.StyleToggle(4)->IsOn());
    EXPECT_TRUE(page.PendingStyles().empty());
    Tap(page.CancelButton(), "cancel");
    EXPECT_TRUE(page.StyleToggle(4)->IsOn());
    EXPECT_TRUE(page.StyleToggle(5)->IsOn());
    EXPECT_EQ(page.PendingStyles().size(), 2u);
    EXPECT_EQ(Shown(), (std::vector<int>{kFarmLife, kHarborTown}));

    // A filter nothing matches says that the filter is the reason.
    Tap(page.FilterButton(), "filter button");
    Tap(page.StyleToggle(0), "anime");
    Tap(page.ConfirmButton(), "confirm");
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(page.BlankTips()->ActiveSelf());
    EXPECT_EQ(page.BlankText()->GetText(), Localized("AllTipsKey"));
    Tap(page.FilterButton(), "filter button");
    Tap(page.ResetButton(), "reset");
    Tap(page.ConfirmButton(), "confirm");
    EXPECT_FALSE(page.CountBadge()->ActiveSelf());
    EXPECT_FALSE(page.StyleList()->GetNode().ActiveInHierarchy());
}

// On the Favourite tab the list follows the heart at once; on the other tabs it does not
// move under the player's finger.
TEST_F(ThemeAlbumsTest, LikingOnTheFavouriteTabRefreshesTheList) {
    ThemePage& page = OpenThemePage();
    Tap(page.FindItem(kSeaside)->LikeToggle(), "heart");
    EXPECT_TRUE(GameService::Instance().GetThemeData(kSeaside)->Favorite);
    EXPECT_FALSE(Posted("Home_RefreshThemeList"));
    EXPECT_EQ(Shown().size(), DisplayOrder().size());

    Tap(page.TabButton(2), "favourite tab");
    EXPECT_EQ(Shown(), std::vector<int>{kSeaside});
    Tap(page.FindItem(kSeaside)->LikeToggle(), "heart");
    App().StepFrames(3);
    EXPECT_TRUE(Posted("Home_RefreshThemeList"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(page.BlankTips()->ActiveSelf());
    EXPECT_EQ(page.BlankText()->GetText(), Localized("LoveTipsKey"));
    ThemeAtlasUserData* entry = nullptr;
    ASSERT_TRUE(PlayerService::Instance().TryGetUnlockedTheme(kSeaside, entry));
    EXPECT_FALSE(entry->IsLike);
}

// A language change while the page is shown renames the albums at once.
TEST_F(ThemeAlbumsTest, TheAlbumNamesFollowTheLanguage) {
    ThemePage& page = OpenThemePage();
    SettingManager::Instance().ChangeLanguage(framework::Language::Japanese);
    for (int i = 0; i < kFormFrames && SettingManager::Instance().IsReloading(); ++i) App().Step();
    App().StepSeconds(0.5f);
    ASSERT_EQ(GameEntry::Localization().GetLanguage(), framework::Language::Japanese);
    ASSERT_NE(page.FindItem(kCozyHome), nullptr);
    EXPECT_EQ(page.FindItem(kCozyHome)->NameText()->GetText(), Localized("Theme_CozyHome"));
    EXPECT_NE(Localized("Theme_CozyHome"), "Cozy Home");
}

// An unlock chance opens a locked album: one chance fewer, the album among the unlocked
// ones and its album form open (after its covers were fetched).
TEST_F(ThemeAlbumsTest, AnUnlockChanceOpensALockedAlbum) {
    ThemePage& page = OpenThemePage([](PlayerData& data) { data.ThemeUnlockTims = 1; });
    ASSERT_GT(PositionOf(kFarmLife), 2);
    TapItem(page, kFarmLife);
    const float listY = page.ThemeList()->GetCutContentPosition().y;
    EXPECT_GT(listY, 0.0f);
    auto& dialog = WaitFor<UnlockAtlasForm>(UIFormId::UnlockAtlasForm);
    EXPECT_EQ(dialog.Data().ID, kFarmLife);
    EXPECT_EQ(dialog.ChanceTextField()->GetText(),
              QKString::Format(Localized("UnlockAtlasText3"), "<color=red>1</color>"));
    Shot("unlock_atlas_chance");
    TapAt(dialog, "Panel/OkBtn");
    ThemeAtlasForm& album = WaitAlbum();
    EXPECT_EQ(album.Data().ID, kFarmLife);
    EXPECT_EQ(PlayerService::Instance().Data.ThemeUnlockTims, 0);
    EXPECT_EQ(GameService::Instance().GetThemeData(kFarmLife)->LockStatus, 1);
    EXPECT_EQ(PositionOf(kFarmLife), 2);
    EXPECT_EQ(m_Downloads, std::vector<std::string>{"GameThemeCover_10"});
    EXPECT_TRUE(Reported(218));

    // Back on the albums page the list is where the player left it.
    album.OnEscBtnClick();
    for (int i = 0; i < kFormFrames && (Home() == nullptr || !Home()->LayoutDone()); ++i)
        App().Step();
    ASSERT_NE(Home(), nullptr);
    App().StepSeconds(0.3f);
    EXPECT_TRUE(Home()->Theme()->GetNode().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Home()->Theme()->ThemeList()->GetCutContentPosition().y, listY);
}

// The covers of an album unlocked with a chance come from the content server before the
// album opens, and its open picture shows its cover.
TEST_F(ThemeAlbumsTest, AnUnlockedAlbumFetchesItsCoversFromTheContentServer) {
    m_RealDownloads = true;
    ThemePage& page = OpenThemePage([](PlayerData& data) { data.ThemeUnlockTims = 1; });
    TapItem(page, kFarmLife);
    auto& dialog = WaitFor<UnlockAtlasForm>(UIFormId::UnlockAtlasForm);
    TapAt(dialog, "Panel/OkBtn");
    for (int i = 0; i < kLoadFrames && Album() == nullptr; ++i) App().Step();
    ThemeAtlasForm& album = WaitAlbum();
    EXPECT_TRUE(Opened(UIFormId::DownloadResForm));
    EXPECT_TRUE(PlayerService::Instance().HasDownloadAsset("GameThemeCover_10"));
    ThemeBtn* first = nullptr;
    for (int i = 0; i < kLoadFrames; ++i) {
        first = album.FindCell(0);
        if (first != nullptr && first->Picture()->GetNode().ActiveSelf()) break;
        App().Step();
    }
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Picture()->GetNode().ActiveSelf());
    EXPECT_FALSE(first->DftMaskNode()->ActiveSelf());
    // The pictures after it stay covered until they are reached.
    EXPECT_TRUE(album.FindCell(1)->DftMaskNode()->ActiveSelf());
    Shot("theme_album_downloaded");
}

// Without a chance the album takes three videos, counted across visits; a video that is
// not watched to the end counts nothing and says why.
TEST_F(ThemeAlbumsTest, TheThirdVideoOpensALockedAlbumAndAFailedOneCountsNothing) {
    ThemePage& page = OpenThemePage([](PlayerData& data) { data.ThemeAdsTims = 1; });
    TapItem(page, kHarborTown);
    auto& dialog = WaitFor<UnlockAtlasAdsForm>(UIFormId::UnlockAtlasAdsForm);
    EXPECT_EQ(dialog.AdsText()->GetText(), Localized("UnlockAtlasBtn2") + " 1/3");
    EXPECT_EQ(dialog.ComLvText()->GetText(), QKString::Format(Localized("UnlockAtlasBtn1"), 100));
    Shot("unlock_atlas_ads");

    m_VideoAnswer = CallBackStatus::CALL_FALIED;
    TapAt(dialog, "Panel/AdsBtn");
    App().StepSeconds(0.4f);
    EXPECT_EQ(m_Messages, std::vector<std::string>{Localized("ADLoadingKey")});
    EXPECT_EQ(PlayerService::Instance().Data.ThemeAdsTims, 1);
    EXPECT_EQ(dialog.AdsText()->GetText(), Localized("UnlockAtlasBtn2") + " 1/3");

    m_VideoAnswer = CallBackStatus::CALL_SUCCESS;
    TapAt(dialog, "Panel/AdsBtn");
    App().StepSeconds(0.4f);
    EXPECT_EQ(PlayerService::Instance().Data.ThemeAdsTims, 2);
    EXPECT_EQ(dialog.AdsText()->GetText(), Localized("UnlockAtlasBtn2") + " 2/3");
    EXPECT_FALSE(Opened(UIFormId::ThemeAtlasForm));
    TapAt(dialog, "Panel/AdsBtn");
    ThemeAtlasForm& album = WaitAlbum();
    EXPECT_EQ(album.Data().ID, kHarborTown);
    EXPECT_EQ(PlayerService::Instance().Data.ThemeAdsTims, 0);
    EXPECT_EQ(GameService::Instance().GetThemeData(kHarborTown)->LockStatus, 1);
    EXPECT_EQ(m_Videos, (std::vector<std::string>{"sp_004", "sp_004", "sp_004"}));
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::UnlockAtlasAdsForm));
}

// On a desktop the video is the game's own reward card, which names the album.
TEST_F(ThemeAlbumsTest, TheDesktopRewardCardCountsTowardsTheAlbum) {
    ThemePage& page = OpenThemePage();
    GameServiceLinks::Current().ShowAdToConfig = m_Saved.ShowAdToConfig;
    TapItem(page, kHarborTown);
    auto& dialog = WaitFor<UnlockAtlasAdsForm>(UIFormId::UnlockAtlasAdsForm);
    TapAt(dialog, "Panel/AdsBtn");
    engine::Node* card = nullptr;
    for (int i = 0; i < kFormFrames && (card == nullptr || !card->ActiveInHierarchy()); ++i) {
        App().Step();
        card = App().Root().FindInDescendants("RewardCard");
    }
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->ActiveInHierarchy());
    EXPECT_EQ(TextAt(*card, "Panel/Text"), Localized("RewardAlbumKey"));
    TapNode(card->Find("Panel/CollectBtn"), "collect");
    for (int i = 0; i < kFormFrames && PlayerService::Instance().Data.ThemeAdsTims == 0; ++i)
        App().Step();
    EXPECT_EQ(PlayerService::Instance().Data.ThemeAdsTims, 1);
    App().StepSeconds(0.3f);
    EXPECT_EQ(dialog.AdsText()->GetText(), Localized("UnlockAtlasBtn2") + " 1/3");
}

// The complete-levels button takes the player to the stage list.
TEST_F(ThemeAlbumsTest, TheLevelsButtonLeadsToTheStageList) {
    ThemePage& page = OpenThemePage([](PlayerData& data) {
        StageUserData hundred;
        hundred.StageId = 100;
        hundred.StarNum = 2;
        data.StageList.push_back(hundred);
    });
    TapItem(page, kSweetTreats);
    auto& dialog = WaitFor<UnlockAtlasAdsForm>(UIFormId::UnlockAtlasAdsForm);
    EXPECT_EQ(dialog.ComLvText()->GetText(), QKString::Format(Localized("UnlockAtlasBtn1"), 200));
    // With every hundredth level crowned, the next chance comes with the next hundred.
    StageUserData twoHundred;
    twoHundred.StageId = 200;
    twoHundred.StarNum = 1;
    PlayerService::Instance().Data.StageList.push_back(twoHundred);
    EXPECT_EQ(UnlockAtlasAdsForm::NextChanceStage(200), 300);
    EXPECT_EQ(UnlockAtlasAdsForm::NextChanceStage(250), 300);
    TapAt(dialog, "Panel/CompleteBtn");
    App().StepSeconds(0.6f);
    EXPECT_EQ(GameService::Instance().curHomeNode, HomeNode::Main);
    EXPECT_TRUE(Home()->StageList()->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(page.GetNode().ActiveSelf());
}

// Every picture of a six-picture album at three crowns: 100 %, and the album moves to
// the front of the list as completed.
TEST_F(ThemeAlbumsTest, ACompletedAlbumMovesToTheFront) {
    ThemePage& page = OpenThemePage([](PlayerData& data) { Unlocked(data, kSweetTreats, 5); });
    GameService& service = GameService::Instance();
    ASSERT_EQ(service.GetThemeData(kSweetTreats)->ImgNum, 6);
    ASSERT_GT(PositionOf(kSweetTreats), 0);
    for (int picture = 0; picture < 6; ++picture) {
        PlayerService::Instance().SetThemeStageCrown(kSweetTreats, picture, 0);
        service.SetThemeProgess(kSweetTreats, picture, 3);
    }
    EXPECT_FLOAT_EQ(service.GetThemeData(kSweetTreats)->GameProgess, 1.0f);
    EXPECT_EQ(service.GetThemeData(kSweetTreats)->LockStatus, 2);
    EXPECT_EQ(PositionOf(kSweetTreats), 0);
    page.Reload();
    App().StepFrames(3);
    Themeitem* done = page.FindItem(kSweetTreats);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->LockImg()->GetNode().ActiveSelf());
    EXPECT_FALSE(done->Progress()->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(done->LikeToggle()->GetNode().ActiveSelf());
    EXPECT_EQ(Shown().front(), kSweetTreats);
    Shot("theme_page_completed");
}

// Winning the last picture of an album with every heart: the finish form's "next" leads
// back to the album, which now reads complete and heads the albums list.
TEST_F(ThemeAlbumsTest, TheLastPictureOfAnAlbumLeadsBackToItCompleted) {
    m_RealDownloads = true;
    OpenThemePage([](PlayerData& data) {
        Unlocked(data, kSweetTreats, 5);
        data.ThemeUserList.back().LvCrownNum = {3, 3, 3, 3, 3};
    });
    GameService& service = GameService::Instance();
    service.NotPlayAd = true;
    service.InitThemeGame(kSweetTreats, 5, false);
    WaitForBoard();
    ASSERT_EQ(service.CurThemeStageId, 5);
    WinBoard();
    auto& fin = WaitFor<ThemeFinForm>(UIFormId::ThemeFinForm);
    engine::Node* next = fin.GetNode().Find("Panel/BtnHolder/NextBtn");
    ASSERT_NE(next, nullptr);
    for (int i = 0; i < kLoadFrames && !next->ActiveInHierarchy(); ++i) App().Step();
    App().StepSeconds(0.5f);
    TapNode(next, "next");
    for (int i = 0; i < kLoadFrames && Album() == nullptr; ++i) App().Step();
    ThemeAtlasForm& album = WaitAlbum();
    EXPECT_EQ(album.Data().ID, kSweetTreats);
    EXPECT_EQ(album.CrownText()->GetText(), "18/18");
    EXPECT_EQ(service.GetThemeData(kSweetTreats)->LockStatus, 2);
    EXPECT_EQ(DisplayOrder().front(), kSweetTreats);
    EXPECT_EQ(Board(), nullptr);
}

// An album opens scrolled so that the row of the next picture to play is at the top; the
// pictures up to it show their crowns, the next locked one its lock tip. Picture 0 starts
// without a download, a later one is fetched first.
TEST_F(ThemeAlbumsTest, TheAlbumOpensAtTheFrontierAndFetchesLaterPictures) {
    ThemePage& page = OpenThemePage([](PlayerData& data) {
        Unlocked(data, kFarmLife, 4);
        data.ThemeUserList.back().LvCrownNum = {3, 2, 1, 3};
    });
    GameService& service = GameService::Instance();
    ASSERT_EQ(service.GetThemeData(kFarmLife)->ImgNum, 12);
    TapItem(page, kFarmLife);
    ThemeAtlasForm& album = WaitAlbum();
    EXPECT_EQ(album.CrownText()->GetText(), "9/36");
    EXPECT_EQ(ThemeAtlasForm::FrontierRow(4), 1);
    EXPECT_EQ(ThemeAtlasForm::FrontierRow(2), 0);
    ScrollList& grid = *album.StageList();
    const float step = grid.ItemSize().y + grid.marginTop;
    const float room = grid.ContentSize().y - grid.ViewPort().y;
    ASSERT_GT(room, 0.0f);
    EXPECT_FLOAT_EQ(grid.GetCutContentPosition().y, std::min(step, room));
    ThemeBtn* next = album.FindCell(4);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->Locked());
    EXPECT_FALSE(next->CrownImg()->GetNode().ActiveSelf());
    ThemeBtn* first = album.FindCell(3);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->CrownImg()->GetNode().ActiveSelf());
    ThemeBtn* lockTip = album.FindCell(5);
    ASSERT_NE(lockTip, nullptr);
    EXPECT_TRUE(lockTip->Locked());
    EXPECT_TRUE(lockTip->LockBgNode()->ActiveSelf());
    EXPECT_FALSE(album.FindCell(6)->LockBgNode()->ActiveSelf());
    Shot("theme_album_frontier");

    m_Downloads.clear();
    Tap(next, "picture 5");
    EXPECT_EQ(m_Downloads, std::vector<std::string>{"GameTheme_10_5"});
    // The answer ran at once here; the picture is not on this machine, so the start ends
    // on the load error form instead of a board.
    for (int i = 0; i < kLoadFrames && !IsOpen(UIFormId::LoadErrorForm) && Board() == nullptr; ++i)
        App().Step();
    EXPECT_EQ(Board(), nullptr);
    if (IsOpen(UIFormId::LoadErrorForm)) UIExtension::CloseUIForm(UIFormId::LoadErrorForm);
    App().StepFrames(3);

    // A picture played before asks first: with all three crowns a replay cannot raise it.
    m_Opens.clear();
    Tap(first, "picture 4");
    ASSERT_TRUE(Opened(UIFormId::RepeatPlayNoScoreForm));
    UIExtension::CloseUIForm(UIFormId::RepeatPlayNoScoreForm);
    App().StepSeconds(0.3f);
    grid.BackTop();
    App().StepFrames(3);
    m_Opens.clear();
    Tap(album.FindCell(1), "picture 2");
    ASSERT_TRUE(Opened(UIFormId::RepeatPlayForm));
    EXPECT_FALSE(Opened(UIFormId::RepeatPlayNoScoreForm));
    UIExtension::CloseUIForm(UIFormId::RepeatPlayForm);
    App().StepSeconds(0.3f);

    m_Downloads.clear();
    Tap(lockTip, "locked picture");
    EXPECT_EQ(m_Messages, std::vector<std::string>{Localized("StageTipsKey")});
    EXPECT_EQ(Board(), nullptr);

    // Picture 0 of an album ships with the game.
    service.InitThemeGame(kFarmLife, 0, false);
    GameForm& board = WaitForBoard();
    EXPECT_TRUE(m_Downloads.empty());
    EXPECT_EQ(board.PatchCount(), GameService::ThemeDifferentNum(0));
}

}  // namespace
}  // namespace game
