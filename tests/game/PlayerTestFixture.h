#pragma once
// A small game for player and stage service tests: the game-frame fixture plus a resource
// manager over a throw-away shipped tree, data tables, a game clock set to a chosen UTC+8
// time, timers stepped by hand, and recording links in place of forms, ads, sounds,
// statistics and downloads. Each test starts from a fresh player record.

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "GameFrameFixture.h"
#include "engine/Log.h"
#include "engine/PixelBuffer.h"
#include "engine/TimerManager.h"
#include "framework/DataTableComponent.h"
#include "framework/ResourceComponent.h"
#include "game/app/Constant.h"
#include "game/app/QKEventArgs.h"
#include "game/app/QKNotification.h"
#include "game/data/DataTableExtension.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/player/PlayerService.h"
#include "game/util/QKTimeUtils.h"
#include "game/util/TimeManager.h"

namespace game::testing {

// What the services asked of the rest of the game.
struct Calls {
    std::vector<int> events;
    std::vector<std::pair<UIFormId, std::any>> opened;
    std::vector<UIFormId> closed;
    std::vector<std::string> ads;  // placement ids
    std::vector<int> vibrations;
    std::vector<int> sounds;
    std::vector<std::pair<std::string, int>> downloads;  // group, priority
    std::vector<std::string> messages;                   // message keys
    std::vector<std::string> notifications;              // keys, in delivery order

    bool Opened(UIFormId id) const {
        for (const auto& o : opened) {
            if (o.first == id) return true;
        }
        return false;
    }
    bool HasEvent(int id) const {
        for (int e : events) {
            if (e == id) return true;
        }
        return false;
    }
};

class PlayerTestFixture : public GameFrameFixture {
protected:
    void SetUp() override {
        GameFrameFixture::SetUp();
        engine::Log::SetConsoleEnabled(false);
        m_Shipped = m_Dir / "shipped";
        m_Tables = &m_Core.AddComponent<framework::DataTableComponent>(GameEntry::Event());
        m_Resource = &m_Core.AddComponent<framework::ResourceComponent>();
        m_Resource->Init(m_Shipped, m_Dir / "cache", 0);
        DataTableExtension::RegisterRowClasses();
        SetClock(DateTime(2024, 3, 15, 12, 0, 0));
        TimeManager::SetTimers(&m_Timers);
        InstallLinks();
        for (int channel :
             {Constant::Notification::EventId_Home, Constant::Notification::EventId_Game}) {
            QKNotification::SubscribeNotification(
                channel, QKNotification::Key(this, static_cast<std::uintptr_t>(channel)),
                [this](const void*, const framework::GameEventArgs& e) {
                    if (const auto* args = QKEventArgs::IsExactly(e)) {
                        calls.notifications.push_back(args->EventType);
                    }
                });
        }
        GameService::RestoreDefaultParameters();
        ResetGame();
        PlayerService::Instance().Load();
    }

    void TearDown() override {
        Settings().WaitForBackgroundSave();
        GameServiceLinks::Clear();
        TimeManager::SetTimers(nullptr);
        QKTimeUtils::ResetSources();
        GameService::RestoreDefaultParameters();
        engine::Log::SetConsoleEnabled(true);
        GameFrameFixture::TearDown();
    }

