#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Screenshot.h"
#include "engine/Text.h"
#include "framework/ProcedureManager.h"
#include "game/app/GameApplication.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKNotification.h"
#include "game/app/Procedures.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/StageSuccessForm.h"
#include "game/home/ConfirmForm.h"
#include "game/home/HomeForm.h"
#include "game/home/StageBtn.h"
#include "game/player/LevelData.h"
#include "game/player/PlayerService.h"
#include "game/resources/LoadingLayer.h"
#include "game/ui/CommonFormFade.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UIExtension.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// One form the game asked to open.
struct OpenRequest {
    UIFormId id;
    std::any userData;
};

// Boots the real game headless on the built content and drives the home screen with a
// player's taps and drags. Services outlive a boot, so every test starts from a record it
// sets up itself.
class HomeFormTest : public ::testing::Test {
protected:
    static constexpr int kLoadFrames = 20000;
    static constexpr int kFormFrames = 2000;

    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("pictavo-home-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "data");
        ASSERT_TRUE(fs::is_directory(Resources()))
            << "the content build is missing: " << Resources();
    }

    void TearDown() override {
        QKTimeUtils::ResetSources();
        GameServiceLinks::Current() = m_Saved;
        m_Game.reset();
        CommonFormFade::Reset();
        fs::remove_all(m_Dir);
    }

    static fs::path Resources() { return fs::path(PICTAVO_CONTENT_DIR) / "resources"; }

    void Boot() {
        GameOptions options;
        options.headless = true;
        options.dataDir = m_Dir / "data";
        options.resourceDir = Resources();
        options.contentDir = PICTAVO_CONTENT_DIR;
        options.ads = m_AdsMode;
        m_Game = std::make_unique<GameApplication>(options);
        ASSERT_TRUE(m_Game->Init());
        for (int i = 0; i < kLoadFrames && !InMain(); ++i) App().Step();
        ASSERT_TRUE(InMain());
        WatchOpens();
    }

    // Boots, gives the player the record `setup` makes from a fresh one (tutorial done),
    // and opens the home screen on the main page, All tab, no saved positions.
    void BootHome(const std::function<void(PlayerData&)>& setup = {}, int tab = 0) {
        Boot();
        if (HasFatalFailure()) return;
        SettleFirstScreen();
        PlayerService& player = PlayerService::Instance();
        player.Data = PlayerData::CreateNew(QKTimeUtils::CurrentTimeMillis());
        player.Data.FinishGuide = {true};
        if (setup) setup(player.Data);
        player.UpdateLastMaxStageId();
        player.Save();
        GameService& service = GameService::Instance();
        service.curHomeNode = HomeNode::Main;
        service.CurHomePageTag = tab;
        for (float* pos : {&service.CurAllPagePosY, &service.CurUnsolvedPagePosY,
                           &service.CurWonPagePosY, &service.CurLikePagePosY})
            *pos = -10000.0f;
        UIExtension::OpenUIForm(UIFormId::HomeForm);
        WaitHome();
    }

    // Whatever the record left in memory chose as the first screen, waits for it to settle
    // and closes it.
    void SettleFirstScreen() {
        for (int i = 0; i < kLoadFrames && !UIExtension::HasUIForm(UIFormId::HomeForm) &&
                        !UIExtension::HasUIForm(UIFormId::GuideForm);
             ++i)
            App().Step();
        for (int i = 0; i < kLoadFrames && LoadingScreenShowing(); ++i) App().Step();
        ASSERT_FALSE(LoadingScreenShowing());
        for (UIFormId id : {UIFormId::GuideForm, UIFormId::GameForm, UIFormId::HomeForm}) {
            if (UIExtension::HasUIForm(id)) UIExtension::CloseUIForm(id);
        }
        App().StepFrames(2);
    }

    HomeForm& WaitHome() {
        for (int i = 0; i < kFormFrames && (Home() == nullptr || !Home()->LayoutDone()); ++i)
            App().Step();
        if (Home() == nullptr || !Home()->LayoutDone())
            throw std::runtime_error("the home screen did not open");
        for (int i = 0; i < kLoadFrames && LoadingScreenShowing(); ++i) App().Step();
        App().StepSeconds(0.5f);
        return *Home();
    }

