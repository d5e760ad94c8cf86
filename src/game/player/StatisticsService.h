#pragma once
// Reports what the player does as analytics events: numbered events of the statistics
// table (their names, reporting limits and whether the running count is attached), named
// events with the parameters collected for them, and the per-day and first-day ad and
// game-end counters. Keeps the persisted statistics record ("StatisticsData"), saved when
// the game goes to the background and when it quits, and hands every event to the
// platform component.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "game/app/QKInstance.h"
#include "game/platform/PlatformComponentBase.h"
#include "game/player/StatisticsData.h"
#include "game/util/DateTime.h"

namespace game {

class StatisticsService : public QKInstance<StatisticsService> {
public:
    // Settings key the record is kept aside under when the stored one cannot be read.
    static constexpr const char* UnreadableKey = "StatisticsData.Unreadable";
    static constexpr int kOneDayLimit = 10;
    static constexpr int kGameEndLimit = 20;
    static constexpr int kOnlineAdLimit = 6;

    void InitData() override;
    void InitDataNow();
    void DoDestroy() override;

    void SetParam(const std::string& key, const std::string& value);
    void SetVersionParam();
    void OnEvent(int id);
    void OnGameEvent(int id, int stageId);
    void OnEvent(int id, const std::string& eventName, int max, bool showTimes);
    void OnEvent(const std::string& eventName);
    void OnThemeEvent(const std::string& eventName, int tid, int id);
    void OnCurThemeEvent(const std::string& eventName);
    void OnThemeFeedback(const std::string& eventName);

    void ShowInterstitial(const std::string& adId);
    void ShowReward(const std::string& adId);
    void OnGameEnd();
    void ResetOneDayData();
    bool CheckIsFirstDay();
    int GetABGroup() const { return Data.AbGroup; }
    int GetModeEnableType() const { return 3; }

    void Save();
    void OnPause(bool pause);
    void OnQuit();

    // Replaces where "ResVersion" comes from (tests); without one it is the resource version
    // the version check holds.
    static void SetResourceVersionSource(std::function<std::string()> source) {
        s_ResVersion = std::move(source);
    }

    StatisticsData Data;
    PlatformComponentBase::ParamDictionary ParamDict;
    int OnlineAd = 0;
    std::map<int, int> SumTimes;
    DateTime RefreshTime;
    bool isFirstDay = false;

private:
    friend class QKInstance<StatisticsService>;
    StatisticsService() = default;

    void Load();
    void AddHandlers();
    void InstallLinks();

    bool m_FirstDayOver = false;
    static inline std::function<std::string()> s_ResVersion;
};

}  // namespace game
