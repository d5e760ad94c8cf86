/*
 * Checks what the player sees and what the record keeps after a stage is won, lost or quit. SetUp
 * swaps the game's service links for ones that write into the fixture's lists, so a test can read
 * the events and ads the game asked for and answer the ads itself. A test then starts a stage,
 * ends it with taps, steps frames until the expected form is open and presses its buttons.
 * Outcomes are compared on the form, in the player data in memory and, through CrownOnDisk, in the
 * settings file.
 */
#include <gtest/gtest.h>

#include "BoardTestBase.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Screenshot.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "framework/LocalizationComponent.h"
#include "framework/UIComponent.h"
#include "framework/UIForm.h"
#include "framework/ProcedureManager.h"
#include "framework/SettingComponent.h"
#include "game/app/GameApplication.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/FailForm.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/IntIncentiveForm.h"
#include "game/gameplay/LevelEvaluateForm.h"
#include "game/gameplay/LoseForm.h"
#include "game/gameplay/QuitForm.h"
#include "game/gameplay/RepeatPlayNoScoreForm.h"
#include "game/gameplay/StageSuccessForm.h"
#include "game/gameplay/ThemeFinData.h"
#include "game/home/HomeForm.h"
#include "game/home/StageBtn.h"
#include "game/player/LevelData.h"
#include "game/player/PlayerDataStore.h"
#include "game/player/PlayerService.h"
#include "game/ui/CommonFormFade.h"
#include "game/ui/UIExtension.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// One ad request the game made; the test answers it (or leaves it unanswered).
struct AdRequest {
    AdsType type;
    std::string placement;
    // The game's own callback, kept so a test can call it late, more than once or not at all.
    std::function<void(CallBackStatus)> answer;
};

// Boots the real game headless, plays numbered stages with a player's taps and drives the
// forms that end them through their buttons. Ads are answered by the test.
class ResultFormsTest : public testing::BoardTestBase {
protected:
    // The links are replaced after the boot because the launch installs the game's own, which
    // would overwrite anything set earlier. The previous set is saved first for TearDown.
    void SetUp() override {
        BootToEmptyBoard("pictavo-result-");
        if (HasFatalFailure()) return;
        m_Saved = GameServiceLinks::Current();
        auto& links = GameServiceLinks::Current();
        // Ids are kept in the order they arrive, repeats included.
        links.OnEvent = [this](int id) { m_Events.push_back(id); };
        // Nothing is answered here, so a form that asked for an ad stays waiting until the test
        // calls the stored callback.
        links.ShowAdToConfig = [this](AdsType type, const std::string& placement,
                                      std::function<void(CallBackStatus)> answer) {
            m_Ads.push_back({type, placement, std::move(answer)});
        };
        // The flag is read at each call through the captured fixture, so a test can allow ads
        // after SetUp has run.
        links.CheckConfigAd = [this](AdsType, const std::string&) { return m_AdsAllowed; };
        // The message is recorded and no form is opened, so a test can tell a blocking message
        // from the self-closing note.
        links.ShowMessage = [this](const std::string&, const std::string& message,
                                   const std::string&) { m_Messages.push_back(message); };
    }

    // The links hold lambdas that point at this fixture, so they are put back before anything else
    // goes. The game is destroyed before its folder is removed, so it is no longer there to write
    // into it, and the fade is reset by hand because its state is static and outlives the game.
    void TearDown() override {
        GameServiceLinks::Current() = m_Saved;
        m_Game.reset();
        CommonFormFade::Reset();
        fs::remove_all(m_Dir);
    }

