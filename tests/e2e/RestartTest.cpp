// The framework restart in one process: the launch runs again on the same services and
// nothing of the first run (overlay, fades, timers, forms, caches, handlers) reaches the
// second. And the player who started offline: the update prompt, the server coming back,
// the restart it offers and the picture it then downloads.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BoardTestBase.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "framework/EventSystem.h"
#include "framework/ResourceComponent.h"
#include "framework/UIComponent.h"
#include "framework/UIForm.h"
#include "game/app/ProcedureCheckVersion.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/StageSuccessForm.h"
#include "game/home/ConfirmForm.h"
#include "game/home/HomeForm.h"
#include "game/player/PlayerData.h"
#include "game/resources/DownloadResForm.h"
#include "game/resources/CommandService.h"
#include "game/resources/LoadingWaitForm.h"
#include "game/resources/NetData.h"
#include "game/resources/UpdateResourceService.h"
#include "game/ui/CommonFormFade.h"
#include "game/ui/UIUtils.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class RestartTest : public testing::BoardTestBase {
protected:
    void TearDown() override {
        ShutDownGame();
        if (!m_ServerRoot.empty()) fs::remove_all(m_ServerRoot);
        CommonFormFade::Reset();
        GameService::IsChanageScene = false;
    }

    // The player record, every field as stored.
    static nlohmann::ordered_json Record() { return PlayerService::Instance().Data; }
    // `record` as the relaunch's home screen leaves it: the one-shot "new stage passed" mark
    // of `stageId` is consumed by the first home screen that shows the stage, and the
    // relaunch opens one. Anything else must come through the restart unchanged.
    static nlohmann::ordered_json AfterHomeShows(nlohmann::ordered_json record, int stageId) {
        bool marked = false;
        for (auto& stage : record["StageList"]) {
            if (stage["StageId"] != stageId) continue;
            marked = stage["IsPassNewStage"].get<bool>();
            stage["IsPassNewStage"] = false;
        }
        EXPECT_TRUE(marked) << "stage " << stageId << " was won without its new-stage mark";
        return record;
    }

    // Records every prompt the stage service shows, and still shows it. The game installs
    // its links again on every launch, so this is called after each one.
    void WatchPrompts() {
        auto& links = GameServiceLinks::Current();
        links.ShowPrompt = [this, show = links.ShowPrompt](const GameServiceLinks::Prompt& p) {
            m_Prompts.push_back(p.titleKey + "/" + p.buttonKey);
            if (show) show(p);
        };
    }

    ConfirmForm* Prompt() const {
        engine::Node* node = GameEntry::UIRoot()->Find(ConfirmForm::AssetName);
        return node != nullptr ? node->GetComponent<ConfirmForm>() : nullptr;
    }
    bool WaitPrompt() {
        for (int i = 0; i < kFormFrames && Prompt() == nullptr; ++i) App().Step();
        App().StepSeconds(0.5f);
        return Prompt() != nullptr;
    }

    // Steps until the launch that a restart began has reached the home screen.
    void WaitRelaunchHome() {
        for (int i = 0; i < kLoadFrames && !(InMain() && IsOpen(UIFormId::HomeForm)); ++i)
            App().Step();
        ASSERT_TRUE(InMain());
        ASSERT_TRUE(IsOpen(UIFormId::HomeForm));
        App().StepSeconds(0.5f);
    }

    void WinAndWaitResult() {
        WinBoard();
        WaitFor<StageSuccessForm>(UIFormId::StageSuccessForm);
    }

    static int LoadedForms(const std::string& name) {
        int count = 0;
        for (framework::UIForm* form : GameEntry::UI().GetAllLoadedUIForms())
            if (fs::path(form->UIFormAssetName()).stem() == name) ++count;
        return count;
    }

    std::vector<std::string> m_Prompts;
    fs::path m_ServerRoot;
};