    // Sets the game clock (UTC+8 wall time) and restarts it there.
    void SetClock(const DateTime& beijing) {
        const DateTime utc = beijing.AddTicks(-8 * 3600 * DateTime::TicksPerSecond);
        m_UtcMillis = (utc.Ticks() - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond;
        m_Realtime = 0.0;
        QKTimeUtils::SetSources([this] { return m_UtcMillis; }, [this] { return m_Realtime; });
    }

    // Advances the game clock and the timers by `seconds`, in 1 s frames.
    void Step(double seconds) {
        for (double done = 0.0; done < seconds - 1e-9; done += 1.0) {
            const double dt = std::min(1.0, seconds - done);
            m_Realtime += dt;
            m_GameTime += dt;
            engine::FrameTime frame;
            frame.deltaTime = static_cast<float>(dt);
            frame.unscaledDeltaTime = static_cast<float>(dt);
            frame.time = m_GameTime;
            frame.unscaledTime = m_GameTime;
            m_Timers.Update(frame);
        }
    }

    // Delivers notifications and finished loads.
    void PumpAll() {
        for (int i = 0; i < 8; ++i) Pump();
    }

    // Puts the stage service's per-run state back to a fresh start.
    void ResetGame() {
        GameService& g = GameService::Instance();
        g.CurGameMode = GameMode::SpotDifference;
        g.NotPlayAd = false;
        g.CurStageId = 1;
        g.CurHeartNum = 3;
        g.CurSpotNum = 0;
        g.CurScore = 0;
        g.mEvaluateLevels.clear();
        g.ThemeInfos.clear();
        g.AllThemeList.clear();
        g.CurThemeList.clear();
        g.CurFilterStyles.clear();
        g.CurThemeCount = 0;
        g.CurThemeId = 0;
        g.CurThemeStageId = 0;
        g.CurThemePageTag = ThemeTag::All;
        g.CurStageAtlas.reset();
        g.mOldImagePath.clear();
        g.mCurImagePath.clear();
        g.iniIncentiveCount = 0;
        GameService::HadUpdateLocalInfo = false;
        GameService::HadNeedUpdateAssets = false;
    }

    // Parses a data table of row class T from "Id\tValue…" lines.
    template <typename T>
    void LoadTable(const std::vector<std::string>& rows) {
        if (m_Tables->HasDataTable<T>()) m_Tables->DestroyDataTable<T>();
        auto* table = m_Tables->CreateDataTable<T>();
        std::string text;
        for (const auto& row : rows) text += "\t" + row + "\n";
        ASSERT_TRUE(m_Tables->ParseData(table, text, false, {}));
    }

    // Ships a picture atlas whose sprites are `sprites`, all on one small page.
    void ShipAtlas(const std::string& atlasName, const std::vector<std::string>& sprites) {
        const std::filesystem::path index = m_Shipped / GameService::GetAtlasPath(atlasName);
        std::filesystem::create_directories(index.parent_path());
        engine::PixelBuffer page(16, 16);
        ASSERT_TRUE(page.SavePng((index.parent_path() / (atlasName + ".png")).string()));
        std::string list;
        for (const auto& sprite : sprites) {
            if (!list.empty()) list += ",";
            list += R"({"name":")" + sprite + R"(","rect":[0,0,8,8]})";
        }
        std::ofstream(index) << R"({"format":"pictavo-atlas","version":1,"page":")" << atlasName
                             << R"(.png","sprites":[)" << list << "]}";
    }

    // The sprites of a complete numbered stage with `patches` differences.
    static std::vector<std::string> StageSprites(int stage, int patches) {
        std::vector<std::string> sprites{GameService::GetStageBgName(stage)};
        for (int i = 1; i <= patches; ++i) {
            sprites.push_back(GameService::GetPatchName(GameService::GetStageFgName(stage), i));
        }
        return sprites;
    }

    // The record as it stands on disk now (after the background writer finished).
    std::string StoredRecordOnDisk() {
        Settings().WaitForBackgroundSave();
        framework::SettingComponent reread(Settings().FilePath().parent_path());
        return reread.GetString(Constant::Player::PlayerData);
    }

    Calls calls;
    engine::TimerManager m_Timers;
    framework::ResourceComponent* m_Resource = nullptr;
    framework::DataTableComponent* m_Tables = nullptr;
    std::filesystem::path m_Shipped;

private:
    void InstallLinks() {
        GameServiceLinks::Clear();
        auto& links = GameServiceLinks::Current();
        links.OpenUIForm = [this](UIFormId id, std::any data) {
            calls.opened.emplace_back(id, std::move(data));
        };
        links.CloseUIForm = [this](UIFormId id) { calls.closed.push_back(id); };
        links.HasUIForm = [](UIFormId) { return false; };
        links.IsLoadingUIForm = [](UIFormId) { return false; };
        links.ShowAdToConfig = [this](AdsType, const std::string& place,
                                      std::function<void(CallBackStatus)> done) {
            calls.ads.push_back(place);
            if (done) done(CallBackStatus::CALL_SUCCESS);
        };
        links.HasNetwork = [] { return true; };
        links.Vibrate = [this](int v) { calls.vibrations.push_back(v); };
        links.PlaySound = [this](int id) { calls.sounds.push_back(id); };
        links.OnEvent = [this](int id) { calls.events.push_back(id); };
        links.TryUpdateResources = [this](const std::string& group,
                                          GameServiceLinks::DownloadCallback, int priority) {
            calls.downloads.emplace_back(group, priority);
        };
        links.ShowMessage = [this](const std::string&, const std::string& message,
                                   const std::string&) { calls.messages.push_back(message); };
    }

    std::int64_t m_UtcMillis = 0;
    double m_Realtime = 0.0;
    double m_GameTime = 0.0;
};

}  // namespace game::testing