    // Three taps on a picture away from the differences, each after the tap lock.
    void Lose() {
        // A stage starts with three hearts and each miss costs one, so three misses lose it. The
        // second of waiting lets the tap lock run out; a tap made sooner would not count as a
        // miss.
        GameForm& board = *Board();
        engine::Node* pic = board.Pic(1);
        const auto& rect = pic->Transform();
        for (int i = 0; i < 3; ++i) {
            engine::Vec2 p = EmptyPoint(board);
            // EmptyPoint measures from the picture's minimum corner, so that corner is added
            // before the point is turned into world coordinates.
            App().Tap(rect.LocalToWorld(rect.GetRect().Min() + p));
            App().StepSeconds(1.0f);
        }
    }
    // Walks a grid of 40 units row by row and returns the first point that keeps 110 units away
    // from each difference on picture 1, whether or not it has been found. The margin keeps the
    // tap a miss even if a difference reacts a little outside its own rectangle.
    static engine::Vec2 EmptyPoint(GameForm& form) {
        for (float y = 40; y < GameForm::PicHeight; y += 40) {
            for (float x = 40; x < GameForm::PicWidth; x += 40) {
                bool clear = true;
                for (int k = 0; k < form.PatchCount(); ++k) {
                    const engine::Rect r = *form.Different(1, k)
                                                ->GetNode()
                                                .GetComponent<engine::Image>()
                                                ->GetSprite()
                                                ->pictureRect;
                    // A point is refused when it is inside the widened rectangle on both axes. A
                    // difference from x 100 to 160 blocks x between -10 and 270, so on its rows
                    // the grid values 40 to 240 are out and 280 is the first free one. A point
                    // exactly on the widened edge counts as clear.
                    if (x > r.x - 110 && x < r.XMax() + 110 && y > r.y - 110 && y < r.YMax() + 110)
                        clear = false;
                }
                if (clear) return {x, y};
            }
        }
        // ASSERT macros need a function that returns void, so the failure is added by hand and the
        // zero point is returned to end the call.
        ADD_FAILURE() << "no empty point on the picture";
        return {};
    }
    // Taps the centre of the node at `path` inside a form.
    void TapAt(UGuiForm& form, const std::string& path) {
        // The tap goes through the app's input like a player's, so a fade or a form on top can
        // still swallow it. The assertions make a wrong path or a hidden button fail here by name,
        // and not later as a tap without effect.
        engine::Node* node = form.GetNode().Find(path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_TRUE(node->ActiveInHierarchy()) << path;
        const auto& rect = node->Transform();
        App().Tap(rect.LocalToWorld(rect.GetRect().Center()));
    }
    // Asks for the whole chain of parents, so a node inside a hidden panel is not active. A path
    // that does not exist counts as inactive too.
    bool Active(UGuiForm& form, const std::string& path) {
        engine::Node* node = form.GetNode().Find(path);
        return node != nullptr && node->ActiveInHierarchy();
    }
    // Returns an empty string when the node or its text component is missing, so a comparison with
    // a real text fails without a crash.
    std::string TextAt(UGuiForm& form, const std::string& path) {
        engine::Node* node = form.GetNode().Find(path);
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "";
    }
    // A picture of the current frame for people to look at. The test checks that it was saved and
    // compares no pixels.
    void Shot(const std::string& name) {
        const fs::path dir = PICTAVO_TEST_OUTPUT_DIR;
        fs::create_directories(dir);
        EXPECT_TRUE(engine::Screenshot::SaveFrame((dir / (name + ".png")).string()));
    }
    // True if the id came at any time since the list was last cleared, whatever the order.
    bool Reported(int id) const {
        return std::find(m_Events.begin(), m_Events.end(), id) != m_Events.end();
    }
    // Counts requests, answered or not.
    int AdsAt(const std::string& placement) const {
        return static_cast<int>(std::count_if(m_Ads.begin(), m_Ads.end(), [&](const AdRequest& a) {
            return a.placement == placement;
        }));
    }
    // Searches from the newest request backwards. The pointer leads into m_Ads, so it is valid
    // only until the game asks for another ad or the list is cleared.
    AdRequest* LastAd(const std::string& placement) {
        for (auto it = m_Ads.rbegin(); it != m_Ads.rend(); ++it)
            if (it->placement == placement) return &*it;
        return nullptr;
    }

    // The crown of `stage` in the settings file on disk, once queued writes are done.
    int CrownOnDisk(int stage) {
        framework::SettingComponent& settings = GameEntry::Setting();
        // Saves are written in the background, so without this wait the file could still hold the
        // record from before the win.
        settings.WaitForBackgroundSave();
        std::ifstream in(settings.FilePath(), std::ios::binary);
        const auto doc = nlohmann::json::parse(in);
        std::string reason;
        // The record is stored as a JSON text inside the settings JSON, so it is parsed a second
        // time, with the game's own parser.
        const auto data =
            PlayerDataStore::Parse(doc.at("values").at("PlayerData").get<std::string>(), reason);
        if (!data) {
            ADD_FAILURE() << "the stored record does not parse: " << reason;
            // -1 sets an unreadable record apart from 0, which stands for a stage without a crown.
            return -1;
        }
        for (const StageUserData& entry : data->StageList)
            if (entry.StageId == stage) return entry.StarNum;
        // A stage with no entry in the record counts as having no crown.
        return 0;
    }

    // The links as the launch left them, put back in TearDown.
    GameServiceLinks m_Saved;
    std::vector<int> m_Events;
    // Grows with each request. Tests that count several rounds clear it between them.
    std::vector<AdRequest> m_Ads;
    std::vector<std::string> m_Messages;
    // Answers CheckConfigAd, and with false a win brings no interstitial. The rewarded video of
    // the fail form is still requested while this is false.
    bool m_AdsAllowed = false;
};

TEST_F(ResultFormsTest, AWinShowsTheCrownAndNextStartsTheFollowingStage) {
    Start(2);
    WinBoard();
    auto& form = WaitFor<StageSuccessForm>(UIFormId::StageSuccessForm);
    EXPECT_EQ(TextAt(form, "Panel/LevelText"), "Level 2");
    // Every difference found in one combo: the colourful crown.
    EXPECT_EQ(form.ShownCrown(), 4);
    EXPECT_EQ(GameService::Instance().CurStageId, 2);
    App().StepSeconds(0.3f);
    // With ads not allowed there is no answer to wait for, so the buttons come right after the
    // form.
    EXPECT_TRUE(form.ButtonsShown());
    EXPECT_EQ(TextAt(form, "Panel/NextBtn/Label"), "Next");
    EXPECT_TRUE(Active(form, "Panel/HomeBtn"));
    EXPECT_FALSE(Active(form, "Panel/ComingSoon"));
    App().StepSeconds(1.0f);
    Shot("result_stage_success");
    // The record was written by the winning find.
    ASSERT_NE(PlayerService::Instance().GetStageUserData(2), nullptr);
    EXPECT_EQ(PlayerService::Instance().GetStarNumById(2), 4);

    TapAt(form, "Panel/NextBtn");
    App().StepFrames(3);
    EXPECT_FALSE(IsOpen(UIFormId::StageSuccessForm));
    EXPECT_TRUE(Reported(116) && Reported(138) && Reported(191));
    // CurSpotNum still holds the finds of the won stage until the next one has loaded, so its
    // return to 0 marks the new start.
    for (int i = 0; i < kLoadFrames && GameService::Instance().CurSpotNum != 0; ++i) App().Step();
    App().StepFrames(20);
    // The following stage is taken from the player service and not written as 3, because which
    // stage comes next is its decision.
    EXPECT_EQ(GameService::Instance().CurStageId, PlayerService::Instance().GetNextStageLevel(2));
    EXPECT_EQ(GameService::Instance().CurHeartNum, 3);
    ASSERT_NE(Board(), nullptr);
}

// From the fourth game a win asks for an interstitial and keeps the buttons back until
// it has answered; whatever the answer (or none at all), the player can go on.
TEST_F(ResultFormsTest, TheWinInterstitialNeverLeavesTheFormWithoutButtons) {
    struct Case {
        const char* name;
        // An empty value means the callback gets no final answer at all.
        std::optional<CallBackStatus> answer;
        // Seconds to step before the buttons must be there. The 36 seconds of the unanswered case
        // reach past the half-minute backstop.
        float wait;
    };
    const Case cases[] = {
        {"failed", CallBackStatus::CALL_FALIED, 0.6f},
        {"cancelled", CallBackStatus::CALL_CANCEL, 0.6f},
        {"unanswered", std::nullopt, 36.0f},
    };
    m_AdsAllowed = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each round, since every won game raises the count and each case should
        // start from the same point, above the limit of the fourth game.
        PlayerService::Instance().Data.GameCount = 5;
        Start(3);
        WinBoard();
        auto& form = WaitFor<StageSuccessForm>(UIFormId::StageSuccessForm);
        AdRequest* ad = LastAd("cp_002");
        ASSERT_NE(ad, nullptr);
        App().StepSeconds(1.0f);
        // A full second has passed with the request open. Without an ad the same buttons are up
        // within 0.3 seconds.
        EXPECT_FALSE(form.ButtonsShown());
        // Progress reports end nothing.
        ad->answer(CallBackStatus::CALL_AD_SHOW);
        App().StepSeconds(0.6f);
        EXPECT_FALSE(form.ButtonsShown());
        // The unanswered case skips this, so the form's own time limit has to bring the buttons
        // back.
        if (c.answer) ad->answer(*c.answer);
        // Coarse frames: the backstop is half a minute of real time.
        for (float t = 0; t < c.wait; t += 0.2f) App().Step(0.2f);
        EXPECT_TRUE(form.ButtonsShown());
        App().StepSeconds(0.4f);  // the buttons pop in
        // This id belongs to an interstitial watched to the end, as the hint track test shows, and
        // none of these three cases is one.
        EXPECT_FALSE(Reported(117));
        TapAt(form, "Panel/RestartBtn");
        App().StepFrames(3);
        EXPECT_FALSE(IsOpen(UIFormId::StageSuccessForm));
        EXPECT_TRUE(Reported(114) && Reported(206));
        // Restarting asks for its own ad once. The lists are cleared after each round, so the
        // count does not add up over the cases.
        EXPECT_EQ(AdsAt("cp_004"), 1);
        m_Ads.clear();
        m_Events.clear();
        App().StepFrames(5);
    }
}