TEST_F(RestartTest, ARestartRunsTheLaunchAgainAndKeepsNothingOfTheFirstRun) {
    BootToEmptyBoard("pictavo-restart-");
    ASSERT_FALSE(HasFatalFailure());
    Start(2);
    WinAndWaitResult();
    ASSERT_GT(PlayerService::Instance().GetStarNumById(2), 0);
    const nlohmann::ordered_json record = AfterHomeShows(Record(), 2);
    GameService* const service = &GameService::Instance();
    const std::size_t pauseHandlers = GameEntry::OnPauseAction().Count();
    const std::size_t quitHandlers = GameEntry::OnQuitAction().Count();
    ASSERT_GT(UIUtils::CachedAtlasCount(), 0u);

    // The first run leaves things running: the waiting overlay, a pending retry of the
    // update prompt, a fade.
    LoadingWaitForm::Show(true);
    GameService::Instance().RetryHadUpdateLocalInfoTo();
    UIExtension::CloseUIForm(UIFormId::StageSuccessForm);
    GameService::HadNeedUpdateAssets = true;
    GameService::HadUpdateLocalInfo = true;
    // ... and a game-server command waiting for its answer: no answer of the first run may
    // reach the second.
    int answers = 0;
    const NetData::Ptr command = NetData::Create(
        "saveLevel", nlohmann::json{{"level", 2}},
        [&answers](CallBackStatus, NetData&) { ++answers; });
    ASSERT_TRUE(CommandService::Instance().AddExecuteCommand(command));
    ASSERT_NE(CommandService::Instance().FindCommand(command->Key()), nullptr);

    GameService::Instance().RestartGameframe();
    App().Step();
    ASSERT_EQ(m_Game->RestartCount(), 1);
    // Right after the restart: a new launch on the same services, none of the old forms,
    // overlays, fades or atlases.
    EXPECT_EQ(&GameService::Instance(), service);
    EXPECT_FALSE(LoadingWaitForm::IsShowing());
    EXPECT_FALSE(CommonFormFade::IsAniPlaying());
    EXPECT_FALSE(IsOpen(UIFormId::GameForm));
    EXPECT_FALSE(IsOpen(UIFormId::StageSuccessForm));
    EXPECT_EQ(UIUtils::CachedAtlasCount(), 0u);
    EXPECT_FALSE(GameService::isOpenGame);
    EXPECT_FALSE(GameService::HadNeedUpdateAssets);
    EXPECT_FALSE(GameService::HadUpdateLocalInfo);
    EXPECT_TRUE(GameService::IsChanageScene);
    EXPECT_FALSE(InMain());
    EXPECT_EQ(CommandService::Instance().FindCommand(command->Key()), nullptr);
    WatchPrompts();

    // The launch runs again, with the version check, and ends on the home screen (the
    // tutorial is done) of a game that is open once.
    WaitRelaunchHome();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(GameService::isOpenGame);
    EXPECT_FALSE(GameService::HadUpdateLocalInfo);
    EXPECT_EQ(LoadedForms("HomeForm"), 1);
    EXPECT_EQ(Record(), record);
    EXPECT_EQ(GameEntry::OnPauseAction().Count(), pauseHandlers);
    EXPECT_EQ(GameEntry::OnQuitAction().Count(), quitHandlers);
    // The first run's retry timer is gone with its run: no prompt comes back.
    App().StepSeconds(8.0f);
    EXPECT_TRUE(m_Prompts.empty());
    EXPECT_FALSE(LoadingWaitForm::IsShowing());
    EXPECT_EQ(answers, 0);

    // And the second run plays.
    Start(3);
    WinAndWaitResult();
    EXPECT_GT(PlayerService::Instance().GetStarNumById(3), 0);
    EXPECT_GT(PlayerService::Instance().GetStarNumById(2), 0);
}