    void WatchOpens() {
        // The slots as the first boot left them are put back at the end, however often the
        // test boots.
        if (!m_Watching) m_Saved = GameServiceLinks::Current();
        m_Watching = true;
        auto forward = GameServiceLinks::Current().OpenUIForm;
        auto report = GameServiceLinks::Current().OnEvent;
        GameServiceLinks::Current().OnEvent = [this, report](int id) {
            m_Events.push_back(id);
            if (report) report(id);
        };
        GameServiceLinks::Current().OpenUIForm = [this, forward](UIFormId id, std::any data) {
            m_Opens.push_back({id, data});
            // The message dialog is not under test here; the others open for real.
            if (id != UIFormId::MsgDialog && forward) forward(id, std::move(data));
        };
    }

    engine::App& App() { return m_Game->App(); }
    HomeForm* Home() const {
        return dynamic_cast<HomeForm*>(UIExtension::GetUIForm(UIFormId::HomeForm));
    }
    GameForm* Board() const {
        return dynamic_cast<GameForm*>(UIExtension::GetUIForm(UIFormId::GameForm));
    }
    bool InMain() const {
        return dynamic_cast<ProcedureMain*>(GameEntry::Procedure().CurrentProcedure()) != nullptr;
    }
    bool LoadingScreenShowing() {
        return !App().Root().GetComponentsInChildren<LoadingLayer>(false).empty();
    }

    static void Won(PlayerData& data, int stage, int crown) {
        StageUserData entry;
        entry.StageId = stage;
        entry.StarNum = crown;
        data.StageList.push_back(entry);
    }

    void TapNode(engine::Node& node) {
        ASSERT_TRUE(node.ActiveInHierarchy()) << node.Path();
        const auto& rect = node.Transform();
        App().Tap(rect.LocalToWorld(rect.GetRect().Center()));
        App().StepFrames(2);
    }
    // Drags the list by about `dy` canvas units (positive scrolls down the list) in strokes
    // that start and end inside it, and lets it settle.
    void DragList(float dy) {
        engine::Node& list = Home()->StageList()->GetNode();
        const auto& rect = list.Transform();
        const engine::Vec2 c = rect.LocalToWorld(rect.GetRect().Center());
        const float stroke = rect.GetRect().h * 0.6f;
        for (float left = std::abs(dy); left > 0.0f; left -= stroke) {
            const float d = std::copysign(std::min(left, stroke), dy);
            App().Drag({c.x, c.y - d * 0.5f}, {c.x, c.y + d * 0.5f}, 16);
        }
        App().StepSeconds(1.5f);
    }
    std::vector<int> ShownStages() const {
        std::vector<int> ids;
        for (engine::Node* item : Home()->StageList()->Items()) {
            if (!item->ActiveInHierarchy()) continue;
            for (StageBtn* cell : item->GetComponentsInChildren<StageBtn>(false))
                ids.push_back(cell->StageId());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static bool Shows(const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    bool Opened(UIFormId id) const {
        return std::any_of(m_Opens.begin(), m_Opens.end(),
                           [id](const OpenRequest& r) { return r.id == id; });
    }
    void Shot(const std::string& name) {
        const fs::path dir = PICTAVO_TEST_OUTPUT_DIR;
        fs::create_directories(dir);
        EXPECT_TRUE(engine::Screenshot::SaveFrame((dir / (name + ".png")).string()));
    }
    void Tab(int tag) {
        ASSERT_NE(Home()->TabButton(tag), nullptr);
        TapNode(Home()->TabButton(tag)->GetNode());
        App().StepSeconds(0.3f);
    }

    // Plays `stage` to a win from the home screen's cell and returns home through the
    // success form's home button.
    void PlayAndWinFromHome(int stage) {
        StageBtn* cell = Home()->FindCell(stage);
        ASSERT_NE(cell, nullptr) << "stage " << stage << " is not on screen";
        m_Events.clear();
        TapNode(cell->GetNode());
        for (int i = 0; i < kLoadFrames && Board() == nullptr; ++i) App().Step();
        ASSERT_NE(Board(), nullptr);
        EXPECT_NE(std::find(m_Events.begin(), m_Events.end(), 136), m_Events.end());
        EXPECT_TRUE(GameService::Instance().NotPlayAd ||
                    GameService::Instance().CurStageId == stage);
        EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::HomeForm));
        App().StepFrames(12);
        for (int round = 0;
             round < 50 && GameService::Instance().CheckGameEnd() != GameState::Success; ++round) {
            GameForm& board = *Board();
            for (int k = 0; k < board.PatchCount(); ++k)
                App().Tap(board.Different(1, k)->ClickableWorldCenter());
            App().StepFrames(10);
        }
        ASSERT_EQ(GameService::Instance().CheckGameEnd(), GameState::Success);
        auto success = [] {
            return dynamic_cast<StageSuccessForm*>(
                UIExtension::GetUIForm(UIFormId::StageSuccessForm));
        };
        for (int i = 0; i < kFormFrames && (success() == nullptr || !success()->ButtonsShown());
             ++i)
            App().Step();
        ASSERT_NE(success(), nullptr);
        engine::Node* home = success()->GetNode().Find("Panel/HomeBtn");
        ASSERT_NE(home, nullptr);
        App().StepSeconds(0.5f);
        TapNode(*home);
        WaitHome();
    }

    fs::path m_Dir;
    std::unique_ptr<GameApplication> m_Game;
    DesktopAds m_AdsMode = DesktopAds::None;  // the game's `--ads`
    GameServiceLinks m_Saved;
    std::vector<OpenRequest> m_Opens;
    std::vector<int> m_Events;
    bool m_Watching = false;
};

TEST_F(HomeFormTest, AReturningPlayerLandsOnTheHomeScreen) {
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    SettleFirstScreen();
    PlayerService::Instance().Data.FinishGuide = {true};
    PlayerService::Instance().Save();
    m_Game.reset();
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    HomeForm& home = WaitHome();
    EXPECT_FALSE(LoadingScreenShowing());
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::GameForm));
    EXPECT_EQ(GameService::Instance().curHomeNode, HomeNode::Main);
    EXPECT_GT(home.StageList()->ChildCount(), 0);
}