// The winning find keeps the win: leaving the board while it celebrates, before the result
// form has opened, still finds the crown on disk and on the home screen.
TEST_F(ResultFormsTest, AWinLeftDuringTheSuccessAnimationKeepsItsCrown) {
    Start(2);
    const int games = PlayerService::Instance().Data.GameCount;
    // Capturing begins before the win, so the check further down covers the whole celebration.
    engine::LogCapture log;
    WinBoard();
    App().StepSeconds(1.1f);  // the sparks have landed, the rings are going round
    ASSERT_FALSE(IsOpen(UIFormId::StageSuccessForm));
    engine::Node* back = Board()->GetNode().Find("Top/BackBtn");
    ASSERT_NE(back, nullptr);
    App().Tap(back->Transform().LocalToWorld(back->Transform().GetRect().Center()));
    auto& quit = WaitFor<QuitForm>(UIFormId::QuitForm);
    ASSERT_FALSE(IsOpen(UIFormId::StageSuccessForm));
    TapAt(quit, "Panel/SureBtn");
    // Long enough for the celebration to have reached the result form had the board stayed open,
    // which gives the missing log line its meaning.
    App().StepSeconds(3.0f);
    // The board closed before its win sequence reached the result form.
    EXPECT_FALSE(log.Contains("stage won, result form requested"));
    EXPECT_FALSE(IsOpen(UIFormId::GameForm));
    EXPECT_FALSE(IsOpen(UIFormId::StageSuccessForm));
    EXPECT_EQ(PlayerService::Instance().GetStarNumById(2), 4);
    // The win was counted when the last difference was found, and leaving the board neither adds a
    // second game nor takes it back.
    EXPECT_EQ(PlayerService::Instance().Data.GameCount, games + 1);
    EXPECT_EQ(CrownOnDisk(2), 4);
    auto& home = WaitFor<HomeForm>(UIFormId::HomeForm);
    // The home form can be open before its cell for stage 2 exists, so the cell is waited for
    // separately.
    for (int i = 0; i < kLoadFrames && home.FindCell(2) == nullptr; ++i) App().Step();
    StageBtn* two = home.FindCell(2);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->CrownAnimNode()->ActiveSelf());
}

