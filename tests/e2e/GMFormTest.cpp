#include <gtest/gtest.h>

#include "BoardTestBase.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/Screenshot.h"
#include "engine/Sprite.h"
#include "framework/SettingComponent.h"
#include "game/player/PlayerService.h"
#include "game/app/Constant.h"
#include "game/app/GMForm.h"
#include "game/data/QKConfigComponent.h"
#include "game/gameplay/StageSuccessForm.h"
#include "game/home/HomeForm.h"
#include "game/home/StageBtn.h"
#include "game/util/DeviceNumberFormat.h"

namespace game {
namespace {

// The game started as `pictavo --headless --debug`: the developer panel is over the first
// screen, and each test drives it as a developer would.
class GMFormTest : public testing::BoardTestBase {
protected:
    void SetUp() override {
        DeviceNumberFormat::SetLocalesForTesting({"en_US"});
        m_Debug = true;
        BootToEmptyBoard("pictavo-gmform-");
        ASSERT_FALSE(HasFatalFailure());
    }
    void TearDown() override {
        ShutDownGame();
        DeviceNumberFormat::SetLocalesForTesting({});
    }

    GMForm& Panel() { return WaitFor<GMForm>(UIFormId::GMForm); }
    bool ContentShown() { return Panel().Content->ActiveSelf(); }
    const std::vector<ThemeAtlasUserData>& Themes() const {
        return PlayerService::Instance().Data.ThemeUserList;
    }
    // The player record as written to the settings file.
    // The record on disk, once the queued background save has been written.
    std::string StoredRecord() const {
        PlayerService::Instance().FlushSave();
        framework::SettingComponent reread(m_Dir / "data");
        return reread.GetString(Constant::Player::PlayerData, "");
    }
    // Stops the game and starts it again on the same data folder, `debug` or not.
    void Restart(bool debug) {
        m_Game.reset();
        GameOptions options;
        options.headless = true;
        options.debug = debug;
        options.dataDir = m_Dir / "data";
        options.resourceDir = std::filesystem::path(PICTAVO_CONTENT_DIR) / "resources";
        options.contentDir = PICTAVO_CONTENT_DIR;
        m_Game = std::make_unique<GameApplication>(options);
        ASSERT_TRUE(m_Game->Init());
        for (int i = 0; i < kLoadFrames && !InMain(); ++i) App().Step();
        ASSERT_TRUE(InMain());
        App().StepFrames(kFormFrames);
    }
};

TEST_F(GMFormTest, FactorsAreShownAndSetUntilTheGameRestarts) {
    // The start opened it: nothing else has asked for the panel.
    EXPECT_TRUE(IsOpen(UIFormId::GMForm));
    GMForm& panel = Panel();
    const float tableMove = GameService::MoveFactor;
    EXPECT_EQ(panel.MoveSpeed->GetText(), DeviceNumberFormat::Format(tableMove));
    EXPECT_EQ(panel.ScaleSpeed->GetText(), DeviceNumberFormat::Format(GameService::ScaleFactor));

    panel.MoveSpeed->SetText("2.5");
    panel.OnSetMoveSpeedClick();
    EXPECT_FLOAT_EQ(GameService::MoveFactor, 2.5f);
    // A text that is no positive number leaves the factor and tells why.
    for (const char* bad : {"2.5x", "", "-1", "0", "2,5"}) {
        panel.ScaleSpeed->SetText(bad);
        const float before = GameService::ScaleFactor;
        panel.OnSetScaleSpeedClick();
        EXPECT_EQ(GameService::ScaleFactor, before) << bad;
        EXPECT_NE(panel.MessageText().find("zoom factor stays"), std::string::npos) << bad;
    }
    // Closed and opened again (F12 or the developer command), it shows the factor set.
    panel.OnCloseClick();
    App().StepFrames(2);
    EXPECT_FALSE(IsOpen(UIFormId::GMForm));
    GMForm::Show();
    EXPECT_EQ(Panel().MoveSpeed->GetText(), "2.5");

    // The debug view lasts until the next start.
    Panel().KaiGua();
    EXPECT_TRUE(GameEntry::Setting().GetBool(Constant::GM::GmViewSettingKey, false));

    // A normal start opens no panel; the factor comes from the table again.
    Restart(/*debug=*/false);
    EXPECT_FALSE(IsOpen(UIFormId::GMForm));
    EXPECT_FALSE(GameEntry::QKConfig().IsGM());
    EXPECT_FLOAT_EQ(GameService::MoveFactor, tableMove);
    EXPECT_FALSE(GameEntry::Setting().GetBool(Constant::GM::GmViewSettingKey, true));
    GMForm::Show();
    EXPECT_EQ(Panel().MoveSpeed->GetText(), DeviceNumberFormat::Format(tableMove));
}

TEST_F(GMFormTest, ThemePlayedCountAppendsOnceThenChangesOnlyTheCount) {
    GMForm& panel = Panel();
    ASSERT_TRUE(std::none_of(Themes().begin(), Themes().end(),
                             [](const ThemeAtlasUserData& d) { return d.ThemeId == 12; }));
    const std::size_t before = Themes().size();
    panel.lvTxt2->SetText("12,3");
    panel.OnTouchClick(6);
    ASSERT_EQ(Themes().size(), before + 1);
    const ThemeAtlasUserData appended{12, false, 1.0f, 3, 2, {}};
    EXPECT_EQ(Themes().back(), appended);
    EXPECT_NE(StoredRecord().find("\"ThemeId\":12"), std::string::npos) << StoredRecord();

    panel.lvTxt2->SetText("12,5");
    panel.OnTouchClick(6);
    ThemeAtlasUserData changed = appended;
    changed.PlayedLvNum = 5;
    ASSERT_EQ(Themes().size(), before + 1);
    EXPECT_EQ(Themes().back(), changed);

    // No count, a count that is no number, too many parts: nothing changes, the panel says so.
    const std::string stored = StoredRecord();
    for (const char* bad : {"12", "12,", "12,x", "x,3", "12,3,4", ",3"}) {
        panel.lvTxt2->SetText(bad);
        panel.OnTouchClick(6);
        EXPECT_EQ(Themes().back(), changed) << bad;
        EXPECT_NE(panel.MessageText().find("nothing changed"), std::string::npos) << bad;
    }
    EXPECT_EQ(StoredRecord(), stored);
}

TEST_F(GMFormTest, BackgroundOneReachesTheHomeScreenAndThePlayScreen) {
    GameForm& board = Start(2);
    UIExtension::OpenUIForm(UIFormId::HomeForm);
    WaitFor<HomeForm>(UIFormId::HomeForm);
    Panel().OnChangeBGClick(1);
    App().StepFrames(30);
    EXPECT_EQ(GameService::BgType, 1);
    const auto* boardBg = board.GetNode().Find("Bg")->GetComponent<engine::Image>();
    EXPECT_EQ(boardBg->GetColor(), engine::Color::Black());
    const auto* homeBg =
        Get<HomeForm>(UIFormId::HomeForm)->GetNode().Find("Bg")->GetComponent<engine::Image>();
    ASSERT_NE(homeBg->GetSprite(), nullptr);
    EXPECT_EQ(homeBg->GetSprite()->Name(), "ui_Common_bg_2");
    // The panel stepped aside; its handle brings it back.
    EXPECT_FALSE(ContentShown());
    const engine::Rect handle =
        Panel().GetNode().Find("Handle")->Transform().WorldRect();
    App().Tap(handle.Center());
    App().StepFrames(5);
    EXPECT_TRUE(ContentShown());
}

TEST_F(GMFormTest, TheWinButtonWinsTheStageInPlay) {
    Start(2);
    Panel();
    App().StepSeconds(0.5f);
    std::filesystem::create_directories(PICTAVO_TEST_OUTPUT_DIR);
    EXPECT_TRUE(engine::Screenshot::SaveFrame(std::string(PICTAVO_TEST_OUTPUT_DIR) + "/gm_form.png"));
    Panel().OnClearClick();
    EXPECT_FALSE(ContentShown());
    // The play screen shows every ring, records the win and goes on to the success form.
    WaitFor<StageSuccessForm>(UIFormId::StageSuccessForm);
    const StageUserData* entry = PlayerService::Instance().GetStageUserData(2);
    ASSERT_NE(entry, nullptr);
    EXPECT_GT(entry->StarNum, 0);
}

TEST_F(GMFormTest, StageUnlocksReachTheHomeList) {
    GMForm& panel = Panel();
    panel.lvTxt->SetText("abc");
    panel.OnTouchClick(5);
    EXPECT_TRUE(StageBtn::IsLocked(GameService::StageNum));
    EXPECT_NE(panel.MessageText().find("nothing changed"), std::string::npos);
    panel.lvTxt->SetText("15");
    panel.OnTouchClick(5);
    EXPECT_FALSE(StageBtn::IsLocked(15));
    EXPECT_TRUE(StageBtn::IsLocked(16));
    panel.OnUnlockAllStageClick();
    for (int id = 1; id <= GameService::StageNum; ++id) EXPECT_FALSE(StageBtn::IsLocked(id)) << id;
}

TEST_F(GMFormTest, GroupNamesOutsideTheVersionListAreRefused) {
    GMForm& panel = Panel();
    panel.DeleAb->SetText("../../settings");
    panel.OnTouchClick(4);
    EXPECT_NE(panel.MessageText().find("nothing deleted"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(m_Dir / "data" / "settings.json"));
    panel.DownAb->SetText("NoSuchGroup");
    panel.OnTouchClick(3);
    EXPECT_NE(panel.MessageText().find("No resource group 'NoSuchGroup'"), std::string::npos);
}

}  // namespace
}  // namespace game