TEST_F(HomeFormTest, AFreshPlayerSeesTheOpenStagesAndStageTenLocked) {
    BootHome();
    HomeForm& home = *Home();
    EXPECT_EQ(home.StageList()->ChildCount(), (GameService::StageNum + 2) / 3);
    EXPECT_EQ(GameService::Instance().FirstUnsolvedStageID(), 1);
    EXPECT_FLOAT_EQ(home.StageList()->GetCutContentPosition().y, 0.0f);
    // The first unsolved stage is on screen, so the start button stays away.
    EXPECT_FALSE(home.MainStartBtn()->ActiveSelf());
    Shot("home_top");

    StageBtn* nine = home.FindCell(9);
    ASSERT_NE(nine, nullptr);
    EXPECT_FALSE(nine->StateIconNode()->ActiveSelf());
    EXPECT_TRUE(nine->MaskNode()->ActiveSelf());
    EXPECT_EQ(nine->NameText()->GetText(), "Level 9");
    // Shipped stages show their own thumbnail.
    EXPECT_TRUE(nine->StageImgImage()->GetNode().ActiveSelf());

    DragList(500.0f);
    StageBtn* ten = home.FindCell(10);
    ASSERT_NE(ten, nullptr);
    EXPECT_TRUE(ten->StateIconNode()->ActiveSelf());
    EXPECT_TRUE(ten->LockBgNode()->ActiveSelf());
    EXPECT_EQ(ten->LockTipsText()->GetText(), "Locked");
    StageBtn* eleven = home.FindCell(11);
    ASSERT_NE(eleven, nullptr);
    EXPECT_TRUE(eleven->StateIconNode()->ActiveSelf());
    EXPECT_FALSE(eleven->LockBgNode()->ActiveSelf());
    Shot("home_scrolled");

    m_Opens.clear();
    TapNode(ten->GetNode());
    ASSERT_EQ(m_Opens.size(), 1u);
    EXPECT_EQ(m_Opens[0].id, UIFormId::MsgDialog);
    const auto* text = std::any_cast<std::string>(&m_Opens[0].userData);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "Clear the earlier levels to unlock this one.");
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::GameForm));
}

