#include "game/app/GameStartup.h"

#include "engine/Log.h"
#include "framework/UIComponent.h"
#include "game/app/DiagnosticForm.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/platform/AnalyticsBase.h"
#include "game/platform/PlatformComponent.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsService.h"
#include "game/resources/CommandHandler.h"
#include "game/resources/NetworkExtension.h"
#include "game/resources/OfflineDownloadService.h"
#include "game/ui/SoundExtension.h"
#include "game/ui/UIExtension.h"
#include "game/util/TimeManager.h"

namespace game {

void GameStartup::Install() {
    GameServiceLinks::InstallDefaults();
    GameServiceLinks::Current().PlaySound = [](int soundId) { SoundExtension::PlaySound(soundId); };
    GameEntry::GamePlatform().InstallLinks();
    NetworkExtension::InstallLinks();
    if (AnalyticsBase* analytics = GameEntry::Analytics()) analytics->InstallLinks();
    // Its links go in when it is created.
    (void)StatisticsService::Instance();
    // Game-server answers are read by the game's interpreter.
    (void)CommandHandler::Instance();
    auto& initializers = ProcedurePreload::ServiceInitializers();
    initializers.clear();
    // The order matters on a first start: the player record exists before the stage
    // service reads it.
    initializers.push_back([] { StatisticsService::Instance().InitDataNow(); });
    initializers.push_back([] {
        // Creating the service reads the record; a later run in this process reads it again.
        static bool created = false;
        if (created) PlayerService::Instance().InitDataNow();
        (void)PlayerService::Instance();
        created = true;
    });
    initializers.push_back([] { GameService::Instance().InitDataNow(); });
    initializers.push_back([] { (void)TimeManager::Instance(); });
    ProcedurePreload::OnFinished() = [] { GameService::Instance().InitDataTable(); };
    ProcedureMain::StartGame() = [] { StartGame(); };
}

void GameStartup::StartGame() {
    GameService::Instance().InitParam();
    // An offline download that was running when the game stopped goes on.
    OfflineDownloadService::Instance().ResumeAfterStart();
    const auto& guide = PlayerService::Instance().Data.FinishGuide;
    const bool tutorialDone = !guide.empty() && guide[0];
    // The home screen and the play screen arrive with their forms; until a form's logic is
    // registered the start-up check screen stands in.
    const UIFormId first = tutorialDone ? UIFormId::HomeForm : UIFormId::GameForm;
    const QKUIFormInfo* row = UIExtension::GetUIFormInfo(first);
    if (row == nullptr || !GameEntry::UI().HasUIFormLogic(ToString(first))) {
        engine::Log::Info("The " + ToString(first) +
                          " is not available yet; opening the start-up check screen.");
        GameEntry::UI().OpenUIForm(DiagnosticForm::AssetPath(), "First", false);
        return;
    }
    if (tutorialDone) {
        UIExtension::OpenUIForm(UIFormId::HomeForm);
    } else {
        GameService::Instance().InitStageGame(1, false);
    }
}

}  // namespace game
