/*
 * Counts and names analytics events and passes them to the platform. Parameters gather in one
 * shared dictionary that the next event consumes, so they must be set again before each event.
 * Numbered events look up their row, apply its limit against the saved counts and then join the
 * path of named events. Ad and game-end reports first roll the day over, then raise their counters
 * and build event names from them. Initialisation loads the record and installs the pause and quit
 * handlers, which write it back.
 */
#include "game/player/StatisticsService.h"

#include "game/app/ProcedureCheckVersion.h"

#include <cstdint>

#include "engine/Log.h"
#include "framework/DataTable.h"
#include "framework/DataTableComponent.h"
#include "framework/FrameworkCore.h"
#include "framework/SettingComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKDebug.h"
#include "game/app/QKString.h"
#include "game/data/QKStatisticsInfo.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/platform/PlatformComponent.h"
#include "game/player/StatisticsEvent.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

// Milliseconds in a day: 24 × 3600 × 1000.
constexpr std::int64_t kMillisPerDay = 86'400'000;
constexpr int kThemeEvent = StatisticsEvent::ThemeEvent;

// The handlers' key: the service's address, so adding them again adds nothing.
std::uintptr_t HandlerKey(const StatisticsService* service) {
    return reinterpret_cast<std::uintptr_t>(service);
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, because an empty pattern is found at every position
// and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The statistics table's row for an event number, or null when the table is not loaded or
// has no such row.
const QKStatisticsInfo* FindEventRow(int id) {
    if (!GameEntry::HasCore()) return nullptr;
    auto* tables = GameEntry::Core().GetComponent<framework::DataTableComponent>();
    const auto* table = tables ? tables->GetDataTable<QKStatisticsInfo>() : nullptr;
    return table ? table->GetDataRow(id) : nullptr;
}

}  // namespace

// Load has to run before the steps that follow it, since they unpack the event counts and derive
// the next refresh and the first-day flag from the record.
void StatisticsService::InitData() {
    ParamDict.clear();
    OnlineAd = 0;
    m_FirstDayOver = false;
    Load();
    if (Data.DataVersion != 1) {
        Data.AbGroup = 0;
        Data.DataVersion = 1;
    }
    // While the game runs the counts live in the map; the record's list is filled just for the
    // moment of saving, so the two cannot drift apart.
    SumTimes.clear();
    for (const auto& pair : Data.SumTimes) SumTimes[pair.Key] = pair.Value;
    Data.SumTimes.clear();
    // The day after the last refresh. A new record has a LastRefreshTime of 0, so its refresh is
    // long overdue and the first report resets the daily counters.
    RefreshTime = QKTimeUtils::GetDateTimeM(Data.LastRefreshTime).Date().AddDays(1);
    AddHandlers();
    InstallLinks();
    // The first day is the 24 hours after CreatTime, not a calendar day: a record made at 18:00
    // stays in it until 18:00 the next day, the last millisecond included.
    isFirstDay =
        static_cast<double>(QKTimeUtils::CurrentTimeMillis() - Data.CreatTime) / kMillisPerDay <=
        1.0;
}

void StatisticsService::InitDataNow() {
    AddHandlers();
}

// Removal works by the same key AddHandlers used, so it takes away this service's handlers and no
// others.
void StatisticsService::DoDestroy() {
    GameEntry::OnPauseAction().RemoveKeyed(HandlerKey(this));
    GameEntry::OnQuitAction().RemoveKeyed(HandlerKey(this));
}

void StatisticsService::AddHandlers() {
    GameEntry::OnPauseAction().AddKeyed(HandlerKey(this), [this](bool pause) { OnPause(pause); });
    GameEntry::OnQuitAction().AddKeyed(HandlerKey(this), [this] { OnQuit(); });
}

// Gives the gameplay side its way to report through these links. Lambdas are used because OnEvent
// is overloaded and the link needs the version that takes a number.
void StatisticsService::InstallLinks() {
    GameServiceLinks& links = GameServiceLinks::Current();
    links.OnEvent = [this](int id) { OnEvent(id); };
    links.SetParam = [this](const std::string& key, const std::string& value) {
        SetParam(key, value);
    };
    links.SetVersionParam = [this] { SetVersionParam(); };
    links.OnCurThemeEvent = [this](const std::string& eventName) { OnCurThemeEvent(eventName); };
}