TEST_F(HomeFormTest, AStageWonFromHomeMovesFromUnsolvedToWonAndEachTabKeepsItsPlace) {
    BootHome([](PlayerData& data) {
        for (int s = 1; s <= 6; ++s) Won(data, s, 2);
        data.StageList[2].IsLike = true;
    });
    HomeForm& home = *Home();
    // The list opens at the row of the first unsolved stage.
    EXPECT_TRUE(Shows(ShownStages(), 7));
    EXPECT_FALSE(home.MainStartBtn()->ActiveSelf());

    Tab(1);
    EXPECT_EQ(GameService::Instance().CurHomePageTag, 1);
    EXPECT_FLOAT_EQ(home.StageList()->GetCutContentPosition().y, 0.0f);
    DragList(400.0f);
    const float unsolvedY = home.StageList()->GetCutContentPosition().y;
    EXPECT_GT(unsolvedY, 100.0f);
    Shot("home_tab_unsolved");
    Tab(0);
    Tab(1);
    EXPECT_NEAR(home.StageList()->GetCutContentPosition().y, unsolvedY, 1.0f);

    Tab(3);
    EXPECT_EQ(ShownStages(), std::vector<int>{3});
    Shot("home_tab_like");
    Tab(2);
    EXPECT_EQ(ShownStages(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(home.EmptyTips()->ActiveSelf());

    // Back on All, the player plays the first unsolved stage and comes home.
    Tab(0);
    PlayAndWinFromHome(7);
    HomeForm& back = *Home();
    EXPECT_EQ(GameService::Instance().CurHomePageTag, 0);
    EXPECT_GT(PlayerService::Instance().GetStarNumById(7), 0);
    EXPECT_EQ(GameService::Instance().FirstUnsolvedStageID(), 8);
    StageBtn* seven = back.FindCell(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_TRUE(seven->CrownAnimNode()->ActiveSelf());
    EXPECT_FALSE(seven->MaskNode()->ActiveSelf());
    Tab(2);
    EXPECT_TRUE(Shows(ShownStages(), 7));
    Shot("home_tab_won");
    Tab(1);
    EXPECT_FALSE(Shows(ShownStages(), 7));
    // The Unsolved tab comes back where it was left before the game.
    EXPECT_NEAR(
        back.StageList()->GetCutContentPosition().y,
        std::min(unsolvedY, back.StageList()->ContentSize().y - back.StageList()->ViewPort().y),
        1.0f);
}

TEST_F(HomeFormTest, EmptyTabsSayWhyAndAWonStageOffersAReplay) {
    BootHome([](PlayerData& data) { Won(data, 1, 3); });
    HomeForm& home = *Home();
    Tab(3);
    EXPECT_TRUE(home.EmptyTips()->ActiveSelf());
    EXPECT_TRUE(ShownStages().empty());
    Tab(2);
    EXPECT_FALSE(home.EmptyTips()->ActiveSelf());
    m_Opens.clear();
    StageBtn* one = home.FindCell(1);
    ASSERT_NE(one, nullptr);
    TapNode(one->GetNode());
    ASSERT_FALSE(m_Opens.empty());
    EXPECT_EQ(m_Opens[0].id, UIFormId::RepeatPlayNoScoreForm);
    const auto* level = std::any_cast<LevelData>(&m_Opens[0].userData);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Id, 1);
}

// A desktop has nothing to sell ad removal against: the offer, and any ad view, shows only
// where ads do.
TEST_F(HomeFormTest, ADesktopWithoutAdsOffersNoAdRemovalAndShowsNoBanner) {
    for (DesktopAds ads : {DesktopAds::None, DesktopAds::Simulate}) {
        SCOPED_TRACE(ToString(ads));
        if (ads == DesktopAds::Simulate) TearDown(), SetUp();
        m_AdsMode = ads;
        BootHome();
        ASSERT_NE(Home(), nullptr);
        engine::Node* offer = Home()->GetNode().Find("TopBar/RemoveAdBtn");
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->ActiveSelf(), ads == DesktopAds::Simulate);
        if (ads == DesktopAds::None) {
            EXPECT_EQ(App().Root().FindInDescendants("BottomBannerNode"), nullptr);
        }
    }
}

// Escape on the home screen asks before the game closes: Escape again stays, Enter leaves.
TEST_F(HomeFormTest, EscapeAsksWhetherToLeaveTheGame) {
    BootHome();
    const auto press = [&](engine::Key key) {
        App().Input().InjectKey(key, true);
        App().Step();
        App().Input().InjectKey(key, false);
        App().StepFrames(3);
    };
    const auto prompt = [&] {
        engine::Node* node = GameEntry::UIRoot()->Find(ConfirmForm::AssetName);
        return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
    };
    press(engine::Key::Escape);
    ASSERT_NE(prompt(), nullptr);
    Shot("home_leave");
    EXPECT_EQ(prompt()->GetComponent<ConfirmForm>()->MessageText->GetText(),
              "Leave the game? Your progress is saved.");
    press(engine::Key::Escape);
    App().StepSeconds(0.5f);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_FALSE(App().QuitRequested());
    EXPECT_NE(Home(), nullptr);

    press(engine::Key::Escape);
    ASSERT_NE(prompt(), nullptr);
    press(engine::Key::Return);
    App().StepSeconds(0.5f);
    EXPECT_TRUE(App().QuitRequested());
}

TEST_F(HomeFormTest, TheHeaderCollapsesOnlyWhenTheListIsLongEnough) {
    BootHome([](PlayerData& data) { Won(data, 1, 1); });
    HomeForm& home = *Home();
    // Won holds one row: however far the player drags, the header stays.
    Tab(2);
    DragList(600.0f);
    EXPECT_FLOAT_EQ(home.BannerY(), 0.0f);
    EXPECT_FLOAT_EQ(home.HeaderOffset(), 0.0f);

    Tab(0);
    ASSERT_GT(home.StageList()->ContentSize().y, home.VpHeight());
    DragList(700.0f);
    EXPECT_NEAR(home.HeaderOffset(), HomeForm::bannerHeight, 1.0f);
    EXPECT_NEAR(home.BannerY(), HomeForm::maxBannerY, 1.0f);
    Shot("home_collapsed");
    // A tab too short to scroll brings the header back.
    Tab(2);
    App().StepSeconds(0.5f);
    EXPECT_NEAR(home.HeaderOffset(), 0.0f, 1.0f);
    Tab(0);
    DragList(700.0f);
    EXPECT_NEAR(home.HeaderOffset(), HomeForm::bannerHeight, 1.0f);
    // Back near the top, the header returns.
    DragList(-2000.0f);
    EXPECT_NEAR(home.HeaderOffset(), 0.0f, 1.0f);
    EXPECT_NEAR(home.BannerY(), 0.0f, 1.0f);
}

TEST_F(HomeFormTest, EveryStageWonHidesTheStartButtonAndTheFinger) {
    BootHome([](PlayerData& data) {
        for (int s = 1; s <= GameService::StageNum; ++s) Won(data, s, 1);
    });
    HomeForm& home = *Home();
    DragList(900.0f);
    App().StepSeconds(5.0f);
    EXPECT_FALSE(home.MainStartBtn()->ActiveSelf());
    EXPECT_FALSE(home.Finger()->ActiveSelf());
    Tab(1);
    EXPECT_TRUE(home.EmptyTips()->ActiveSelf());
    Shot("home_all_won_unsolved");
}

TEST_F(HomeFormTest, AnIdlePlayerIsShownWhereToGoOn) {
    BootHome([](PlayerData& data) {
        for (int s = 1; s <= 4; ++s) Won(data, s, 1);
    });
    HomeForm& home = *Home();
    EXPECT_FALSE(home.Finger()->ActiveSelf());
    App().StepSeconds(3.5f);
    EXPECT_TRUE(home.Finger()->ActiveSelf());
    // Scrolling the first unsolved stage away brings the start button, and a scroll hides
    // the finger until the player is idle again.
    DragList(1500.0f);
    EXPECT_FALSE(home.Finger()->ActiveSelf());
    EXPECT_TRUE(home.MainStartBtn()->ActiveSelf());
    engine::Text* num = home.MainStartBtn()->Find("Num")->GetComponent<engine::Text>();
    EXPECT_EQ(num->GetText(), "5");
    App().StepSeconds(3.5f);
    EXPECT_TRUE(home.Finger()->ActiveSelf());
    Shot("home_start_button");
    m_Opens.clear();
    TapNode(*home.MainStartBtn());
    for (int i = 0; i < kLoadFrames && Board() == nullptr; ++i) App().Step();
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(GameService::Instance().CurStageId, 5);
}

// A home screen left alone comes to rest: once the tap hint has pulsed its rounds nothing
// on it moves, so a window stops drawing (every later frame looks like the last). A touch
// hides the hint, and when it comes back it pulses again.
TEST_F(HomeFormTest, AHomeScreenLeftAloneComesToRest) {
    BootHome([](PlayerData& data) { Won(data, 1, 3); });
    HomeForm& home = *Home();
    App().SetSkipUnchangedFrames(true);
    App().StepSeconds(3.5f);
    ASSERT_TRUE(home.Finger()->ActiveSelf());
    const long long pulsing = App().FramesPresented();
    App().StepSeconds(1.0f);
    EXPECT_GT(App().FramesPresented() - pulsing, 30) << "the hint pulses while it is new";

    App().StepSeconds(5.0f);
    const long long settled = App().FramesPresented();
    App().StepSeconds(30.0f);
    EXPECT_EQ(App().FramesPresented(), settled) << "30 s left alone drew new frames";
    EXPECT_TRUE(App().Resting());
    EXPECT_EQ(App().Tweens().ShownCount(), 0);
    EXPECT_TRUE(home.Finger()->ActiveSelf()) << "the hint stays, still";

    DragList(300.0f);
    EXPECT_FALSE(home.Finger()->ActiveSelf());
    App().StepSeconds(3.5f);
    ASSERT_TRUE(home.Finger()->ActiveSelf());
    const long long again = App().FramesPresented();
    App().StepSeconds(1.0f);
    EXPECT_GT(App().FramesPresented() - again, 30) << "the hint pulses again when it is back";
    App().SetSkipUnchangedFrames(false);
}

// A row asks for the small pictures of the stages it shows, whatever the tab, once per
// picture set, and only for stages the player can reach.
TEST_F(HomeFormTest, ThumbnailsNotYetDownloadedAreAskedForByTheRowThatShowsThem) {
    std::vector<std::string> requested;
    BootHome(
        [&](PlayerData& data) {
            for (int s = 1; s <= 12; ++s) Won(data, s, 1);
            data.StageList[11].IsLike = true;
            GameServiceLinks::Current().TryUpdateResources =
                [&](const std::string& name, GameServiceLinks::DownloadCallback, int priority) {
                    requested.push_back(name);
                    EXPECT_EQ(priority, 0);
                };
        },
        3);
    ASSERT_EQ(ShownStages(), std::vector<int>{12});
    EXPECT_EQ(requested, std::vector<std::string>{"GameStageS_2"});
    StageBtn* twelve = Home()->FindCell(12);
    ASSERT_NE(twelve, nullptr);
    // Until the set is in, the cell shows its placeholder.
    EXPECT_TRUE(twelve->ImgMaskNode()->ActiveSelf());
    EXPECT_FALSE(twelve->StageImgImage()->GetNode().ActiveSelf());
    Tab(2);
    DragList(1200.0f);
    EXPECT_EQ(requested, std::vector<std::string>{"GameStageS_2"});
    Tab(0);
    DragList(1200.0f);
    // Stage 13 is the next to play; the locked stages after it (19 on: the third set) are not
    // fetched.
    EXPECT_EQ(requested, std::vector<std::string>{"GameStageS_2"});
}

TEST_F(HomeFormTest, BeforeTheFirstDailyTheCardAndTheMenuOnlySaySo) {
    // 15 August 2023, noon in the game's time zone.
    QKTimeUtils::SetSources([] { return std::int64_t{1692072000000}; }, [] { return 0.0; });
    BootHome();
    HomeForm& home = *Home();
    // The daily menu button answers as the card does.
    m_Opens.clear();
    home.MenuButton(0)->Press();
    App().StepFrames(2);
    EXPECT_TRUE(Opened(UIFormId::NetErrorForm));
    EXPECT_EQ(GameService::Instance().curHomeNode, HomeNode::Main);
    for (int i = 0; i < kFormFrames && !UIExtension::HasUIForm(UIFormId::NetErrorForm); ++i)
        App().Step();
    UIExtension::CloseUIForm(UIFormId::NetErrorForm);
    App().StepFrames(5);
    engine::Node* card = home.MoveNode()->Find("DailyCard");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->Find("PlayBtn")->ActiveSelf());
    EXPECT_FALSE(card->Find("FinishMark")->ActiveSelf());
    EXPECT_FALSE(card->Find("PicFrame/DailyImg")->ActiveSelf());
    EXPECT_EQ(card->Find("Date/DayText")->GetComponent<engine::Text>()->GetText(), "15");
    EXPECT_EQ(card->Find("Date/MonthText")->GetComponent<engine::Text>()->GetText(), "August");
    m_Opens.clear();
    TapNode(*card->Find("PicFrame"));
    EXPECT_TRUE(Opened(UIFormId::NetErrorForm));
    EXPECT_FALSE(Opened(UIFormId::DownloadResForm));
    // Neither the calendar nor the awards have a month to show yet.
    for (engine::Button* button : {home.MenuButton(0), home.CupButton()}) {
        UIExtension::CloseUIForm(UIFormId::NetErrorForm);
        for (int i = 0; i < 600 && UIExtension::HasUIForm(UIFormId::NetErrorForm); ++i)
            App().Step();
        App().StepSeconds(0.5f);
        m_Opens.clear();
        TapNode(button->GetNode());
        for (int i = 0; i < 600 && !Opened(UIFormId::NetErrorForm); ++i) App().Step();
        EXPECT_TRUE(Opened(UIFormId::NetErrorForm));
        EXPECT_FALSE(Opened(UIFormId::AwardsForm));
        EXPECT_EQ(GameService::Instance().curHomeNode, HomeNode::Main);
    }
}

