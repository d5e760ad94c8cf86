/*
 * Takes a picture of one of three modes from a start request to an open board, and runs the
 * services around it: parameters, prefetching, albums, likes, calendar texts and flight paths. A
 * start selects the picture, downloads it if it is missing, loads and checks its atlas, then
 * resets the game data and opens the board. Later steps read the picture from the shared session
 * state rather than from arguments, so selection has to come first. Atlas loading is asynchronous,
 * and results for a path that is no longer current are dropped. What differs between modes comes
 * from the mode's record.
 */
#include "game/gameplay/GameService.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <string_view>

#include "engine/SpriteAtlas.h"
#include "engine/TimerManager.h"
#include "framework/AtlasAsset.h"
#include "framework/DataTableComponent.h"
#include "framework/FrameworkCore.h"
#include "framework/Language.h"
#include "framework/LocalizationComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/SettingComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKConstant.h"
#include "game/app/QKDebug.h"
#include "game/app/QKNotification.h"
#include "game/app/QKString.h"
#include "game/data/AssetUtility.h"
#include "game/data/QKParamInfo.h"
#include "game/data/QKStageEvaluateInfo.h"
#include "game/data/QKStageInfo.h"
#include "game/gameplay/DownloadResData.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"
#include "game/util/QKTimeUtils.h"
#include "game/util/TimeManager.h"
#include "game/util/TimeStampManager.h"

