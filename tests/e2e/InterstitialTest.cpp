#include <gtest/gtest.h>

#include "BoardTestBase.h"

#include <filesystem>
#include <vector>

#include "engine/App.h"
#include "engine/Node.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/StageSuccessForm.h"
#include "game/player/PlayerService.h"
#include "game/ui/CommonFormFade.h"
#include "game/ui/UIExtension.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A new player plays stage after stage through the result's "next" button with the real
// simulated ad path of the desktop build (`--ads simulate`; its full-screen ad is closed like
// a player would): the first three finished games show no interstitial, the fourth does.
class InterstitialTest : public testing::BoardTestBase {
protected:
    void SetUp() override {
        m_AdsMode = DesktopAds::Simulate;
        BootToEmptyBoard("pictavo-interstitial-");
    }
    void TearDown() override {
        m_Game.reset();
        CommonFormFade::Reset();
        fs::remove_all(m_Dir);
    }

    StageSuccessForm* Success() const {
        return dynamic_cast<StageSuccessForm*>(UIExtension::GetUIForm(UIFormId::StageSuccessForm));
    }
    engine::Node* AdPanel() { return App().Root().FindInDescendants("VideoNode"); }
    bool AdShowing() {
        engine::Node* panel = AdPanel();
        return panel != nullptr && panel->ActiveInHierarchy();
    }
    void CloseAd() {
        engine::Node* close = AdPanel()->Find("Node/CloseButton");
        ASSERT_NE(close, nullptr);
        App().Tap(close->Transform().LocalToWorld(close->Transform().GetRect().Center()));
    }

    // Waits for a fresh board of `stage`, then taps every difference.
    void PlayToWin(int stage) {
        for (int i = 0; i < kLoadFrames; ++i) {
            if (Board() != nullptr && GameService::Instance().CurStageId == stage &&
                Success() == nullptr &&
                GameService::Instance().CheckGameEnd() == GameState::Continue &&
                Board()->PatchCount() > 0 && !AdShowing())
                break;
            App().Step();
        }
        ASSERT_EQ(GameService::Instance().CurStageId, stage);
        App().StepSeconds(1.0f);
        WinBoard();
        ASSERT_EQ(GameService::Instance().CheckGameEnd(), GameState::Success);
    }

    // Lets the result run until its buttons show; true when a full-screen ad came up on
    // the way (it is closed as soon as it shows).
    bool ResultShowedAnAd() {
        bool shown = false;
        for (int i = 0; i < 60 * 60; ++i) {
            if (AdShowing()) {
                shown = true;
                App().StepSeconds(0.5f);
                CloseAd();
            }
            if (Success() != nullptr && Success()->ButtonsShown() && !AdShowing()) break;
            App().Step();
        }
        EXPECT_NE(Success(), nullptr);
        if (Success() != nullptr) {
            EXPECT_TRUE(Success()->ButtonsShown());
        }
        App().StepSeconds(0.5f);  // the buttons pop in
        return shown;
    }

    void TapNext() {
        engine::Node* next = Success()->GetNode().Find("Panel/NextBtn");
        ASSERT_NE(next, nullptr);
        App().Tap(next->Transform().LocalToWorld(next->Transform().GetRect().Center()));
        App().StepFrames(3);
    }
};

TEST_F(InterstitialTest, TheFourthFinishedGameIsTheFirstWithAnInterstitial) {
    auto& player = PlayerService::Instance();
    if (player.Data.FinishGuide.empty()) player.Data.FinishGuide.resize(1);
    player.Data.FinishGuide[0] = true;
    ASSERT_EQ(player.Data.GameCount, 0);
    GameService::Instance().InitStageGame(1, false);

    std::vector<bool> adAfterGame;
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        PlayToWin(stage);
        if (HasFatalFailure()) return;
        adAfterGame.push_back(ResultShowedAnAd());
        EXPECT_EQ(player.Data.GameCount, stage);
        if (stage < 4) TapNext();
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(adAfterGame, (std::vector<bool>{false, false, false, true}));
}

}  // namespace
}  // namespace game