TEST_F(ResultFormsTest, ALostStageIsRevivedByARewardedVideoAndThenWon) {
    // The counts are compared with their values from before the stage, so the test does not depend
    // on what the boot left in the record.
    const int deaths = PlayerService::Instance().Data.DeadCount;
    const int games = PlayerService::Instance().Data.GameCount;
    Start(3);
    Lose();
    // The last heart recorded the loss once; the fail form adds nothing.
    EXPECT_EQ(PlayerService::Instance().Data.DeadCount, deaths + 1);
    auto& fail = WaitFor<FailForm>(UIFormId::FailForm);
    EXPECT_EQ(PlayerService::Instance().Data.DeadCount, deaths + 1);
    EXPECT_TRUE(Reported(124));
    EXPECT_TRUE(Active(fail, "Panel/ReviveBtn/AdIcon"));
    EXPECT_TRUE(Active(fail, "Panel/CancelBtn"));
    EXPECT_FALSE(Active(fail, "Panel/RestartBtn"));
    Shot("result_fail");

    // A video that was not watched to the end leaves the player on the form with a notice.
    TapAt(fail, "Panel/ReviveBtn");
    // This first request is left unanswered on purpose; the form has to accept another tap on the
    // button all the same.
    ASSERT_NE(LastAd("sp_002"), nullptr);
    EXPECT_EQ(LastAd("sp_002")->type, AdsType::AT_RewardVideo);
    // One self-closing note, whether the ad service shows it with its answer (as the
    // platform component does right after the callback) or nobody does.
    for (const bool serviceShowsNote : {false, true}) {
        SCOPED_TRACE(serviceShowsNote ? "the ad service shows the note" : "no note from the ads");
        TapAt(fail, "Panel/ReviveBtn");
        ASSERT_NE(LastAd("sp_002"), nullptr);
        LastAd("sp_002")->answer(CallBackStatus::CALL_SKIPPED);
        // With true the test itself opens the note, in the place of the ad service. The form must
        // then not add a second one.
        if (serviceShowsNote)
            UIExtension::OpenUIForm(UIFormId::MsgDialog,
                                    GameEntry::Localization().GetString("ADLoadingKey"));
        App().StepSeconds(0.5f);
        EXPECT_TRUE(IsOpen(UIFormId::FailForm));
        EXPECT_TRUE(m_Messages.empty()) << "a blocking message form was opened";
        // Collects the text of each loaded note. Comparing the whole list with a single entry
        // catches a missing note, a doubled one and a wrong text at once.
        std::vector<std::string> notes;
        for (framework::UIForm* form : GameEntry::UI().GetAllLoadedUIForms()) {
            if (form->UIFormAssetName().find("MsgDialog") == std::string::npos) continue;
            engine::Node* text = form->Handle()->Find("Image/MessageTxt");
            notes.push_back(text ? text->GetComponent<engine::Text>()->GetText() : "");
        }
        EXPECT_EQ(notes, std::vector<std::string>{GameEntry::Localization().GetString("ADLoadingKey")});
        // The skipped video gave no heart back.
        EXPECT_EQ(GameService::Instance().CurHeartNum, 0);
        // The note closes by itself.
        App().StepSeconds(2.5f);
        EXPECT_FALSE(IsOpen(UIFormId::MsgDialog));
    }

    TapAt(fail, "Panel/ReviveBtn");
    // Four taps made four requests: the unanswered one, the two skipped in the loop and this one.
    // An earlier callback that still blocked the button would show up as a lower number.
    ASSERT_EQ(AdsAt("sp_002"), 4);
    LastAd("sp_002")->answer(CallBackStatus::CALL_SUCCESS);
    // A second answer of the same request changes nothing.
    LastAd("sp_002")->answer(CallBackStatus::CALL_SUCCESS);
    App().StepFrames(3);
    EXPECT_TRUE(Reported(125) && Reported(126));
    EXPECT_FALSE(IsOpen(UIFormId::FailForm));
    // A revive refills all three hearts on the same board, so the stage can go on without a
    // restart.
    EXPECT_EQ(GameService::Instance().CurHeartNum, 3);

    App().StepSeconds(0.5f);
    WinBoard();
    WaitFor<StageSuccessForm>(UIFormId::StageSuccessForm);
    // The loss recorded earlier must not stick: after the revive the state of the stage follows
    // the finds again.
    EXPECT_EQ(GameService::Instance().CheckGameEnd(), GameState::Success);
    // The loss and the win, each counted once.
    EXPECT_EQ(PlayerService::Instance().Data.DeadCount, deaths + 1);
    EXPECT_EQ(PlayerService::Instance().Data.GameCount, games + 2);
    EXPECT_GT(CrownOnDisk(3), 0);
}

