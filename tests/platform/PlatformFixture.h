#pragma once
// A small running game for platform tests: a headless app (virtual clock, UI root for the
// simulated ad views), the framework components the platform reaches (events, settings in
// a temporary folder, configuration, data tables with a statistics table), the game's
// platform component in the entry slots, and the game clock driven by the app's clock.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Node.h"
#include "framework/DataTable.h"
#include "framework/DataTableComponent.h"
#include "framework/EventSystem.h"
#include "framework/FrameworkCore.h"
#include "framework/ReferencePool.h"
#include "framework/SettingComponent.h"
#include "game/app/BaseComponent.h"
#include "game/app/GameEntry.h"
#include "game/data/QKConfigComponent.h"
#include "game/data/QKDictionaryData.h"
#include "game/data/QKStatisticsInfo.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/platform/NativeMessageChannel.h"
#include "game/platform/PlatformBridge.h"
#include "game/platform/PlatformComponent.h"
#include "game/player/PlayerService.h"
#include "game/resources/LoadingWaitForm.h"
#include "game/util/QKTimeUtils.h"
#include "platform/RecordingBridge.h"

namespace game::testing {

class PlatformFixture : public ::testing::Test {
protected:
    // 2024-03-10 12:00:00 UTC = 20:00 on the game clock (UTC+8).
    static constexpr std::int64_t kStartUtcMillis = 1'710'072'000'000;

    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() /
                ("pictavo-platform-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        m_App = engine::App::CreateHeadless();
        engine::App* app = m_App.get();
        QKTimeUtils::SetSources([] { return kStartUtcMillis; },
                                [app] { return app->Time().UnscaledTime(); });
        auto& events = m_Core.AddComponent<framework::EventSystem>();
        m_Core.AddComponent<framework::SettingComponent>(m_Dir);
        m_Core.AddComponent<QKConfigComponent>();
        m_Core.AddComponent<BaseComponent>();
        m_Tables = &m_Core.AddComponent<framework::DataTableComponent>(events);
        NativeMessageChannel::Shared().Clear();
        PlatformComponentBase::ResetSdkInitialised();
        PlatformBridge::SetKind(PlatformBridge::Kind::Simulator);
        // The platform tests exercise the ad paths, so the simulator shows its ad views.
        PlatformBridge::SetDesktopAds(DesktopAds::Simulate);
        m_Platform = &m_Core.AddComponent<PlatformComponent>();
        GameEntryBase::SetApp(app);
        GameEntryBase::SetCore(&m_Core);
        GameEntryBase::SetPlatform(m_Platform);
        GameEntry::SetGamePlatform(m_Platform);
        m_UIRoot = app->Root().CreateChild("UI Form Instances");
        GameEntryBase::SetUIRoot(m_UIRoot);
        m_Hook = app->AddUpdateHook([this](const engine::FrameTime& t) { m_Core.Update(t); });
        QKDictionaryData::Reset();
        GameServiceLinks::Clear();
        GameServiceLinks::Current().OpenUIForm = [this](UIFormId id, std::any) {
            m_OpenedForms.push_back(id);
        };
        m_Platform->InstallLinks();
        PlayerService::Instance().Load();
        PlayerService::Instance().Data.GameCount = 10;
        PlayerService::Instance().Data.IsAdBlocking = false;
        LoadingWaitForm::Show(false);
    }

    void TearDown() override {
        // The store may still be writing its file in the background.
        m_Core.GetComponent<framework::SettingComponent>()->WaitForBackgroundSave();
        m_App->RemoveUpdateHook(m_Hook);
        GameServiceLinks::Clear();
        NativeMessageChannel::Shared().Clear();
        PlatformComponentBase::SetReachabilitySource(nullptr);
        PlatformComponentBase::SetDeviceModelSource(nullptr);
        LoadingWaitForm::Show(false);
        QKDictionaryData::Reset();
        GameEntryBase::ClearAll();
        GameEntry::SetGamePlatform(nullptr);
        m_Platform->SetBridge(nullptr);
        m_App.reset();
        QKTimeUtils::ResetSources();
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }

    // Replaces the simulator with a bridge that records every call.
    RecordingBridge& UseRecordingBridge() {
        auto bridge = std::make_unique<RecordingBridge>();
        RecordingBridge& ref = *bridge;
        m_Platform->SetBridge(std::move(bridge));
        return ref;
    }

    // A statistics table from rows of "id<TAB>name<TAB>max<TAB>setTimes".
    void LoadStatistics(const std::vector<std::string>& rows) {
        auto* table = m_Tables->CreateDataTable<QKStatisticsInfo>();
        std::string text = "#\tStatisticsInfo\n";
        for (const auto& row : rows) {
            const auto tab = row.find('\t');
            text += "\t" + row.substr(0, tab) + "\t\t" + row.substr(tab + 1) + "\n";
        }
        ASSERT_TRUE(m_Tables->ParseData(table, text, false, {}));
    }

    // One frame of `dt` seconds (native messages are delivered in it).
    void Step(float dt = 1.0f / 60.0f) { m_App->Step(dt); }
    // Then one more frame, so that what the last timers posted is delivered.
    void StepSeconds(float seconds) {
        m_App->StepSeconds(seconds, std::min(0.1f, seconds / 4.0f));
        Step();
    }
    // Posts a message as the native side would and delivers it.
    void Native(const std::string& method, const std::string& text) {
        NativeMessageChannel::Shared().Post(PlatformComponentBase::ReceiverName, method, text);
        Step();
    }

    std::filesystem::path m_Dir;
    std::unique_ptr<engine::App> m_App;
    framework::FrameworkCore m_Core;
    framework::DataTableComponent* m_Tables = nullptr;
    PlatformComponent* m_Platform = nullptr;
    engine::Node* m_UIRoot = nullptr;
    engine::ListenerId m_Hook = 0;
    std::vector<UIFormId> m_OpenedForms;
};

}  // namespace game::testing
