#include "game/app/GameApplication.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/PixelBuffer.h"
#include "engine/Screenshot.h"
#include "engine/TimerManager.h"
#include "framework/EventSystem.h"
#include "framework/OpenUIFormSuccessEventArgs.h"
#include "framework/ProcedureManager.h"
#include "framework/SettingComponent.h"
#include "framework/UIComponent.h"
#include "framework/UIForm.h"
#include "game/app/Autoplay.h"
#include "game/app/DiagnosticForm.h"
#include "game/app/GameEntry.h"
#include "game/app/GMForm.h"
#include "game/app/GameStartup.h"
#include "game/app/LaunchScene.h"
#include "game/app/ProcedureCheckVersion.h"
#include "game/app/ProcedureUpdateResource.h"
#include "game/app/Procedures.h"
#include "game/data/QKConfigComponent.h"
#include "game/data/SettingManager.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsService.h"
#include "game/resources/LoadingForm.h"
#include "game/resources/LoadingLayer.h"
#include "game/resources/UpdateResourceService.h"
#include "game/ui/UIUtils.h"
#include "game/util/TimeManager.h"
#include "framework/LocalizationComponent.h"
#include "framework/ShutdownType.h"
#include "game/gameplay/GameplayForms.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/DialogForms.h"
#include "game/home/HomeForms.h"
#include "game/home/LanguageForms.h"
#include "game/platform/GPSaveGameService.h"
#include "game/platform/PlatformBridge.h"
#include "game/resources/CheckNetService.h"
#include "game/resources/CommandService.h"
#include "game/resources/NetService.h"
#include "game/resources/OfflineDownloadService.h"
#include "game/util/TimeStampManager.h"
#include "game/util/QKTimeUtils.h"

#ifndef PICTAVO_DEFAULT_CONTENT_DIR
#define PICTAVO_DEFAULT_CONTENT_DIR "content"
#endif