// The counterpart of the revive by video: on stage 1 the button carries the free label instead of
// the ad icon, and one tap revives without a request.
TEST_F(ResultFormsTest, TheFirstStageRevivesForFree) {
    Start(1);
    Lose();
    auto& fail = WaitFor<FailForm>(UIFormId::FailForm);
    EXPECT_FALSE(Active(fail, "Panel/ReviveBtn/AdIcon"));
    EXPECT_TRUE(Active(fail, "Panel/ReviveBtn/Free"));
    TapAt(fail, "Panel/ReviveBtn");
    App().StepFrames(3);
    EXPECT_EQ(AdsAt("sp_002"), 0);
    EXPECT_FALSE(IsOpen(UIFormId::FailForm));
    EXPECT_EQ(GameService::Instance().CurHeartNum, 3);
}

TEST_F(ResultFormsTest, GivingUpLeadsToTheLoseFormWhoseRetryRestartsTheStage) {
    Start(4);
    Lose();
    auto& fail = WaitFor<FailForm>(UIFormId::FailForm);
    TapAt(fail, "Panel/CancelBtn");
    // Two frames are far shorter than the fade, so the fail form has to be open still. WaitFor
    // then steps on until the lose form is there.
    App().StepFrames(2);
    // The panel fades away before the lose form takes its place.
    EXPECT_TRUE(IsOpen(UIFormId::FailForm));
    auto& lose = WaitFor<LoseForm>(UIFormId::LoseForm);
    EXPECT_FALSE(IsOpen(UIFormId::FailForm));
    EXPECT_TRUE(Reported(202));
    EXPECT_EQ(TextAt(lose, "Panel/LevelText"), "Level 4");
    App().StepSeconds(0.3f);
    // The buttons are on by now but still popping in, so another half second passes before the
    // picture and the tap.
    EXPECT_TRUE(lose.ButtonsShown());
    App().StepSeconds(0.5f);
    Shot("result_lose");

    TapAt(lose, "Panel/RestartBtn");
    App().StepFrames(5);
    EXPECT_FALSE(IsOpen(UIFormId::LoseForm));
    EXPECT_TRUE(Reported(114) && Reported(203));
    // The retry starts the same stage from the beginning, with full hearts and no finds, unlike a
    // revive, which goes on with the running one.
    EXPECT_EQ(GameService::Instance().CurStageId, 4);
    EXPECT_EQ(GameService::Instance().CurHeartNum, 3);
    EXPECT_EQ(GameService::Instance().CurSpotNum, 0);
}

// On a desktop Enter presses a result form's default button and Escape is back; Alt+Enter
// is the fullscreen key and answers nothing.
TEST_F(ResultFormsTest, EnterPressesTheDefaultButtonAndEscapeGoesBack) {
    // All keys go down in one frame and up in the next, so a pair is seen as held together and
    // each call ends with the keys released. The order in the list matters: the modifier has to
    // come before Return.
    const auto press = [&](std::initializer_list<engine::Key> keys) {
        for (engine::Key k : keys) App().Input().InjectKey(k, true);
        App().Step();
        for (engine::Key k : keys) App().Input().InjectKey(k, false);
        App().Step();
    };
    Start(4);
    Lose();
    WaitFor<FailForm>(UIFormId::FailForm);
    App().StepSeconds(0.5f);
    // Sent twice, so a display mode that switches on each press ends as it began. Neither press
    // may reach the revive button.
    press({engine::Key::RightAlt, engine::Key::Return});
    press({engine::Key::RightAlt, engine::Key::Return});
    EXPECT_EQ(AdsAt("sp_002"), 0);
    // Revive is the default: it asks for the video.
    press({engine::Key::Return});
    ASSERT_EQ(AdsAt("sp_002"), 1);
    LastAd("sp_002")->answer(CallBackStatus::CALL_SKIPPED);
    // Gives the note about the skipped video time to close, so that Escape goes to the fail form
    // and not to the note.
    App().StepSeconds(2.5f);
    ASSERT_TRUE(IsOpen(UIFormId::FailForm));
    // Back on the fail form means giving up, just like its cancel button, and leads to the lose
    // form.
    press({engine::Key::Escape});
    auto& lose = WaitFor<LoseForm>(UIFormId::LoseForm);
    App().StepSeconds(0.8f);
    // Enter presses the default button, and on the lose form it has to be shown before it can be
    // pressed.
    ASSERT_TRUE(lose.ButtonsShown());
    press({engine::Key::Return});
    App().StepFrames(5);
    EXPECT_FALSE(IsOpen(UIFormId::LoseForm));
    EXPECT_TRUE(Reported(203));
    EXPECT_EQ(GameService::Instance().CurStageId, 4);
    EXPECT_EQ(GameService::Instance().CurHeartNum, 3);
}