// The card's picture refresh after a download shows today's picture only when its set was
// confirmed today, not merely downloaded on some earlier day.
TEST_F(HomeFormTest, TheDailyCardRefreshShowsOnlyAPictureConfirmedToday) {
    BootHome();
    const std::string atlas = GameService::GetDailyAtlasName(QKTimeUtils::CurrentNetTime());
    ASSERT_TRUE(GameServiceLinks::Current().TryUpdateResources);
    std::optional<CallBackStatus> done;
    GameServiceLinks::Current().TryUpdateResources(
        atlas,
        [&](CallBackStatus status, std::int64_t, std::int64_t, const std::string&) {
            done = status;
        },
        1);
    for (int i = 0; i < kLoadFrames && !done; ++i) App().Step();
    ASSERT_EQ(done, CallBackStatus::CALL_SUCCESS);
    PlayerService& player = PlayerService::Instance();
    // Recorded as the download form records a finished download.
    player.OnFinishDownload(*done, 0, 0, atlas);
    App().StepSeconds(0.5f);
    ASSERT_TRUE(player.HasDownloadAsset(atlas));
    engine::Node* picture = Home()->MoveNode()->Find("DailyCard/PicFrame/DailyImg");
    ASSERT_NE(picture, nullptr);
    using N = Constant::Notification;
    for (const bool confirmedToday : {false, true}) {
        SCOPED_TRACE(confirmedToday ? "confirmed today" : "downloaded on an earlier day");
        std::erase(player.Data.CheckUpdateList, atlas);
        if (confirmedToday) player.Data.CheckUpdateList.push_back(atlas);
        QKNotification::Push(nullptr, N::EventId_Home, N::Home_RefreshMainDailyImg);
        App().StepSeconds(1.0f);
        EXPECT_EQ(picture->ActiveSelf(), confirmedToday);
    }
}

