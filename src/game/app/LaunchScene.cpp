#include "game/app/LaunchScene.h"


#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "framework/DataTableComponent.h"
#include "framework/EventSystem.h"
#include "framework/FrameworkCore.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureManager.h"
#include "framework/ResourceComponent.h"
#include "framework/ResourceDownloader.h"
#include "framework/SettingComponent.h"
#include "framework/SoundComponent.h"
#include "framework/UIComponent.h"
#include "framework/WebRequestComponent.h"
#include "game/app/BaseComponent.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/QKLogHelper.h"
#include "game/data/DataTableExtension.h"
#include "game/data/LocalizationJsonHelper.h"
#include "game/data/QKConfigComponent.h"
#include "game/gameplay/GameService.h"
#include "game/data/QKDictionaryData.h"
#include "game/home/SaveFailureNotice.h"
#include "game/platform/AnalyticsBase.h"
#include "game/platform/PlatformComponent.h"
#include "game/resources/LoadingForm.h"
#include "game/resources/LoadingWaitForm.h"
#include "game/ui/CommonFormFade.h"
#include "game/ui/GameComponents.h"
#include "game/ui/SoundExtension.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIUtils.h"
#include "game/util/QKTimeUtils.h"
#include "game/util/TimeStampManager.h"

namespace game {
namespace {

// How often the resource downloader tries a failed file again: the configuration's
// "ResourceRetryCount" (Custom), else the downloader's default.
void ApplyDownloadSettings(const QKConfigComponent& config, framework::ResourceComponent* resources) {
    if (!resources) return;
    try {
        resources->SetUpdateRetryCount(config.CustomInt("ResourceRetryCount"));
    } catch (const std::exception&) {
        engine::Log::Warning("The configuration has no usable \"ResourceRetryCount\"; downloads retry " +
                             std::to_string(resources->UpdateRetryCount()) + " times.");
    }
}

}  // namespace

LaunchScene::LaunchScene(engine::App& app, LaunchOptions options)
    : m_App(app), m_Options(std::move(options)) {}

LaunchScene::~LaunchScene() {
    UIUtils::RemoveAtlasHandler();
    if (m_UpdateHook != 0) m_App.RemoveUpdateHook(m_UpdateHook);
    if (m_PauseListener != 0) m_App.OnApplicationPause.Remove(m_PauseListener);
    if (m_QuitListener != 0) m_App.OnApplicationQuit.Remove(m_QuitListener);
    // A framework restart has shut the framework down already.
    if (m_Core && m_Core->ShutdownCount() == 0) {
        m_Core->Shutdown(framework::ShutdownType::None);
        UIUtils::CleanCache();
    }
    QKDictionaryData::Reset();
    // The sound rows belong to this framework's tables.
    SoundExtension::Reset();
    // Nothing of this run waits or fades on into the next one.
    LoadingWaitForm::Show(false);
    LoadingWaitForm::Attach(nullptr);
    CommonFormFade::Reset();
    GameEntry::ClearAll();
    m_Analytics.reset();
    TimeStampManager::SetClock({});
    if (m_Builtin != nullptr) m_Builtin->Destroy();
}

void LaunchScene::Start() {
    GameService::ResetRunFlags();
    DataTableExtension::RegisterRowClasses();
    GameComponents::Register();
    UIExtension::Init();
    SoundExtension::Reset();
    BuildSceneObjects();
    InitBuiltinComponents();
    InitCustomComponents();
    QKLogHelper::LogMessageReceived(m_Options.dataDir);
    m_App.SetTargetFrameRate(60);
    // Pinch zoom belongs to the game proper; the main procedure turns it on.
    m_App.Input().SetMultiTouchEnabled(false);
    UIUtils::InstallAtlasHandler();
    // The overlays' images ask for their atlas, so they are built once atlases can load.
    BuildWaitingOverlay(*m_App.Find("Builtin/UI/UI Form Instances"));
    LoadingForm::Create(*m_App.Find("Builtin/UI"), m_Options.resourceDir);
    m_UpdateHook =
        m_App.AddUpdateHook([this](const engine::FrameTime& frame) { m_Core->Update(frame); });
    m_PauseListener =
        m_App.OnApplicationPause.Add([](bool paused) { GameEntry::OnApplicationPause(paused); });
    m_QuitListener = m_App.OnApplicationQuit.Add([] { GameEntry::OnApplicationQuit(); });
    TimeStampManager::SetClock([this] { return m_App.Time().TimeSinceStart(); });
}

void LaunchScene::BuildSceneObjects() {
    m_Builtin = m_App.Root().CreateChild("Builtin");
    m_Builtin->Transform().Stretch();
    engine::Node* ui = m_Builtin->CreateChild("UI");
    ui->Transform().Stretch();
    ui->CreateChild("UICamera");
    engine::Node* forms = ui->CreateChild("UI Form Instances");
    forms->Transform().Stretch();
    forms->AddComponent<engine::Canvas>();
    ui->CreateChild("ScreenshotCamera");
    engine::Node* shotCanvas = ui->CreateChild("ScreenshotCanvas");
    shotCanvas->SetActive(false);
    shotCanvas->Transform().Stretch();
    shotCanvas->CreateChild("Image")->AddComponent<engine::Image>();
    shotCanvas->CreateChild("Content")->Transform().Stretch();
}

void LaunchScene::BuildWaitingOverlay(engine::Node& parent) {
    LoadingWaitForm::Create(parent, m_Options.resourceDir);
}

void LaunchScene::InitBuiltinComponents() {
    m_Core = std::make_unique<framework::FrameworkCore>();
    auto& core = *m_Core;
    core.AddComponent<BaseComponent>();
    auto& events = core.AddComponent<framework::EventSystem>();
    auto& resources = core.AddComponent<framework::ResourceComponent>();
    resources.Init(m_Options.resourceDir, m_Options.dataDir / "cache");
    resources.SetPackageMode(m_Options.shippedOnly);
    // Updatable: the version check reads the content server's version list, and groups that
    // are not shipped are downloaded into the cache on demand. Everything that asks for a
    // resource group or the version list goes through the downloader; the version check sets
    // the address it downloads from.
    resources.SetResourceUpdater(std::make_unique<framework::ResourceDownloader>(resources, events));
    // Tables and dictionaries read their bytes through the resource manager, which gives
    // each asset back at once: a file read again (a retried start-up load) is read anew.
    const auto reader = resources.MakeAssetBytesReader();
    core.AddComponent<framework::DataTableComponent>(events, reader);
    auto& localization = core.AddComponent<framework::LocalizationComponent>(events, reader);
    localization.SetHelper(
        std::make_unique<LocalizationJsonHelper>(engine::App::PreferredLocales()));
    core.AddComponent<framework::ProcedureManager>();
    core.AddComponent<framework::SettingComponent>(m_Options.dataDir);
    auto& sound = core.AddComponent<framework::SoundComponent>(resources, m_App.Audio());
    for (const char* group : {"Music", "Sound", "UISound"}) sound.AddSoundGroup(group);
    auto& ui = core.AddComponent<framework::UIComponent>(resources, events);
    engine::Node* formRoot = m_App.Find("Builtin/UI/UI Form Instances");
    ui.SetInstanceRoot(*formRoot);
    for (int depth = 0; depth < static_cast<int>(std::size(Groups)); ++depth)
        ui.AddUIGroup(Groups[depth], depth);
    core.AddComponent<framework::WebRequestComponent>(events);
}

void LaunchScene::InitCustomComponents() {
    auto& core = *m_Core;
    auto& config = core.AddComponent<QKConfigComponent>();
    config.SetContentDir(m_Options.contentDir);
    config.LoadFromFile(m_Options.resourceDir / QKConfigComponent::ConfigAsset);
    if (m_Options.debug) config.SetCustomBool("IsGM", true);
    // One server answers both the release and the test address: everything else (the
    // version record, the resource folder) comes from the documents it serves.
    if (!m_Options.contentServer.empty()) {
        config.SetNetConfig("CommonUrl", m_Options.contentServer);
        config.SetNetConfig("CommoTestUrl", m_Options.contentServer);
        engine::Log::Info("Content server: " + m_Options.contentServer);
    }
    ApplyDownloadSettings(config, core.GetComponent<framework::ResourceComponent>());
    auto& platform = core.AddComponent<PlatformComponent>();
    GameEntry::SetPlatform(&platform);
    GameEntry::SetGamePlatform(&platform);
    auto& builtin = core.AddComponent<BuiltinDataComponent>();
    builtin.LoadFrom(m_Options.resourceDir);
    GameEntry::SetApp(&m_App);
    GameEntry::SetCore(&core);
    SaveFailureNotice::Install(GameEntry::Setting());
    GameEntry::SetBuiltinData(&builtin);
    GameEntry::SetUIRoot(m_App.Find("Builtin/UI/UI Form Instances"));
    GameEntry::SetUIRootRectTransform(&m_App.Find("Builtin/UI/UI Form Instances")->Transform());
    GameEntry::SetScreenshotRoot(m_App.Find("Builtin/UI/ScreenshotCanvas"));
    // The game clock is captured once, against this app's real-time counter.
    QKTimeUtils::CheckNowTime();
    m_Analytics = AnalyticsBase::Create(m_Options.dataDir);
    GameEntry::SetAnalytics(m_Analytics.get());
}

}  // namespace game