namespace game {
namespace {

using N = Constant::Notification;

GameServiceLinks& Links() {
    return GameServiceLinks::Current();
}

// One generator serves the whole process and is seeded once, on first use; the loading tips and
// the flight paths both draw from it.
std::mt19937& Random() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// Both bounds are inclusive, so 0 to 5 matches the six entries of TipsStr. The range has to follow
// if that array changes size.
int RandomTipsIndex() {
    return std::uniform_int_distribution<int>(0, 5)(Random());
}

// Returns null until the framework core exists, so callers check the pointer instead of assuming a
// running framework.
framework::ResourceComponent* Resource() {
    if (!GameEntry::HasCore()) return nullptr;
    return GameEntry::Core().GetComponent<framework::ResourceComponent>();
}

framework::DataTableComponent* DataTables() {
    if (!GameEntry::HasCore()) return nullptr;
    return GameEntry::Core().GetComponent<framework::DataTableComponent>();
}

// The payload travels in a std::any, so an object passed by lvalue is copied and the form does not
// depend on the caller's object staying alive.
void OpenForm(UIFormId id, std::any userData = {}) {
    GameServiceLinks::Call(Links().OpenUIForm, "OpenUIForm", id, std::move(userData));
}

void CloseForm(UIFormId id) {
    GameServiceLinks::Call(Links().CloseUIForm, "CloseUIForm", id);
}

void OnEvent(int id) {
    GameServiceLinks::Call(Links().OnEvent, "OnEvent", id);
}

void ShowInterstitial(const char* placeId, std::function<void(CallBackStatus)> done) {
    GameServiceLinks::Call(Links().ShowAdToConfig, "ShowAdToConfig", AdsType::AT_Interstitial,
                           std::string(placeId), std::move(done));
}

// Falls back to the key itself without a core or a localization component, so callers get a text
// to show either way.
std::string Localized(const std::string& key) {
    if (!GameEntry::HasCore()) return key;
    auto* localization = GameEntry::Core().GetComponent<framework::LocalizationComponent>();
    return localization ? localization->GetString(key) : key;
}

}  // namespace

// ---------------------------------------------------------------- parameters and lifecycle

void GameService::RestoreDefaultParameters() {
    StageNum = DefaultStageNum;
    DailyStartTime = DefaultDailyStartTime();
    DailyNum = DefaultDailyNum;
    MoveFactor = DefaultMoveFactor;
    ScaleFactor = DefaultScaleFactor;
    DifferentBtnMinSize = DefaultDifferentBtnMinSize;
}

// Fuller variant of InitDataNow: it also sets the daily date to the current net time and imports
// the old like flags. The import walks stages 1 to StageNum, so the stage count should be final
// before this runs.
void GameService::InitData() {
    curHomeNode = HomeNode::Main;
    CurDailyTime = QKTimeUtils::CurrentNetTime();
    TipsIndex = RandomTipsIndex();
    SyncLikeData();
}

void GameService::InitDataNow() {
    curHomeNode = HomeNode::Main;
    TipsIndex = RandomTipsIndex();
}

void GameService::DoDestroy() {
    // The update-prompt retry captures `this` and is registered under this owner key; cancelling
    // by the key keeps it from firing after the run has ended.
    if (engine::TimerManager* timers = TimeManager::Timers()) timers->CancelAll(m_TimerOwner.Key());
    mWrongTimer.Cancel();
    mRetryHadUpdateLocalInfoToCount = 0;
}

// Reads two tables. A missing parameter table yields an empty list, which ApplyParams treats as
// six missing rows, so the current parameters stay as they are.
void GameService::InitParam() {
    std::vector<std::string> values;
    framework::DataTableComponent* tables = DataTables();
    if (auto* params = tables ? tables->GetDataTable<QKParamInfo>() : nullptr) {
        for (const QKParamInfo* row : params->GetAllDataRows()) values.push_back(row->Value);
    } else {
        QKDebug::Error("The parameter table is not loaded; the default parameters stay");
    }
    ApplyParams(values);
    // Cleared before it is filled, so reading the tables again does not duplicate levels, and a
    // missing table leaves no evaluation level at all.
    mEvaluateLevels.clear();
    if (auto* levels = tables ? tables->GetDataTable<QKStageEvaluateInfo>() : nullptr) {
        for (const QKStageEvaluateInfo* row : levels->GetAllDataRows()) {
            mEvaluateLevels.push_back(row->StageId);
        }
    }
}

// Parameters are found by position, not by name: stage count, minimum button size, daily start
// month, move factor, scale factor, daily cycle length. Reordering the rows of the table changes
// their meaning. Each row is judged on its own, so one bad row does not stop the others.
void GameService::ApplyParams(const std::vector<std::string>& values) {
    // A row that is missing, does not parse or is out of range keeps the parameter's value:
    // a zero stage count or daily cycle would break every start and loop the calendar.
    const auto row = [&values](std::size_t index) -> std::string_view {
        return index < values.size() ? std::string_view(values[index]) : std::string_view();
    };
    if (values.size() < 6) {
        QKDebug::Error("The parameter table has " + std::to_string(values.size()) +
                       " rows, 6 are needed; the missing ones keep their defaults");
    }
    if (const auto v = QKString::ParseNumber<int>(row(0)); v && *v >= 1) {
        StageNum = *v;
    } else {
        QKDebug::Error("stage number parse error");
    }
    if (const auto v = QKString::ParseNumber<int>(row(1)); v && *v >= 1) {
        DifferentBtnMinSize = *v;
    } else {
        QKDebug::Error("Different Btn Min Size parse error");
    }
    // The start month is written as year, bar, month: "2023|9" becomes 1 September 2023. Without
    // the bar both halves stay empty and the old date is kept.
    const std::string_view yearMonth = row(2);
    const auto bar = yearMonth.find('|');
    const auto year =
        bar == std::string_view::npos ? std::nullopt : QKString::ParseNumber<int>(yearMonth.substr(0, bar));
    const auto month =
        bar == std::string_view::npos ? std::nullopt : QKString::ParseNumber<int>(yearMonth.substr(bar + 1));
    // Both parts are range-checked before the DateTime is built, so a text such as "2023|13" is
    // rejected here and never reaches the constructor.
    if (year && month && *year >= 1 && *year <= 9999 && *month >= 1 && *month <= 12) {
        DailyStartTime = DateTime(*year, *month, 1);
    } else {
        QKDebug::Error("year parse error");
    }
    if (const auto v = QKString::ParseNumber<float>(row(3)); v && *v > 0.0f) {
        MoveFactor = *v;
    } else {
        QKDebug::Error("MoveFactor parse error");
    }
    if (const auto v = QKString::ParseNumber<float>(row(4)); v && *v > 0.0f) {
        ScaleFactor = *v;
    } else {
        QKDebug::Error("ScaleFactor parse error");
    }
    if (const auto v = QKString::ParseNumber<int>(row(5)); v && *v >= 1) {
        DailyNum = *v;
    } else {
        QKDebug::Error("DailyNum parse error");
    }
}

// ---------------------------------------------------------------- difference counts

int GameService::GetTargetDifferentNum(int stageId) {
    // Fallback counts by stage number, with inclusive limits: stage 8 gives 5, stages 9 and 16
    // give 6, stage 17 and above give 7.
    if (stageId <= 8) return 5;
    if (stageId <= 16) return 6;
    return 7;
}

namespace {

// The DiffTargetNum of the first stage row whose StageId text is `key`.
std::optional<int> StageTableDifferences(const std::string& key) {
    framework::DataTableComponent* tables = DataTables();
    auto* stages = tables ? tables->GetDataTable<QKStageInfo>() : nullptr;
    if (stages == nullptr) return std::nullopt;
    const QKStageInfo* row =
        stages->GetDataRow([&key](const QKStageInfo& r) { return r.StageId == key; });
    if (row == nullptr) return std::nullopt;
    // A count below 1 is handled like a missing row, so callers need only one fallback path.
    if (row->DiffTargetNum < 1) {
        QKDebug::LogWarning("Stage row '" + key + "' has no differences; the fallback is used");
        return std::nullopt;
    }
    return row->DiffTargetNum;
}

}  // namespace

// The table wins over the built-in steps. The fallback is computed in either case, because
// value_or evaluates its argument first.
int GameService::StageDifferentNum(int stageId) {
    return StageTableDifferences(std::to_string(stageId)).value_or(GetTargetDifferentNum(stageId));
}

// Daily pictures share the stage table with numbered stages; their rows are keyed by atlas name
// instead of a number. A day without a usable row has 10 differences.
int GameService::DailyDifferentNum(const std::string& dailyAtlasName) {
    return StageTableDifferences(dailyAtlasName).value_or(10);
}

// ---------------------------------------------------------------- starting a stage

void GameService::SelectForStart(const PlayedPicture& picture) {
    // Selection comes first because CurMode() is read right after it: the home page and the
    // difference count must belong to the new picture, not the previous one.
    SelectPicture(picture);
    curHomeNode = CurMode().Home;
    TargetDifferentNum = CurMode().DifferentNum(picture);
}

// `start` runs before this returns when the picture is present, otherwise it is handed to the
// download. It may therefore run much later or, if the download is refused, not at all.
void GameService::StartWhenPresent(const PlayedPicture& picture, std::function<void()> start) {
    const GameModeInfo& mode = GameModeInfo::Of(picture.Mode);
    const std::string atlas = mode.Atlas(picture);
    // The file alone is not enough: a picture that does not ship with the game also needs its
    // download record, and a recorded one must still be loadable. If either is missing, it is
    // downloaded again.
    const bool known = mode.Shipped(picture) || PlayerService::Instance().HasUpdateAsset(atlas);
    if (known && CheckHasAsset(GetAtlasPath(atlas))) {
        start();
        return;
    }
    DownloadAsset(mode.Download, atlas, std::move(start));
}

void GameService::InitStageGame(int stageId, bool isNext) {
    PlayedPicture picture;
    picture.Mode = GameMode::SpotDifference;
    // Out-of-range numbers are pulled to the nearest stage: with 40 stages, 0 becomes 1 and 45
    // becomes 40. The inner max keeps the upper bound at 1 or more, since std::clamp is undefined
    // when the bounds are reversed.
    picture.StageId = std::clamp(stageId, 1, std::max(1, StageNum));
    SelectForStart(picture);
    // Read at the start, while the stars still show the state before this play;
    // CheckIsEvaluateLevel relies on it after the stage has been won.
    IsCurLevelNew = PlayerService::Instance().GetStarNumById(CurStageId) == 0;
    // Stamped before the presence check, so a time measured from here includes any download.
    TimeStampManager::AddTimeStamp(N::StartStageGame);
    StartWhenPresent(picture, [this, isNext] { StartStageGame(isNext); });
}

// Loads whatever picture is selected, so InitStageGame or another selection has to come before it.
void GameService::StartStageGame(bool isNext) {
    LoadAndInit(isNext, {});
}

void GameService::InitDailyGame(const DateTime& dailyTime) {
    PlayedPicture picture;
    picture.Mode = GameMode::SpotDifferenceDaily;
    picture.DailyTime = dailyTime;
    SelectForStart(picture);
    StartWhenPresent(picture, [this] { StartDailyGame(); });
}

void GameService::StartDailyGame() {
    // The text form is derived from the selected day, so it is refreshed here, before the board
    // can read it.
    CurDailyTimeStr = CurDailyTime.Format("yyyy-MM-dd");
    LoadAndInit(false, {});
}

// Picture numbers within an album count from 0 here; PreloadDownThemeStages treats 0 as the first
// one.
void GameService::InitThemeGame(int tid, int id, bool isNext) {
    PlayedPicture picture;
    picture.Mode = GameMode::SDTheme;
    picture.ThemeId = tid;
    picture.ThemeStageId = id;
    SelectForStart(picture);
    StartWhenPresent(picture, [this, isNext] { StartThemeGame(isNext); });
}

void GameService::StartThemeGame(bool isNext) {
    // The hook runs once the atlas has loaded and before InitGame, so a failed load leaves no
    // crown entry behind.
    LoadAndInit(isNext, [this, isNext] {
        // "Next" reaches the following picture: it gets its entry with no crown yet.
        if (isNext) PlayerService::Instance().SetThemeStageCrown(CurThemeId, CurThemeStageId, 0);
    });
}

void GameService::LoadAndInit(bool isNext, std::function<void()> loaded) {
    const GameModeInfo& mode = CurMode();
    // Taken now and captured by the failure callback, so the start and fail actions carry the same
    // id even if the selection changes while the atlas loads.
    const std::string id = mode.ProcessId(CurPicture());
    if (mode.ReportsProcess) {
        GameServiceLinks::Call(Links().OnProcessStartAction, "OnProcessStartAction",
                               std::string(mode.StageName), id, std::string(), 0);
    }
    LoadStageAtlas(
        [this, isNext, loaded] {
            // Announced only after the new atlas is in place and before InitGame resets the game
            // data; listeners that react to "next" run between those two steps.
            if (isNext) QKNotification::Push(this, N::EventId_Game, N::Game_Next);
            if (loaded) loaded();
            InitGame();
        },
        [this, &mode, id] {
            // The group is fetched again on the next attempt.
            if (framework::ResourceComponent* resource = Resource())
                resource->DeleteResourceGroup(CurAtlasName());
            if (mode.ReportsProcess) {
                GameServiceLinks::Call(Links().OnProcessFailAction, "OnProcessFailAction",
                                       std::string(mode.StageName), id, std::string("res_fail"),
                                       0);
            }
            // The board is not opened on this path; the player goes on from the load-error form.
            OpenForm(UIFormId::LoadErrorForm);
        });
}

// Final step of a start in each mode. It expects the atlas to be loaded and the picture selected,
// because it resets the session, shows the board and runs the mode's own follow-up work.
void GameService::InitGame() {
    OnEvent(StatisticsEvent::GameStart);
    if (!NotPlayAd) {
        ShowInterstitial(Constant::AD::cp_003, [](CallBackStatus status) {
            if (status == CallBackStatus::CALL_SUCCESS)
                OnEvent(StatisticsEvent::GameStartIntSuccess);
        });
    }
    // The flag suppresses exactly one stage-start interstitial.
    NotPlayAd = false;
    // The reset and the score come before the board opens, so a new board does not read values
    // left over from the previous picture.
    ResetGameData();
    SetScore();
    // After "next" the board is already open and is reused; opening it again would stack a second
    // one.
    const bool playing =
        GameServiceLinks::Call(Links().HasUIForm, "HasUIForm", false, UIFormId::GameForm);
    if (!playing) OpenForm(UIFormId::GameForm);
    CloseForm(UIFormId::HomeForm);
    CurMode().Begun(CurPicture());
}

void GameService::PrefetchNextDaily() {
    // The player service names a day of the month; zero or less means there is nothing to fetch.
    // The day is combined with the year and month in play, then mapped to the daily cycle by
    // GetDailyAtlasName.
    const int day = PlayerService::Instance().GetPreLoadDailyDay();
    if (day <= 0) return;
    const std::string atlas =
        GetDailyAtlasName(DateTime(CurDailyTime.Year(), CurDailyTime.Month(), day));
    if (!CheckHasAsset(GetAtlasPath(atlas))) RequestPrefetch(atlas, 1);
}

void GameService::BackToHome() {
    OnEvent(StatisticsEvent::BackHome);
    ShowInterstitial(Constant::AD::cp_001, [](CallBackStatus status) {
        if (status == CallBackStatus::CALL_SUCCESS) OnEvent(StatisticsEvent::BackHomeIntSuccess);
    });
    CloseForm(UIFormId::GameForm);
    OpenForm(UIFormId::HomeForm);
}

void GameService::BackToThemeAtlas() {
    GameServiceLinks::Call(Links().OnCurThemeEvent, "OnCurThemeEvent", std::string("Back"));
    ShowInterstitial(Constant::AD::cp_001, [](CallBackStatus) {});
    CloseForm(UIFormId::GameForm);
    // The album can be absent from the lists; the home screen then takes its place, so closing the
    // board does not leave the player without a form.
    if (const ThemeAtlasData* theme = GetCurThemeData()) {
        OpenForm(UIFormId::ThemeAtlasForm, *theme);
    } else {
        QKDebug::LogWarning("No theme " + std::to_string(CurThemeId) + "; back to the home screen");
        OpenForm(UIFormId::HomeForm);
    }
}

// True only for a numbered stage that had no stars when it was started and is listed in the
// evaluation table. Replays and the other modes do not qualify.
bool GameService::CheckIsEvaluateLevel() const {
    return CurGameMode == GameMode::SpotDifference && IsCurLevelNew &&
           std::find(mEvaluateLevels.begin(), mEvaluateLevels.end(), CurStageId) !=
               mEvaluateLevels.end();
}

bool GameService::IsBannerLoaded() const {
    return GameServiceLinks::Call(Links().CheckConfigAd, "CheckConfigAd", false,
                                  AdsType::AT_Banner_Bottom, std::string(Constant::AD::ba_001));
}

// `callBack` is passed on only when the download form opens. With no network, or after a start on
// local version data, the call ends without running it, so callers must not count on it for
// cleanup.
void GameService::DownloadAsset(DownloadType dltype, const std::string& assetName,
                                std::function<void()> callBack) {
    if (!GameServiceLinks::Call(Links().HasNetwork, "HasNetwork", true)) return;
    if (HadUpdateLocalInfo) {
        // Started without the version server: the resource list cannot be trusted.
        HadUpdateLocalInfoTo();
        return;
    }
    OpenForm(UIFormId::DownloadResForm,
             DownloadResData{dltype, assetName, std::move(callBack), {}});
}

void GameService::HadUpdateLocalInfoTo() {
    ShowUpdatePrompt();
}

// Offers a restart when an update is known to be needed, otherwise a retry. The retry ends by
// calling this again, so the player moves from one prompt to the other as soon as
// HadNeedUpdateAssets is set.
void GameService::ShowUpdatePrompt() {
    GameServiceLinks::Prompt prompt;
    if (HadNeedUpdateAssets) {
        prompt = {"ResourceUpdateKey", "CheckVersion.Tips2", "UpdateKey", 0.0f,
                  [this] { RestartGameframe(); }};
    } else {
        prompt = {"UpdatefailedKey", "CheckVersion.Tips4", "TryagainKey", 1.0f, [this] {
                      mRetryHadUpdateLocalInfoToCount = 0;
                      GameServiceLinks::Call(Links().ShowWaiting, "ShowWaiting", true);
                      RetryHadUpdateLocalInfoTo();
                  }};
    }
    GameServiceLinks::Call(Links().ShowPrompt, "ShowPrompt", prompt);
}

// Polls HadNeedUpdateAssets after a tap on retry. The count goes to 1 and waits three seconds, to
// 2 and waits three more, then reaches 3 and gives up after about six seconds. If the flag is set
// in the meantime, the next poll ends the wait.
void GameService::RetryHadUpdateLocalInfoTo() {
    if (!HadNeedUpdateAssets) {
        mRetryHadUpdateLocalInfoToCount += 1;
        engine::TimerManager* timers = TimeManager::Timers();
        // Without a timer manager there is no way to wait, so the prompt comes back at once
        // instead of leaving the waiting display up.
        if (mRetryHadUpdateLocalInfoToCount < 3 && timers != nullptr) {
            timers->Once(
                3.0, [this] { RetryHadUpdateLocalInfoTo(); }, engine::TimerManager::Clock::Real,
                engine::TimerManager::OwnedBy(m_TimerOwner));
            return;
        }
    }
    // Reached both on success and on giving up; the waiting display has to go before the prompt
    // appears.
    GameServiceLinks::Call(Links().ShowWaiting, "ShowWaiting", false);
    ShowUpdatePrompt();
}

void GameService::RestartGameframe() {
    GameServiceLinks::Call(Links().RestartGameframe, "RestartGameframe");
}

// ---------------------------------------------------------------- lists, likes, calendar

void GameService::SaveLikeData() {
    PlayerService& player = PlayerService::Instance();
    // A stage without an entry is skipped and none is created here; the save happens either way.
    if (StageUserData* entry = player.GetStageUserData(CurStageId)) entry->IsLike = true;
    player.Save();
}

void GameService::SaveDislikeData() {
    PlayerService& player = PlayerService::Instance();
    if (StageUserData* entry = player.GetStageUserData(CurStageId)) entry->IsLike = false;
    player.Save();
}

void GameService::SyncLikeData() {
    framework::SettingComponent& settings = GameEntry::Setting();
    // The marker makes this a one-time import. Running it again could bring back a like the player
    // has since removed, because the old flags are not deleted.
    if (settings.GetBool(HaveSyncLikeData, false)) return;
    PlayerService& player = PlayerService::Instance();
    // The old flags are numbered by stage, from 1.
    for (int n = 1; n <= StageNum; ++n) {
        if (!settings.GetBool("Level_" + std::to_string(n) + "_Like", false)) continue;
        if (StageUserData* entry = player.GetStageUserData(n)) entry->IsLike = true;
    }
    // Set even if some stages had no entry, so their old flags are not looked at again.
    settings.SetBool(HaveSyncLikeData, true);
    player.Save();
}

// Whether the calendar can go back from this month. With a start in September 2023, October 2023
// gives true and September 2023 gives false; the day is ignored.
bool GameService::HasPverMonth(const DateTime& date) {
    return date.Year() > DailyStartTime.Year() ||
           (date.Year() == DailyStartTime.Year() && date.Month() > DailyStartTime.Month());
}

// Whether the calendar can go forward: true only for months before the current one by net time, so
// future months cannot be reached.
bool GameService::HasNextMonth(const DateTime& date) {
    const DateTime now = QKTimeUtils::CurrentNetTime();
    return date.Year() < now.Year() || (date.Year() == now.Year() && date.Month() < now.Month());
}

std::string GameService::GetDay(int day) {
    std::string text = std::to_string(day);
    if (!GameEntry::HasCore()) return text;
    auto* localization = GameEntry::Core().GetComponent<framework::LocalizationComponent>();
    if (localization == nullptr) return text;
    // Only Japanese and Simplified Chinese write a suffix after the day number; other languages
    // show the bare number.
    const framework::Language language = localization->GetLanguage();
    if (language == framework::Language::Japanese ||
        language == framework::Language::ChineseSimplified) {
        text += localization->GetString("DayKey");
    }
    return text;
}

std::string GameService::GetMonthName(int month) {
    static const std::array<const char*, 12> keys = {
        "JanuaryKey", "FebruaryKey", "MarchKey",     "AprilKey",   "MayKey",      "JuneKey",
        "JulyKey",    "AugustKey",   "SeptemberKey", "OctoberKey", "NovemberKey", "DecemberKey"};
    if (month < 1 || month > 12) return Localized("");
    return Localized(keys[static_cast<std::size_t>(month - 1)]);
}

std::string GameService::GetTipsStr() {
    // Steps before reading, so the random index set at launch is the tip before the first one
    // shown. From 5 it wraps to 0, and a negative index starts at 0.
    TipsIndex = TipsIndex < 0 ? 0 : (TipsIndex + 1) % static_cast<int>(TipsStr.size());
    return TipsStr[static_cast<std::size_t>(TipsIndex)];
}

int GameService::GetIniIncentiveCount() {
    // The stored value wins; the value in memory serves as the default while nothing has been
    // saved.
    iniIncentiveCount = GameEntry::Setting().GetInt(IniIncentiveCountStr, iniIncentiveCount);
    return iniIncentiveCount;
}

void GameService::ResetIniIncentiveCount() {
    iniIncentiveCount = 0;
    GameEntry::Setting().SetInt(IniIncentiveCountStr, 0);
    QKDebug::Log("初始化插屏激励计数");
    GameEntry::Setting().SaveInBackground();
}

void GameService::AddIniIncentiveCount() {
    framework::SettingComponent& settings = GameEntry::Setting();
    // Days of the game clock, both when stored and when compared.
    const int today = QKTimeUtils::CurrentNetTime().Day();
    // With no stored day the default equals today, so the first use does not trigger a reset. A
    // different stored day clears the count before it is read below.
    if (settings.GetInt(IniIncentiveTimeStr, today) != today) ResetIniIncentiveCount();
    int count = GetIniIncentiveCount();
    // At the limit of 16 nothing is written; a reset on another day lets it count again.
    if (count >= MaxIniIncentiveCount) return;
    count += 1;
    iniIncentiveCount = count;
    settings.SetInt(IniIncentiveCountStr, count);
    settings.SetInt(IniIncentiveTimeStr, today);
    QKDebug::Log("添加插屏激励计数，当前计数: " + std::to_string(count));
    settings.SaveInBackground();
}

// ---------------------------------------------------------------- flight paths

Vector3 GameService::GetBezier2ControlPoint(const Vector3& a, const Vector3& b) {
    const Vector3 m{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f};
    // Half the distance divided by 1.5 is a third of the full distance, taken on the longer axis.
    // From (0, 0) to (6, 3) the midpoint is (3, 1.5) and r is 2, so the control point falls within
    // x 1 to 5 and y -0.5 to 3.5.
    const float r = std::max(std::fabs(a.x - m.x) / 1.5f, std::fabs(a.y - m.y) / 1.5f);
    // Points that coincide in x and y leave no room for a bend, so the midpoint is used and no
    // random numbers are drawn.
    if (r <= 0.0f) return m;
    std::uniform_real_distribution<float> spread(-r, r);
    const float u = spread(Random());
    const float v = spread(Random());
    return {m.x + u, m.y + v, m.z};
}

// Quadratic Bézier curve. The three weights add up to 1: at t = 0.5 they are 0.25, 0.5 and 0.25,
// so the curve is pulled towards `c` without passing through it in general.
Vector3 GameService::Bezier2(const Vector3& s, const Vector3& c, const Vector3& e, float t) {
    const float k = 1.0f - t;
    return s * (k * k) + c * (2.0f * t * k) + e * (t * t);
}

// Returns `length` points and leaves out the start, where the flying object already is. A length
// of 4 samples t = 0.25, 0.5 and 0.75 and then adds `e`; a length of 1 gives only `e`.
std::vector<Vector3> GameService::Bezier2Path(const Vector3& s, const Vector3& c, const Vector3& e,
                                              int length) {
    std::vector<Vector3> path;
    if (length <= 0) return path;
    path.reserve(static_cast<std::size_t>(length));
    for (int i = 1; i <= length; ++i) {
        // The last point is the end point exactly, not a rounded evaluation of it.
        path.push_back(i == length ? e : Bezier2(s, c, e, static_cast<float>(i) / length));
    }
    return path;
}

// The control point is random, so two calls with the same ends usually give different curves.
std::vector<Vector3> GameService::Bezier2Path(const Vector3& s, const Vector3& e, int length) {
    return Bezier2Path(s, GetBezier2ControlPoint(s, e), e, length);
}

// ---------------------------------------------------------------- atlas checks and loading

bool GameService::CheckHasAsset(const std::string& assetPath) {
    framework::ResourceComponent* resource = Resource();
    // Without a resource component the asset counts as absent, which sends callers towards a
    // download or a prefetch request.
    return resource != nullptr && framework::IsLoadable(resource->HasAsset(assetPath));
}

void GameService::CheckAtlasResIsExist(const std::string& res, const std::string& group,
                                       const std::function<void()>& success,
                                       const std::function<void()>& fail) {
    (void)res;
    (void)group;
    (void)fail;
    if (success) success();
}

// Names and count come from the picture in play, not from the atlas, so the check makes sense only
// for an atlas loaded for that picture. With 5 differences it needs the base picture and patches 1
// to 5. `missing` is written only when the result is false.
bool GameService::HasStageSprites(const engine::SpriteAtlas& atlas, std::string& missing) const {
    const std::string bg = CurBgName();
    if (!atlas.GetSprite(bg)) {
        missing = bg;
        return false;
    }
    const std::string fg = CurFgName();
    for (int i = 1; i <= TargetDifferentNum; ++i) {
        const std::string patch = GetPatchName(fg, i);
        if (!atlas.GetSprite(patch)) {
            missing = patch;
            return false;
        }
    }
    return true;
}

void GameService::ReleaseStageAtlas() {
    // The asset is handed back before the pointer is cleared. Both members are reset together, so
    // CurStageAtlas does not outlive the asset that it came from, and a second call does nothing.
    if (m_CurStageAsset) {
        if (framework::ResourceComponent* resource = Resource())
            resource->UnloadAsset(m_CurStageAsset);
    }
    m_CurStageAsset.reset();
    CurStageAtlas.reset();
}

// At most one of the two callbacks runs, and neither does if a request for another path replaces
// this one before it finishes.
void GameService::LoadStageAtlas(std::function<void()> successCallback,
                                 std::function<void()> failCallback) {
    const auto fail = [failCallback](const std::string& why) {
        QKDebug::LogWarning(why);
        if (failCallback) failCallback();
    };
    const std::string name = CurAtlasName();
    framework::ResourceComponent* resource = Resource();
    if (name.empty() || resource == nullptr) {
        fail("No picture atlas can be loaded for the stage in play");
        return;
    }
    mCurImagePath = GetAtlasPath(name);
    // The same atlas requested again stays loaded.
    if (CurStageAtlas && mOldImagePath != mCurImagePath) ReleaseStageAtlas();
    // Remembered even if this load fails; the next request compares its own path with it to decide
    // whether the loaded atlas can stay.
    mOldImagePath = mCurImagePath;
    framework::LoadAssetCallbacks callbacks;
    // Each exit settles the reference that came with the asset: it is either unloaded or kept as
    // the stage's asset. A new exit added here has to do the same, or the asset stays loaded.
    callbacks.success = [this, successCallback, fail](const std::string& assetName,
                                                      std::shared_ptr<framework::Asset> asset,
                                                      float, const std::any&) {
        framework::ResourceComponent* res = Resource();
        if (assetName != mCurImagePath) {
            // A newer request replaced this one.
            if (res) res->UnloadAsset(asset);
            return;
        }
        const auto* atlasAsset = asset ? asset->As<framework::AtlasAsset>() : nullptr;
        if (atlasAsset == nullptr || !atlasAsset->Atlas()) {
            if (res && asset) res->UnloadAsset(asset);
            fail(assetName + " is not a sprite atlas");
            return;
        }
        std::string missing;
        // Checked before the atlas is adopted, so a picture with a missing sprite ends in the
        // failure path instead of opening a board with gaps.
        if (!HasStageSprites(*atlasAsset->Atlas(), missing)) {
            if (res) res->UnloadAsset(asset);
            fail(assetName + " lacks the sprite '" + missing + "'");
            return;
        }
        if (asset == m_CurStageAsset) {
            if (res) res->UnloadAsset(asset);  // keep one reference for the stage in play
        } else {
            ReleaseStageAtlas();
            m_CurStageAsset = asset;
        }
        // Assigned after the release above, which clears this member; the other order would leave
        // it empty.
        CurStageAtlas = atlasAsset->Atlas();
        if (successCallback) successCallback();
    };
    callbacks.failure = [this, fail](const std::string& assetName, framework::LoadResourceStatus,
                                     const std::string& errorMessage, const std::any&) {
        // The failure of a replaced request is ignored, so it cannot open the load-error form over
        // the newer start.
        if (assetName != mCurImagePath) return;
        fail(errorMessage.empty() ? assetName + " could not be loaded" : errorMessage);
    };
    resource->LoadAsset(mCurImagePath, framework::AssetType::Any, 0, std::move(callbacks));
}

std::vector<int> GameService::PreloadStageRange(int stageId) {
    std::vector<int> stages;
    // Nothing is fetched ahead below stage 6. Stages 6 to 9 all give 10 to 18, and stage 12 gives
    // 13 to 21. The list stops at StageNum, so with 40 stages, stage 35 gives 36 to 40.
    if (stageId < 6) return stages;
    const int base = std::max(stageId, 9);
    for (int i = 1; i <= 9; ++i) {
        const int p = base + i;
        if (p > StageNum) break;
        stages.push_back(p);
    }
    return stages;
}

void GameService::RequestPrefetch(const std::string& atlasName, int priority) {
    QKDebug::Log("resourceGroupName " + atlasName);
    if (atlasName.empty()) return;
    // Captures nothing and looks the player service up when it runs, so it holds no pointer to
    // this object while the download is under way.
    GameServiceLinks::DownloadCallback done = [](CallBackStatus status, std::int64_t a,
                                                 std::int64_t b, const std::string& group) {
        PlayerService::Instance().OnFinishDownload(status, a, b, group);
    };
    GameServiceLinks::Call(Links().TryUpdateResources, "TryUpdateResources", atlasName,
                           std::move(done), priority);
}

void GameService::PreloadDownStages() {
    for (const int p : PreloadStageRange(CurStageId)) {
        // The try block sits inside the loop, so an exception for one stage is logged and the
        // remaining stages are still requested.
        try {
            const std::string atlas = GetStageAtlasName(p);
            // A picture that is already present skips the whole stage, including its small atlas.
            if (CheckHasAsset(GetAtlasPath(atlas))) continue;
            RequestPrefetch(atlas, 1);
            const std::string small = GetStageSAtlasName(p);
            if (!CheckHasAsset(GetAtlasPath(small))) RequestPrefetch(small, 0);
        } catch (const std::exception& e) {
            QKDebug::LogWarning(std::string("Prefetch of stage ") + std::to_string(p) +
                                " failed: " + e.what());
        }
    }
}

void GameService::PreloadDownThemeStages() {
    const ThemeAtlasData* theme = GetCurThemeData();
    // An album that cannot be found counts as having no pictures, so neither branch below requests
    // anything.
    const int pictures = theme ? theme->ImgNum : 0;
    const auto request = [this](int index) {
        const std::string atlas = GetThemeAtlasName(CurThemeId, index);
        if (!CheckHasAsset(GetAtlasPath(atlas))) RequestPrefetch(atlas, 1);
    };
    try {
        // The first picture fetches the next two, picture 2 before picture 1. Later ones fetch
        // only the picture two ahead, as the one between was requested earlier. At picture 1 an
        // album of 4 requests picture 3, its last, and an album of 3 requests nothing.
        if (CurThemeStageId == 0) {
            for (const int index : {2, 1}) {
                if (index < pictures) request(index);
            }
        } else if (CurThemeStageId > 0 && pictures >= CurThemeStageId + 3) {
            request(CurThemeStageId + 2);
        }
    } catch (const std::exception& e) {
        QKDebug::LogWarning(std::string("Prefetch of theme pictures failed: ") + e.what());
    }
}

// ---------------------------------------------------------------- theme albums

void GameService::SetUnlockTheme(const ThemeAtlasData& data) {
    // Copied first, because `data` may refer to a record inside the album lists, which the sort
    // below can move.
    const int id = data.ID;
    if (ThemeAtlasData* theme = GetThemeData(id)) theme->LockStatus = 1;
    PlayerService::Instance().SetUnlockTheme(id);
    SortAllThemeList();
    // Looked up again after the sort, since a pointer taken before it could now refer to another
    // album. If the album is not in the lists, the caller's record is used.
    const ThemeAtlasData* theme = GetThemeData(id);
    OpenThemeAtlasForm(theme ? *theme : data);
}

void GameService::OpenThemeAtlasForm(const ThemeAtlasData& data) {
    // Captures the record by value, because it may run after a download, when the caller's
    // reference could be gone.
    const auto open = [data] {
        OpenForm(UIFormId::ThemeAtlasForm, data);
        CloseForm(UIFormId::HomeForm);
    };
    const std::string cover = GetThemeCoverAtlasName(data.ID);
    // A free album opens without a check of its cover. Others need both the download record and a
    // loadable cover atlas.
    if (data.IsFree ||
        (PlayerService::Instance().HasDownloadAsset(cover) && CheckHasAsset(GetAtlasPath(cover)))) {
        open();
        return;
    }
    // Set before the download so that the current album is already this one while the download
    // form is open.
    CurThemeId = data.ID;
    DownloadAsset(DownloadType::ThemeAtlas, cover, open);
}

}  // namespace game