TEST_F(HomeFormTest, TodaysDailyCardStartsTodaysPicture) {
    BootHome();
    engine::Node* play = Home()->MoveNode()->Find("DailyCard/PlayBtn");
    ASSERT_NE(play, nullptr);
    m_Opens.clear();
    TapNode(*play);
    App().StepFrames(5);
    // Today's set is not on this machine yet: the start goes through its download.
    EXPECT_TRUE(Opened(UIFormId::DownloadResForm) || Board() != nullptr);
    EXPECT_EQ(GameService::Instance().CurGameMode, GameMode::SpotDifferenceDaily);
}

// The design canvas scales to other window shapes; the home screen still fits: the list
// between the header and the menu, its rows filling it.
TEST_F(HomeFormTest, TheHomeScreenFitsOtherWindowShapes) {
    BootHome();
    struct Size {
        int w, h;
    };
    for (Size size : {Size{720, 1080}, Size{540, 1200}}) {
        const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
        App().SetWindowSize(size.w, size.h);
        App().StepSeconds(0.5f);
        Shot("home_" + name);
        HomeForm& home = *Home();
        const engine::Rect list = home.StageList()->GetNode().Transform().WorldRect();
        const engine::Rect menu = home.MenuButton(1)->GetNode().Transform().WorldRect();
        const engine::Rect header = home.MoveNode()->Find("DailyCard")->Transform().WorldRect();
        EXPECT_GT(list.y, menu.y + menu.h - 1.0f) << name;
        EXPECT_LT(list.y + list.h, header.y + 1.0f) << name;
        EXPECT_GT(list.y + list.h, header.y - 200.0f) << name;
        float lowest = list.y + list.h;
        for (engine::Node* item : home.StageList()->Items()) {
            if (item->ActiveInHierarchy())
                lowest = std::min(lowest, item->Transform().WorldRect().y);
        }
        EXPECT_LT(lowest, list.y) << name << ": the rows end above the list's bottom";
    }
}