TEST_F(ResultFormsTest, BackAsksBeforeLeavingAndTapsDuringTheFadeDoNothing) {
    Start(2);
    engine::Node* back = Board()->GetNode().Find("Top/BackBtn");
    ASSERT_NE(back, nullptr);
    App().Tap(back->Transform().LocalToWorld(back->Transform().GetRect().Center()));
    // Stops on the very frame the form appears, while its fade is still running. Waiting any
    // longer could miss the moment this test is about.
    for (int i = 0; i < kLoadFrames && Get<QuitForm>(UIFormId::QuitForm) == nullptr; ++i)
        App().Step();
    auto* quit = Get<QuitForm>(UIFormId::QuitForm);
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(CommonFormFade::IsAniPlaying());
    TapAt(*quit, "Panel/CancelBtn");
    EXPECT_TRUE(IsOpen(UIFormId::QuitForm));
    // The tap landed on the button's place during the fade, so neither the form nor the report may
    // show a trace of it.
    EXPECT_FALSE(Reported(135));
    App().StepSeconds(0.4f);
    Shot("result_quit");

    // The same tap as before, now with the fade over, closes the form. This shows that the first
    // one was refused for its timing and not for its position.
    TapAt(*quit, "Panel/CancelBtn");
    App().StepSeconds(0.4f);
    EXPECT_FALSE(IsOpen(UIFormId::QuitForm));
    EXPECT_TRUE(Reported(135));
    EXPECT_TRUE(IsOpen(UIFormId::GameForm));

    // The board was not closed by the cancel, so the node found at the start can be used again.
    App().Tap(back->Transform().LocalToWorld(back->Transform().GetRect().Center()));
    auto& again = WaitFor<QuitForm>(UIFormId::QuitForm);
    TapAt(again, "Panel/SureBtn");
    App().StepSeconds(0.4f);
    EXPECT_TRUE(Reported(134));
    EXPECT_FALSE(IsOpen(UIFormId::QuitForm));
    EXPECT_FALSE(IsOpen(UIFormId::GameForm));
}

// The rings shown on the base picture, by slot.
std::vector<int> RingsShown(GameForm& board) {
    std::vector<int> shown;
    for (int k = 0; k < board.PatchCount(); ++k) {
        // A slot counts when its ring is active on both pictures. Slots are added in rising order,
        // so the result can be compared with a whole list.
        if (board.Ring(1, k)->ActiveSelf() && board.Ring(2, k)->ActiveSelf()) shown.push_back(k);
    }
    return shown;
}

TEST_F(ResultFormsTest, ALostStageShowsTheMissedDifferencesOneByOneAndRecordsNothing) {
    GameForm& board = Start(5);
    // Finds slot 1 first, so the reveal begins with one ring there and has to leave that slot out.
    App().Tap(board.Different(1, 1)->ClickableWorldCenter());
    App().StepSeconds(1.0f);
    ASSERT_EQ(GameService::Instance().CurSpotNum, 1);
    const std::vector<int> missed = board.MissedSlots();
    // With one find, the missed slots are all the others: on a board of five differences, four.
    ASSERT_EQ(static_cast<int>(missed.size()), board.PatchCount() - 1);
    EXPECT_EQ(std::count(missed.begin(), missed.end(), 1), 0);
    Lose();
    TapAt(WaitFor<FailForm>(UIFormId::FailForm), "Panel/CancelBtn");
    auto& lose = WaitFor<LoseForm>(UIFormId::LoseForm);
    App().StepSeconds(0.8f);
    EXPECT_EQ(TextAt(lose, "Panel/ShowDiffBtn/Label"), "Show the differences");
    // Both values are taken after the loss was recorded and before the reveal begins, so a later
    // change could come from the reveal alone.
    const int crowns = CrownOnDisk(5);
    const int games = PlayerService::Instance().Data.GameCount;
    TapAt(lose, "Panel/ShowDiffBtn");
    App().StepSeconds(0.4f);
    EXPECT_FALSE(IsOpen(UIFormId::LoseForm));
    EXPECT_TRUE(board.IsRevealing());
    // The form has closed and the reveal is on, but its first step is not over, so the ring of the
    // player's own find is still the only one.
    EXPECT_EQ(RingsShown(board), std::vector<int>{1});
    // One more on both pictures at every step, the found one already there.
    App().StepSeconds(GameForm::RevealStepSeconds);
    EXPECT_EQ(RingsShown(board).size(), 2u);
    // One step has passed, so one less than the number of missed slots remains. With four missed,
    // three more steps bring the rings from two to five.
    App().StepSeconds(GameForm::RevealStepSeconds * static_cast<float>(missed.size() - 1));
    Shot("missed_differences");
    // The full list of slots, counting up from 0, in the order RingsShown returns them.
    std::vector<int> all(board.PatchCount());
    for (int k = 0; k < board.PatchCount(); ++k) all[k] = k;
    EXPECT_EQ(RingsShown(board), all);
    // A tap on a revealed difference is not a find.
    App().Tap(board.Different(1, missed[0])->ClickableWorldCenter());
    EXPECT_EQ(GameService::Instance().CurSpotNum, 1);
    // The missed slots stay the same although their rings are up, so a reveal is display only and
    // does not mark anything as found.
    EXPECT_EQ(board.MissedSlots(), missed);

    // The result comes back without the button; the record gained nothing.
    auto& back = WaitFor<LoseForm>(UIFormId::LoseForm);
    EXPECT_FALSE(board.IsRevealing());
    App().StepSeconds(0.5f);
    EXPECT_TRUE(back.ButtonsShown());
    // The reveal is offered once for a loss. The form that comes back keeps its other buttons, so
    // the player can still leave.
    EXPECT_FALSE(Active(back, "Panel/ShowDiffBtn"));
    EXPECT_TRUE(Active(back, "Panel/HomeBtn"));
    EXPECT_EQ(CrownOnDisk(5), crowns);
    EXPECT_EQ(PlayerService::Instance().Data.GameCount, games);
    EXPECT_EQ(GameService::Instance().CheckGameEnd(), GameState::Fail);
}