// Sets Data in every case: the stored record if it can be read, otherwise a new one whose
// CreatTime is now, which also starts a new first day.
void StatisticsService::Load() {
    auto fresh = [] {
        StatisticsData data;
        data.CreatTime = QKTimeUtils::CurrentTimeMillis();
        return data;
    };
    if (!GameEntry::HasCore()) {
        Data = fresh();
        return;
    }
    framework::SettingComponent& settings = GameEntry::Setting();
    if (!settings.HasSetting(Constant::Player::StatisticsData)) {
        Data = fresh();
        return;
    }
    const std::string text = settings.GetString(Constant::Player::StatisticsData, "{}");
    std::string error;
    // An empty stored text is read as an empty object. It gives a record of defaults, with
    // CreatTime 0, and not an error.
    if (auto stored = StatisticsData::FromJson(text.empty() ? "{}" : text, &error)) {
        Data = std::move(*stored);
        return;
    }
    // The unreadable record stays in the store for inspection; counting starts afresh.
    engine::Log::Error("StatisticsData cannot be read (" + error + "); kept under " +
                       UnreadableKey);
    settings.SetString(UnreadableKey, text);
    Data = fresh();
}

void StatisticsService::SetParam(const std::string& key, const std::string& value) {
    ParamDict[key] = value;
}

void StatisticsService::SetVersionParam() {
    // The replaceable source wins when one is set; otherwise the version check supplies the value.
    SetParam("ResVersion", s_ResVersion ? s_ResVersion()
                                        : ProcedureCheckVersion::CurrentResourceVersion());
    const auto* platform = GameEntry::HasPlatform()
                               ? dynamic_cast<PlatformComponent*>(&GameEntry::Platform())
                               : nullptr;
    // VerName is reached through PlatformComponent, so with another platform class, or none, the
    // parameter is sent empty.
    SetParam("CodeVersion", platform != nullptr ? platform->VerName : std::string());
}

void StatisticsService::OnEvent(int id) {
    const QKStatisticsInfo* row = FindEventRow(id);
    if (row == nullptr) {
        QKDebug::LogWarning("无效事件id:" + std::to_string(id));
        // Parameters gathered for a refused event are dropped here, or they would be attached to
        // the next one.
        ParamDict.clear();
        return;
    }
    OnEvent(id, row->EventName, row->Max, row->SetTimes == 1);
}

// Every capital X in the row's name is replaced by the stage number, so "stage_X" with stage 12 is
// sent as "stage_12". The limit still counts by event id, over all stages together.
void StatisticsService::OnGameEvent(int id, int stageId) {
    const QKStatisticsInfo* row = FindEventRow(id);
    if (row == nullptr) {
        QKDebug::LogWarning("无效事件id:" + std::to_string(id));
        ParamDict.clear();
        return;
    }
    OnEvent(id, ReplaceAll(row->EventName, "X", std::to_string(stageId)), row->Max,
            row->SetTimes == 1);
}

// A `max` of 0 sends without counting, a negative one counts without limit, and a positive one
// limits the counted sends. With a `max` of 3 and `showTimes` set, the first three calls carry the
// values 1, 2 and 3, and later ones carry ">3". Without `showTimes` the later calls send nothing.
void StatisticsService::OnEvent(int id, const std::string& eventName, int max, bool showTimes) {
    if (max == 0) {
        OnEvent(eventName);
        return;
    }
    // Creates the count at 0 on the first use of an id. The reference stays valid while the event
    // is sent, because map entries do not move.
    int& count = SumTimes[id];
    if (count < max || max < 0) {
        ++count;
        if (showTimes) SetParam("value", std::to_string(count));
        OnEvent(eventName);
        return;
    }
    if (showTimes) {
        SetParam("value", ">" + std::to_string(max));
        OnEvent(eventName);
        return;
    }
    ParamDict.clear();
}

// The end of every reporting path. The dictionary is cleared even when there is no platform, so
// parameters belong to one event alone.
void StatisticsService::OnEvent(const std::string& eventName) {
    if (GameEntry::HasPlatform()) GameEntry::Platform().SendEvent(eventName, &ParamDict, false);
    ParamDict.clear();
    QKDebug::Log("打点=" + eventName);
}

void StatisticsService::OnThemeEvent(const std::string& eventName, int tid, int id) {
    SetParam("Value", std::to_string(tid));
    // Picture indexes start at 0 but are reported from 1, so index 0 is sent as level 1.
    SetParam("Level", std::to_string(id + 1));
    SetParam("Event", eventName);
    SetVersionParam();
    OnEvent(kThemeEvent);
}

void StatisticsService::OnCurThemeEvent(const std::string& eventName) {
    const GameService& game = GameService::Instance();
    OnThemeEvent(eventName, game.CurThemeId, game.CurThemeStageId);
}