// In a window wider than tall the home screen is a centred column over a background that
// fills the window; turning the window there and back keeps the list where it was scrolled.
TEST_F(HomeFormTest, ALandscapeWindowCentresTheHomeScreenAndKeepsTheScroll) {
    BootHome();
    DragList(500.0f);
    App().StepSeconds(3.0f);  // the list comes to rest
    HomeForm& home = *Home();
    const engine::Vec2 scrolled = home.StageList()->GetCutContentPosition();
    const std::vector<int> shown = ShownStages();
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{2560, 1080}, std::pair{800, 600}}) {
        const std::string name = std::to_string(w) + "x" + std::to_string(h);
        App().SetWindowSize(w, h);
        App().StepFrames(3);
        Shot("home_landscape_" + name);
        const engine::Vec2 canvas = App().CanvasSize();
        const engine::Rect column = home.GetNode().Transform().WorldRect();
        const engine::Rect bg = home.GetNode().Find("Bg")->Transform().WorldRect();
        EXPECT_NEAR(column.w, 1080.0f, 0.5f) << name;
        EXPECT_NEAR(column.Center().x, canvas.x * 0.5f, 0.5f) << name;
        EXPECT_NEAR(column.h, canvas.y, 0.5f) << name;
        EXPECT_LE(bg.x, 0.5f) << name << ": the background reaches the left side";
        EXPECT_GE(bg.XMax(), canvas.x - 0.5f) << name << ": and the right";
        EXPECT_EQ(home.StageList()->GetCutContentPosition(), scrolled) << name;
        EXPECT_EQ(ShownStages(), shown) << name;
    }
    App().SetWindowSize(540, 960);
    App().StepFrames(3);
    const engine::Rect back = home.GetNode().Transform().WorldRect();
    const engine::Rect bg = home.GetNode().Find("Bg")->Transform().WorldRect();
    for (const engine::Rect r : {back, bg}) {
        EXPECT_NEAR(r.x, 0.0f, 0.5f);
        EXPECT_NEAR(r.y, 0.0f, 0.5f);
        EXPECT_NEAR(r.w, 1080.0f, 0.5f);
        EXPECT_NEAR(r.h, 1920.0f, 0.5f);
    }
    EXPECT_EQ(home.StageList()->GetCutContentPosition(), scrolled);
    EXPECT_EQ(ShownStages(), shown);
}

}  // namespace
}  // namespace game