TEST_F(ResultFormsTest, QuittingCanShowTheMissedDifferencesBeforeLeaving) {
    GameForm& board = Start(2);
    App().Tap(board.Different(1, 0)->ClickableWorldCenter());
    App().StepSeconds(1.0f);
    // Taken before the reveal, because it sets how many steps the reveal needs.
    const std::size_t missed = board.MissedSlots().size();
    engine::Node* back = board.GetNode().Find("Top/BackBtn");
    App().Tap(back->Transform().LocalToWorld(back->Transform().GetRect().Center()));
    auto& quit = WaitFor<QuitForm>(UIFormId::QuitForm);
    TapAt(quit, "Panel/ShowDiffBtn");
    App().StepSeconds(0.4f);
    EXPECT_TRUE(Reported(134));  // a quit, as with "quit"
    EXPECT_FALSE(IsOpen(UIFormId::QuitForm));
    App().StepSeconds(GameForm::RevealStepSeconds * static_cast<float>(missed));
    // The board has to stay open through the last step, since the player is meant to see all the
    // rings before it closes.
    EXPECT_TRUE(IsOpen(UIFormId::GameForm));
    EXPECT_EQ(static_cast<int>(RingsShown(board).size()), board.PatchCount());
    EXPECT_EQ(GameService::Instance().CurSpotNum, 1);
    // After the last ring the board holds for RevealHoldSeconds and then closes by itself. No lose
    // form is involved, unlike the reveal after a loss.
    App().StepSeconds(GameForm::RevealHoldSeconds + 1.0f);
    EXPECT_FALSE(IsOpen(UIFormId::GameForm));
    // The revealed differences did not turn the quit into a win.
    EXPECT_EQ(CrownOnDisk(2), 0);
}