// Uses the same numbered event as OnThemeEvent, but the name goes into "Feedback" instead of
// "Event".
void StatisticsService::OnThemeFeedback(const std::string& eventName) {
    const GameService& game = GameService::Instance();
    SetParam("Value", std::to_string(game.CurThemeId));
    SetParam("Level", std::to_string(game.CurThemeStageId + 1));
    SetParam("Feedback", eventName);
    SetVersionParam();
    OnEvent(kThemeEvent);
}

// Runs lazily, at the start of each ad or game-end report and not at midnight, so yesterday's
// counters stay in the record until something is reported. The next refresh is the coming midnight
// of the network time.
void StatisticsService::ResetOneDayData() {
    const DateTime now = QKTimeUtils::CurrentNetTime();
    if (now < RefreshTime) return;
    RefreshTime = now.Date().AddDays(1);
    Data.LastRefreshTime = QKTimeUtils::CurrentTimeMillis();
    Data.InterstitialAdOneDay = 0;
    Data.RewardAdOneDay = 0;
    Data.GameEndOneDay = 0;
}

// Once the first day is found to be over, the answer stays false until InitData, even if the clock
// is set back.
bool StatisticsService::CheckIsFirstDay() {
    if (m_FirstDayOver) return false;
    isFirstDay =
        static_cast<double>(QKTimeUtils::CurrentTimeMillis() - Data.CreatTime) / kMillisPerDay <=
        1.0;
    if (!isFirstDay) m_FirstDayOver = true;
    return isFirstDay;
}

// The day must be rolled over before the counters are raised, or the first ad of a new day would
// be added to yesterday's total.
void StatisticsService::ShowInterstitial(const std::string& adId) {
    ResetOneDayData();
    // The counter keeps rising past the limit while the event stops: the tenth ad of the day sends
    // "int_show_10", the eleventh sends no daily event.
    if (++Data.InterstitialAdOneDay <= kOneDayLimit) {
        SetParam("int_show", adId);
        OnEvent("int_show_" + std::to_string(Data.InterstitialAdOneDay));
    }
    // The check comes first, so the first-day counter stops rising when that day is over. The
    // parameter is set again because the event before it emptied the dictionary.
    if (CheckIsFirstDay() && ++Data.InterstitialAdFirstDay <= kOneDayLimit) {
        SetParam("int_show", adId);
        OnEvent(QKString::Format("int_show_{0}_in24hours", Data.InterstitialAdFirstDay));
    }
    // Shared by both kinds of ad and not saved: it counts from 0 again after InitData.
    if (OnlineAd <= kOnlineAdLimit) OnEvent("game_count_ads_" + std::to_string(++OnlineAd));
    // A total over the life of the record, which no daily reset touches.
    ++Data.InterstitialAd;
    SetParam("group", std::to_string(Data.AbGroup));
    SetParam("ads", std::to_string(Data.InterstitialAd));
    OnEvent("Int_Show");
}

void StatisticsService::ShowReward(const std::string& adId) {
    ResetOneDayData();
    if (++Data.RewardAdOneDay <= kOneDayLimit) {
        SetParam("rv_show", adId);
        OnEvent("rv_show_" + std::to_string(Data.RewardAdOneDay));
    }
    if (CheckIsFirstDay() && ++Data.RewardAdFirstDay <= kOneDayLimit) {
        SetParam("rv_show", adId);
        OnEvent(QKString::Format("rv_show_{0}_in24hours", Data.RewardAdFirstDay));
    }
    if (OnlineAd <= kOnlineAdLimit) OnEvent("game_count_ads_" + std::to_string(++OnlineAd));
}

// Works like the ad counters, with the limit kGameEndLimit and no parameters: the third end of the
// day sends "game_end_3", and "game_end_3_tf" if it is also the third of the first day.
void StatisticsService::OnGameEnd() {
    ResetOneDayData();
    if (++Data.GameEndOneDay <= kGameEndLimit)
        OnEvent("game_end_" + std::to_string(Data.GameEndOneDay));
    if (CheckIsFirstDay() && ++Data.GameEndFirstDay <= kGameEndLimit) {
        OnEvent("game_end_" + std::to_string(Data.GameEndFirstDay) + "_tf");
    }
}

// Copies the counts into the record in ascending key order for the write, then empties the list
// again so that the map stays the one live copy.
void StatisticsService::Save() {
    if (!GameEntry::HasCore()) return;
    Data.SumTimes.clear();
    for (const auto& [key, value] : SumTimes) Data.SumTimes.push_back({key, value});
    GameEntry::Setting().SetString(Constant::Player::StatisticsData, Data.ToJson());
    Data.SumTimes.clear();
}

void StatisticsService::OnPause(bool pause) {
    if (pause) Save();
}

void StatisticsService::OnQuit() {
    Save();
}

}  // namespace game