namespace game {
namespace {

std::string FormName(const std::string& assetPath) {
    return std::filesystem::path(assetPath).stem().string();
}

}  // namespace

GameApplication::GameApplication(GameOptions options) : m_Options(std::move(options)) {
    if (m_Options.contentDir.empty()) m_Options.contentDir = PICTAVO_DEFAULT_CONTENT_DIR;
    if (m_Options.resourceDir.empty()) m_Options.resourceDir = m_Options.contentDir / "resources";
}

GameApplication::~GameApplication() {
    if (m_Options.today) QKTimeUtils::ResetSources();
    GameServiceLinks::Current().RestartGameframe = nullptr;
    m_Autoplay.reset();
    m_Scene.reset();
    m_App.reset();
}

bool GameApplication::Init() {
    if (!std::filesystem::is_directory(m_Options.resourceDir / "Assets" / "GameMain")) {
        engine::Log::Error("The resource tree '" + m_Options.resourceDir.string() +
                           "' is missing; build the content first (tools/build.sh).");
        return false;
    }
    engine::AppConfig config;
    config.headless = m_Options.headless;
    config.audio = !m_Options.headless;
    config.width = m_Options.width;
    config.height = m_Options.height;
    m_App = std::make_unique<engine::App>(config);
    if (!m_App->Ok()) return false;
    PlatformBridge::SetDesktopAds(m_Options.ads);
    std::error_code ec;
    std::filesystem::create_directories(m_Options.dataDir, ec);
    if (m_Options.today) {
        // Midday of that day on the game clock (UTC+8), so a long run stays on the date.
        const std::int64_t millis =
            (m_Options.today->AddSeconds(4 * 3600.0).Ticks() -
             DateTime(1970, 1, 1).Ticks()) /
            DateTime::TicksPerMillisecond;
        QKTimeUtils::SetSources([millis] { return millis; }, {});
        engine::Log::Info("The game clock's date is " + m_Options.today->Format("yyyy-MM-dd"));
    }
    // A new process knows no restart: the version check may go offline.
    GameService::IsChanageScene = false;
    BeginRun();
    InstallWindowMemory();
    // First of every frame, before the framework's own update: a restart asked for during
    // the previous frame (a button, a timer) runs while nothing of the old run is on the stack.
    m_App->AddUpdateHook(
        [this](const engine::FrameTime&) {
            if (m_RestartRequested) RestartGameframe();
        },
        -1000000);
    if (m_Options.autoplay) {
        m_Autoplay = std::make_unique<Autoplay>(*m_App, m_Options.autoplayWrong,
                                                m_Options.autoplayStages, m_Options.autoplayAlbum);
        if (m_Options.autoplayDaily > 0) m_Autoplay->PlayDailyDays(m_Options.autoplayDaily);
        // A window closes by itself once the run ends.
        m_App->AddUpdateHook(
            [this](const engine::FrameTime&) {
                if (m_Autoplay->Finished() && !m_App->IsHeadless()) m_App->Quit();
            },
            200);
    }
    // With the debug flag a desktop opens the developer panel with F12.
    m_App->AddUpdateHook([](const engine::FrameTime&) {
        engine::App* app = engine::App::Current();
        if (app == nullptr || !app->Input().GetKeyDown(engine::Key::F12)) return;
        if (GameEntry::HasQKConfig() && GameEntry::QKConfig().IsGM() && GameEntry::HasUI()) GMForm::Show();
    });
    StartProcedures();
    return true;
}

void GameApplication::BeginRun() {
    m_Scene = std::make_unique<LaunchScene>(
        *m_App, LaunchOptions{m_Options.resourceDir, m_Options.dataDir,
                              m_Options.contentDir.string(), m_Options.contentServer,
                              m_Options.shippedOnly, m_Options.debug});
    m_Scene->Start();
    DiagnosticForm::Register();
    GameplayForms::Register();
    ResultForms::Register();
    HomeForms::Register();
    LanguageForms::Register();
    DialogForms::Register();
    GMForm::Register();
    GameStartup::Install();
    GameServiceLinks::Current().RestartGameframe = [this] { RequestRestart(); };
    if (!m_Options.screenshotDir.empty()) InstallScreenshots();
}

void GameApplication::RestartGameframe() {
    m_RestartRequested = false;
    ++m_RestartCount;
    engine::Log::Info("Restarting the game framework in this process.");
    // The forms go first, while the services they talk to still hold their run.
    if (GameEntry::HasUI()) {
        GameEntry::UI().CloseAllLoadingUIForms();
        GameEntry::UI().CloseAllLoadedUIForms();
    }
    StatisticsService::Instance().DoDestroy();
    PlayerService::Instance().DoDestroy();
    SettingManager::Instance().DoDestroy();
    GameService::Instance().DoDestroy();
    TimeManager::Instance().DoDestroy();
    UpdateResourceService::Instance().DoDestroy();
    // The other services that live for the process drop what belongs to the run: queued
    // game-server commands and their answer loop, a reachability probe, open web requests,
    // the offline download in flight (planned again by the next start), the saved-game
    // snapshots, the stage timing stamps and the version names of this run's check.
    CommandService::Instance().DoDestroy();
    CheckNetService::Instance().DoDestroy();
    NetService::Instance().DoDestroy();
    OfflineDownloadService::Instance().DoDestroy();
    GPSaveGameService::Instance().DoDestroy();
    TimeStampManager::ClearStampDic();
    ProcedureCheckVersion::ResetStatics();
    GameEntryBase::Shutdown(framework::ShutdownType::None);
    UIUtils::CleanCache();
    GameService::HadUpdateLocalInfo = false;
    // The next version check insists on reaching the server.
    GameService::IsChanageScene = true;
    GameService::HadNeedUpdateAssets = false;
    GameService::isOpenGame = false;
    if (GameEntry::HasLocalization()) {
        GameEntry::Localization().FreeCachedBytes();
        GameEntry::Localization().RemoveAllRawStrings();
    }
    // The launch scene is built afresh; the services keep their objects and are set up
    // again by the preload (InitDataNow).
    m_Scene.reset();
    BeginRun();
    StartProcedures();
}

namespace {

// Where the window was, how large and whether it covered the screen, kept with the settings.
constexpr const char* kWindowX = "Window.X";
constexpr const char* kWindowY = "Window.Y";
constexpr const char* kWindowWidth = "Window.Width";
constexpr const char* kWindowHeight = "Window.Height";
constexpr const char* kWindowFullscreen = "Window.Fullscreen";

}  // namespace

void GameApplication::InstallWindowMemory() {
    if (!GameEntry::HasCore()) return;
    framework::SettingComponent& settings = GameEntry::Setting();
    // The window comes back as it was left: place and size (unless --size asks for one) and
    // fullscreen.
    if (settings.HasSetting(kWindowFullscreen)) {
        engine::WindowState state = m_App->GetWindowState();
        const int width = settings.GetInt(kWindowWidth, state.width);
        const int height = settings.GetInt(kWindowHeight, state.height);
        if (!m_Options.sizeGiven && !m_Options.headless && width >= 64 && height >= 64 &&
            width <= 8192 && height <= 8192) {
            state.width = width;
            state.height = height;
            state.x = settings.GetInt(kWindowX, state.x);
            state.y = settings.GetInt(kWindowY, state.y);
        }
        state.fullscreen = settings.GetBool(kWindowFullscreen, false);
        m_App->RestoreWindowState(state);
    }
    const auto remember = [this](bool save) {
        if (!GameEntry::HasCore()) return;
        framework::SettingComponent& store = GameEntry::Setting();
        const engine::WindowState state = m_App->GetWindowState();
        store.SetInt(kWindowX, state.x);
        store.SetInt(kWindowY, state.y);
        store.SetInt(kWindowWidth, state.width);
        store.SetInt(kWindowHeight, state.height);
        store.SetBool(kWindowFullscreen, state.fullscreen);
        if (save) store.Save();
    };
    // Moves and resizes are kept in memory as they come and written when the game closes;
    // fullscreen is written at once.
    // The last state lives here, not in the listener: an event calls a copy of it.
    m_SavedFullscreen = m_App->IsFullscreen();
    m_App->OnWindowStateChanged.Add([this, remember] {
        const bool changed = m_SavedFullscreen != m_App->IsFullscreen();
        m_SavedFullscreen = m_App->IsFullscreen();
        remember(changed);
    });
    m_App->OnApplicationQuit.Add([remember] { remember(true); });
}

void GameApplication::StartProcedures() {
    auto& procedures = GameEntry::Procedure();
    procedures.AddProcedure<ProcedureLaunch>();
    procedures.AddProcedure<ProcedureSplash>();
    procedures.AddProcedure<ProcedureCheckVersion>();
    procedures.AddProcedure<ProcedureUpdateResource>();
    procedures.AddProcedure<ProcedurePreload>();
    procedures.AddProcedure<ProcedureMain>();
    procedures.StartProcedure<ProcedureLaunch>();
}

namespace {

// A form's screenshot waits until the form has finished opening: its fade, its atlases and
// the buttons that arrive after a delay. The screen is looked at every 0.2 s; the picture is
// written once two looks barely differ (a slowly turning glow still counts as settled), after
// 3 s at the latest, or, when the form closes first, from the last look taken while it was
// open.
struct PendingShot {
    std::string file;
    int serialId = 0;
    int looks = 0;
    int coveredLooks = 0;
    engine::PixelBuffer last;
};

constexpr double kShotLookSeconds = 0.2;
constexpr int kShotMinLooks = 3;
constexpr int kShotMaxLooks = 15;
// How long (in looks) a form may wait behind the loading screen before it is taken anyway.
constexpr int kShotMaxCoveredLooks = 100;
// Mean difference per colour channel (of 255) below which two looks count as the same.
constexpr double kShotSettledDifference = 0.25;

double MeanChannelDifference(const engine::PixelBuffer& a, const engine::PixelBuffer& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return 255.0;
    std::uint64_t sum = 0;
    std::uint64_t count = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        for (std::size_t k = 0; k < 3; ++k) {
            sum += static_cast<std::uint64_t>(std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
        }
        count += 3;
    }
    return count == 0 ? 0.0 : static_cast<double>(sum) / static_cast<double>(count);
}

void WriteShot(engine::PixelBuffer frame, const std::string& file) {
    if (!engine::Screenshot::SaveOpaque(std::move(frame), file)) {
        engine::Log::Warning("Screenshot '" + file + "' could not be written.");
    }
}

void LookAgain(const std::shared_ptr<PendingShot>& shot);

bool LoadingCovers() {
    const LoadingLayer* layer = LoadingForm::Current();
    return layer != nullptr && layer->GetNode().ActiveInHierarchy();
}

void Look(const std::shared_ptr<PendingShot>& shot) {
    const bool open = GameEntry::HasUI() && GameEntry::UI().HasUIForm(shot->serialId);
    if (!open) {
        // Closed before it settled: what it showed last, or the screen now if never seen.
        WriteShot(shot->last.Empty() ? engine::Screenshot::CaptureFrame() : std::move(shot->last),
                  shot->file);
        return;
    }
    if (LoadingCovers() && ++shot->coveredLooks < kShotMaxCoveredLooks) {
        // The loading screen still hides the form: its look begins once that has gone.
        LookAgain(shot);
        return;
    }
    engine::PixelBuffer now = engine::Screenshot::CaptureFrame();
    ++shot->looks;
    const bool settled = shot->looks >= kShotMinLooks && !shot->last.Empty() &&
                         MeanChannelDifference(now, shot->last) < kShotSettledDifference;
    if (settled || shot->looks >= kShotMaxLooks) {
        WriteShot(std::move(now), shot->file);
        return;
    }
    shot->last = std::move(now);
    LookAgain(shot);
}

void LookAgain(const std::shared_ptr<PendingShot>& shot) {
    engine::App* app = engine::App::Current();
    if (app == nullptr) return;
    app->Timers().Once(kShotLookSeconds, [shot] { Look(shot); }, engine::TimerManager::Clock::Real);
}

}  // namespace

void GameApplication::InstallScreenshots() {
    std::error_code ec;
    std::filesystem::create_directories(m_Options.screenshotDir, ec);
    static int key = 0;
    GameEntry::Event().Subscribe(
        framework::OpenUIFormSuccessEventArgs::EventId, {&key, 1},
        [this](const void*, const framework::GameEventArgs& e) {
            const auto& args = static_cast<const framework::OpenUIFormSuccessEventArgs&>(e);
            if (args.Form == nullptr) return;
            char index[16];
            std::snprintf(index, sizeof index, "%02d", ++m_ShotIndex);
            auto shot = std::make_shared<PendingShot>();
            shot->file = (m_Options.screenshotDir /
                          (std::string(index) + "_" +
                           FormName(args.Form->UIFormAssetName()) + ".png"))
                             .string();
            shot->serialId = args.SerialId;
            LookAgain(shot);
        });
}

int GameApplication::Run() {
    // The app may have turned headless by itself (no display).
    if (!m_App->IsHeadless()) {
        const int code = m_App->Run(m_Options.frames);
        return m_Autoplay ? m_Autoplay->ExitCode() : code;
    }
    // Headless runs on the virtual clock: as fast as the machine goes. Autoplay stops when
    // its run ends (or after ten minutes of game time, reported as a failure).
    const int limit = m_Options.frames > 0 ? m_Options.frames : m_Autoplay ? 36000 : 600;
    for (int frame = 0; frame < limit && !m_App->QuitRequested(); ++frame) {
        m_App->Step(1.0f / 60.0f);
        // A few more frames let the last screen open and its screenshot settle and be written.
        if (m_Autoplay && m_Autoplay->Finished()) {
            m_App->StepSeconds(m_Options.screenshotDir.empty()
                                   ? 1.0f
                                   : static_cast<float>(kShotLookSeconds * (kShotMaxLooks + 2)));
            return m_Autoplay->ExitCode();
        }
    }
    if (m_Autoplay) {
        engine::Log::Error("Autoplay: the run did not end in time.");
        return 1;
    }
    return 0;
}

}  // namespace game