// Started with the content server out of reach (and the network not required), the game
// plays the shipped stages; a stage that must be downloaded asks for an update; once the
// server is back the update restarts the game in the same process, and the stage
// downloads and plays.
TEST_F(RestartTest, AGameStartedOfflineUpdatesThroughARestartOnceTheServerIsBack) {
    m_ServerRoot = fs::temp_directory_path() /
                   ("pictavo-offline-server-" + std::to_string(::getpid()));
    fs::remove_all(m_ServerRoot);
    fs::create_directories(m_ServerRoot);
    const fs::path server = m_ServerRoot / "server";
    m_ContentServer = "file://" + server.string() + "/";
    engine::LogCapture offlineLog;
    BootToEmptyBoard("pictavo-offline-");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(GameService::HadUpdateLocalInfo);
    ASSERT_FALSE(GameEntry::Resource().PackageMode());
    WatchPrompts();

    // A shipped stage plays.
    Start(2);
    WinAndWaitResult();
    UIExtension::CloseUIForm(UIFormId::StageSuccessForm);
    UIExtension::CloseUIForm(UIFormId::GameForm);
    App().StepSeconds(0.5f);

    // A stage that is not on the device: the update cannot be trusted yet.
    GameService::Instance().NotPlayAd = true;
    GameService::Instance().InitStageGame(10, false);
    ASSERT_TRUE(WaitPrompt());
    EXPECT_EQ(m_Prompts, std::vector<std::string>{"UpdatefailedKey/TryagainKey"});
    EXPECT_FALSE(IsOpen(UIFormId::DownloadResForm));

    // While the server stays away the background check fails and hands back to the main
    // procedure, which does not start the game a second time.
    int starts = 0;
    ProcedureMain::StartGame() = [&starts, start = ProcedureMain::StartGame()] {
        ++starts;
        if (start) start();
    };
    {
        engine::LogCapture log;
        for (int i = 0; i < kLoadFrames && !log.Contains("background version check did not reach");
             ++i)
            App().Step();
        ASSERT_TRUE(log.Contains("background version check did not reach"));
    }
    for (int i = 0; i < kLoadFrames && !InMain(); ++i) App().Step();
    ASSERT_TRUE(InMain());
    App().StepFrames(10);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(IsOpen(UIFormId::HomeForm));
    EXPECT_EQ(m_Prompts.size(), 1u);

    // The launch's prefetch of today's daily picture has not tried the server that is away:
    // it waits, said so once, and no file failed.
    const std::string daily = GameService::GetDailyAtlasName(QKTimeUtils::CurrentNetTime());
    auto& queue = UpdateResourceService::Instance();
    EXPECT_TRUE(queue.IsQueued(daily));
    EXPECT_TRUE(queue.IsWaitingForNetwork());
    int waitLines = 0;
    for (const auto& line : offlineLog.Lines())
        waitLines += line.text.find("download source is out of reach") != std::string::npos;
    EXPECT_EQ(waitLines, 1);
    EXPECT_FALSE(offlineLog.Contains("failed (retry"));
    EXPECT_FALSE(PlayerService::Instance().HasDownloadAsset(daily));

    // The server comes back; the main procedure's background check finds it, and the
    // waiting prefetch goes ahead.
    fs::create_directory_symlink(fs::path(PICTAVO_CONTENT_DIR) / "server", server);
    for (int i = 0; i < kLoadFrames && !GameService::HadNeedUpdateAssets; ++i) App().Step();
    ASSERT_TRUE(GameService::HadNeedUpdateAssets);
    EXPECT_TRUE(Prompt() != nullptr) << "the prompt stays until the player answers it";
    for (int i = 0; i < kLoadFrames && !PlayerService::Instance().HasDownloadAsset(daily); ++i)
        App().Step();
    EXPECT_TRUE(PlayerService::Instance().HasDownloadAsset(daily));
    EXPECT_FALSE(queue.IsWaitingForNetwork());
    EXPECT_TRUE(offlineLog.Contains("download source is reachable again"));

    // "Try again" now offers the update.
    Prompt()->OnClick(true);
    App().StepSeconds(1.5f);
    ASSERT_TRUE(WaitPrompt());
    EXPECT_EQ(m_Prompts.back(), "ResourceUpdateKey/UpdateKey");
    EXPECT_FALSE(LoadingWaitForm::IsShowing());

    // "Update" restarts the framework in this process; the launch checks the version
    // against the server and the stage downloads and plays.
    const nlohmann::ordered_json record = AfterHomeShows(Record(), 2);
    Prompt()->OnClick(true);
    App().StepSeconds(0.2f);
    ASSERT_EQ(m_Game->RestartCount(), 1);
    WaitRelaunchHome();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(GameService::HadUpdateLocalInfo);
    EXPECT_FALSE(ProcedureCheckVersion::StartedOffline());
    EXPECT_EQ(Record(), record);

    GameService::Instance().NotPlayAd = true;
    GameService::Instance().InitStageGame(10, false);
    for (int i = 0; i < kLoadFrames && Board() == nullptr; ++i) App().Step();
    ASSERT_NE(Board(), nullptr) << "stage 10 did not download and open";
    EXPECT_TRUE(PlayerService::Instance().HasUpdateAsset(GameService::GetStageAtlasName(10)));
    App().StepFrames(12);
    WinAndWaitResult();
    EXPECT_GT(PlayerService::Instance().GetStarNumById(10), 0);
}

}  // namespace
}  // namespace game