// The third interstitial of the day watched after a win earns a hint on the reward track;
// closing the track leads to the rating of a stage won for the first time.
TEST_F(ResultFormsTest, AWatchedInterstitialFillsTheHintTrackThenTheStageIsRated) {
    m_AdsAllowed = true;
    PlayerService::Instance().Data.GameCount = 5;
    GameService& service = GameService::Instance();
    // Two interstitials are counted in advance, so the one watched below is the third.
    service.AddIniIncentiveCount();
    service.AddIniIncentiveCount();
    // Read after the two calls above, so the difference checked later belongs to the third
    // interstitial alone.
    const int tips = PlayerService::Instance().Data.TipsCount;
    Start(5);
    WinBoard();
    auto& form = WaitFor<StageSuccessForm>(UIFormId::StageSuccessForm);
    ASSERT_NE(LastAd("cp_002"), nullptr);
    LastAd("cp_002")->answer(CallBackStatus::CALL_SUCCESS);
    auto& track = WaitFor<IntIncentiveForm>(UIFormId::IntIncentiveForm);
    EXPECT_TRUE(Reported(117) && Reported(212));
    EXPECT_EQ(track.Progress(), 3);
    // The hint is already in the record when the track opens, while the bar still shows 2. Closing
    // the game during the animation would not change what was given.
    EXPECT_EQ(PlayerService::Instance().Data.TipsCount, tips + 1);
    EXPECT_EQ(TextAt(track, "Panel/Message"), "Thanks for watching! Here's a free hint.");
    // The bar starts at the last step and cannot be closed while it fills.
    EXPECT_EQ(track.ShownNumber(), 2);
    TapAt(track, "Panel/CloseBtn");
    App().StepSeconds(0.4f);
    EXPECT_TRUE(IsOpen(UIFormId::IntIncentiveForm));
    // Together with the 0.4 seconds above this makes two seconds, enough for the bar to move from
    // 2 to 3 and let the form be closed.
    App().StepSeconds(1.6f);
    EXPECT_EQ(track.ShownNumber(), 3);
    EXPECT_FALSE(track.IsPlayingAni());
    Shot("result_incentive");
    // The buttons of the success form have come back underneath the track, since the ad has
    // answered.
    EXPECT_TRUE(form.ButtonsShown());

    TapAt(track, "Panel/CloseBtn");
    auto& rate = WaitFor<LevelEvaluateForm>(UIFormId::LevelEvaluateForm);
    EXPECT_FALSE(IsOpen(UIFormId::IntIncentiveForm));
    Shot("result_evaluate");
    TapAt(rate, "Panel/SelectPage/LikeBtn");
    App().StepFrames(3);
    EXPECT_TRUE(Reported(211));
    EXPECT_TRUE(Active(rate, "Panel/FeedbackPage"));
    // The rating is kept twice, as a setting named after the stage and as a mark in the stage's
    // player record. Both are checked, and the opposite setting has to stay off.
    EXPECT_TRUE(GameEntry::Setting().GetBool("Level_5_Like"));
    EXPECT_FALSE(GameEntry::Setting().GetBool("Level_5_Dislike"));
    ASSERT_NE(PlayerService::Instance().GetStageUserData(5), nullptr);
    EXPECT_TRUE(PlayerService::Instance().GetStageUserData(5)->IsLike);
    App().StepSeconds(2.5f);
    // The rating closes by itself after the feedback page and leaves the success form, where the
    // player chooses how to go on.
    EXPECT_FALSE(IsOpen(UIFormId::LevelEvaluateForm));
    EXPECT_TRUE(IsOpen(UIFormId::StageSuccessForm));
}

TEST_F(ResultFormsTest, AReplayDialogStartsItsPictureWithoutTheStartInterstitial) {
    engine::LogCapture log;
    UIExtension::OpenUIForm(UIFormId::RepeatPlayNoScoreForm);
    // Opened without data, the dialog does not know what to replay. It has to close and say so in
    // the log instead of staying open with a button that leads nowhere.
    for (int i = 0; i < 200; ++i) App().Step();
    EXPECT_FALSE(IsOpen(UIFormId::RepeatPlayNoScoreForm));
    EXPECT_TRUE(log.Contains("opened without the picture to replay"));

    GameService::Instance().NotPlayAd = false;
    // The level data names the picture to replay, and its 3 is the stage that must be running
    // after the tap.
    UIExtension::OpenUIForm(UIFormId::RepeatPlayNoScoreForm, LevelData(3));
    auto& replay = WaitFor<RepeatPlayNoScoreForm>(UIFormId::RepeatPlayNoScoreForm);
    Shot("result_replay");
    TapAt(replay, "Panel/PlayBtn");
    App().StepSeconds(0.4f);
    EXPECT_TRUE(Reported(136));
    EXPECT_FALSE(IsOpen(UIFormId::RepeatPlayNoScoreForm));
    for (int i = 0; i < kLoadFrames && Board() == nullptr; ++i) App().Step();
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(GameService::Instance().CurStageId, 3);
    EXPECT_EQ(AdsAt("cp_003"), 0);
}

// The result forms of the other modes and the small dialogs open from their templates with
// every field bound, over a running stage.
TEST_F(ResultFormsTest, EveryOtherResultFormBuildsFromItsTemplate) {
    // The forms open over a running stage because they belong to the end of one and may read its
    // state.
    Start(2);
    struct Case {
        UIFormId id;
        // Passed on as the form's open data. It stays empty for forms that are opened without any.
        std::any data;
        const char* shot;
    };
    const Case cases[] = {
        {UIFormId::DailySuccessForm, {}, "result_daily_success"},
        {UIFormId::ThemeFinForm,
         ThemeFinData{1, 2, "GameStage_2/" + GameService::GetStageBgName(2)}, "result_theme_fin"},
        {UIFormId::TipsForm, {}, "result_tips"},
        {UIFormId::RepeatPlayForm, LevelData(0, 1), "result_repeat_play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.id));
        // Set up before the form opens and limited to errors, so a field the template fails to
        // bind is caught along with any later error.
        engine::LogCapture log(engine::LogLevel::Error);
        UIExtension::OpenUIForm(c.id, c.data);
        for (int i = 0; i < kFormFrames && !IsOpen(c.id); ++i) App().Step();
        ASSERT_TRUE(IsOpen(c.id));
        // Lets the form's opening animation run, so errors from its first seconds are captured and
        // the picture shows it at rest.
        App().StepSeconds(2.5f);
        Shot(c.shot);
        // Each captured error becomes a failure with its own text, and the loop still goes on to
        // the remaining forms.
        for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
        // Closed before the next case, so each form is opened over the board and not over the one
        // before it.
        UIExtension::CloseUIForm(c.id);
        App().StepFrames(3);
    }
}

}  // namespace
}  // namespace game
