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

std::mt19937& Random() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

int RandomTipsIndex() {
    return std::uniform_int_distribution<int>(0, 5)(Random());
}

framework::ResourceComponent* Resource() {
    if (!GameEntry::HasCore()) return nullptr;
    return GameEntry::Core().GetComponent<framework::ResourceComponent>();
}

framework::DataTableComponent* DataTables() {
    if (!GameEntry::HasCore()) return nullptr;
    return GameEntry::Core().GetComponent<framework::DataTableComponent>();
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Whole-text number parsing, '.' as the decimal mark whatever the locale.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    T value{};
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

void OpenForm(UIFormId id, std::any userData = {}) {
    GameServiceLinks::Call(Links().OpenUIForm, "OpenUIForm", id, std::move(userData));
}

void CloseForm(UIFormId id) {
    GameServiceLinks::Call(Links().CloseUIForm, "CloseUIForm", id);
}

void OnEvent(int id) {
    GameServiceLinks::Call(Links().OnEvent, "OnEvent", id);
}

void SetParam(const std::string& key, const std::string& value) {
    GameServiceLinks::Call(Links().SetParam, "SetParam", key, value);
}

void ShowInterstitial(const char* placeId, std::function<void(CallBackStatus)> done) {
    GameServiceLinks::Call(Links().ShowAdToConfig, "ShowAdToConfig", AdsType::AT_Interstitial,
                           std::string(placeId), std::move(done));
}

void Vibrate(int strength) {
    GameServiceLinks::Call(Links().Vibrate, "Vibrate", strength);
}

void PlaySound(int id) {
    GameServiceLinks::Call(Links().PlaySound, "PlaySound", id);
}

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

void GameService::InitParam() {
    std::vector<std::string> values;
    framework::DataTableComponent* tables = DataTables();
    if (auto* params = tables ? tables->GetDataTable<QKParamInfo>() : nullptr) {
        for (const QKParamInfo* row : params->GetAllDataRows()) values.push_back(row->Value);
    } else {
        QKDebug::Error("The parameter table is not loaded; the default parameters stay");
    }
    ApplyParams(values);
    mEvaluateLevels.clear();
    if (auto* levels = tables ? tables->GetDataTable<QKStageEvaluateInfo>() : nullptr) {
        for (const QKStageEvaluateInfo* row : levels->GetAllDataRows()) {
            mEvaluateLevels.push_back(row->StageId);
        }
    }
}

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
    if (const auto v = ParseNumber<int>(row(0)); v && *v >= 1) {
        StageNum = *v;
    } else {
        QKDebug::Error("stage number parse error");
    }
    if (const auto v = ParseNumber<int>(row(1)); v && *v >= 1) {
        DifferentBtnMinSize = *v;
    } else {
        QKDebug::Error("Different Btn Min Size parse error");
    }
    const std::string_view yearMonth = row(2);
    const auto bar = yearMonth.find('|');
    const auto year =
        bar == std::string_view::npos ? std::nullopt : ParseNumber<int>(yearMonth.substr(0, bar));
    const auto month =
        bar == std::string_view::npos ? std::nullopt : ParseNumber<int>(yearMonth.substr(bar + 1));
    if (year && month && *year >= 1 && *year <= 9999 && *month >= 1 && *month <= 12) {
        DailyStartTime = DateTime(*year, *month, 1);
    } else {
        QKDebug::Error("year parse error");
    }
    if (const auto v = ParseNumber<float>(row(3)); v && *v > 0.0f) {
        MoveFactor = *v;
    } else {
        QKDebug::Error("MoveFactor parse error");
    }
    if (const auto v = ParseNumber<float>(row(4)); v && *v > 0.0f) {
        ScaleFactor = *v;
    } else {
        QKDebug::Error("ScaleFactor parse error");
    }
    if (const auto v = ParseNumber<int>(row(5)); v && *v >= 1) {
        DailyNum = *v;
    } else {
        QKDebug::Error("DailyNum parse error");
    }
}

// ---------------------------------------------------------------- difference counts

int GameService::GetTargetDifferentNum(int stageId) {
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
    if (row->DiffTargetNum < 1) {
        QKDebug::LogWarning("Stage row '" + key + "' has no differences; the fallback is used");
        return std::nullopt;
    }
    return row->DiffTargetNum;
}

}  // namespace

int GameService::StageDifferentNum(int stageId) {
    return StageTableDifferences(std::to_string(stageId)).value_or(GetTargetDifferentNum(stageId));
}

int GameService::DailyDifferentNum(const std::string& dailyAtlasName) {
    return StageTableDifferences(dailyAtlasName).value_or(10);
}

// ---------------------------------------------------------------- starting a stage

void GameService::InitStageGame(int stageId, bool isNext) {
    stageId = std::clamp(stageId, 1, std::max(1, StageNum));
    curHomeNode = HomeNode::Main;
    CurGameMode = GameMode::SpotDifference;
    CurStageId = stageId;
    IsCurLevelNew = PlayerService::Instance().GetStarNumById(CurStageId) == 0;
    TimeStampManager::AddTimeStamp(N::StartStageGame);
    TargetDifferentNum = StageDifferentNum(CurStageId);
    const std::string atlas = GetStageAtlasName(CurStageId);
    // Stages 1-9 ship with the game; later ones must be downloaded and recorded.
    const bool known = CurStageId < 10 || PlayerService::Instance().HasUpdateAsset(atlas);
    if (known && CheckHasAsset(GetAtlasPath(atlas))) {
        StartStageGame(isNext);
        return;
    }
    DownloadAsset(DownloadType::MainGameStage, atlas, [this, isNext] { StartStageGame(isNext); });
}

void GameService::StartStageGame(bool isNext) {
    const std::string id = std::to_string(CurStageId);
    GameServiceLinks::Call(Links().OnProcessStartAction, "OnProcessStartAction", GetStageName(), id,
                           std::string(), 0);
    LoadStageAtlas(
        [this, isNext] {
            if (isNext) QKNotification::Push(this, N::EventId_Game, N::Game_Next);
            InitGame();
        },
        [this, id] { FailStageStart(GetStageName(), id, GetStageAtlasName(CurStageId)); });
}

void GameService::InitDailyGame(const DateTime& dailyTime) {
    curHomeNode = HomeNode::Daily;
    CurGameMode = GameMode::SpotDifferenceDaily;
    CurDailyTime = dailyTime;
    const std::string atlas = GetDailyAtlasName(CurDailyTime);
    TargetDifferentNum = DailyDifferentNum(atlas);
    // No daily picture ships with the game.
    if (PlayerService::Instance().HasUpdateAsset(atlas) && CheckHasAsset(GetAtlasPath(atlas))) {
        StartDailyGame();
        return;
    }
    DownloadAsset(DownloadType::DailyStage, atlas, [this] { StartDailyGame(); });
}

void GameService::StartDailyGame() {
    CurDailyTimeStr = CurDailyTime.Format("yyyy-MM-dd");
    GameServiceLinks::Call(Links().OnProcessStartAction, "OnProcessStartAction",
                           std::string("Daily"), CurDailyTimeStr, std::string(), 0);
    LoadStageAtlas(
        [this] { InitGame(); },
        [this] { FailStageStart("Daily", CurDailyTimeStr, GetDailyAtlasName(CurDailyTime)); });
}

void GameService::InitThemeGame(int tid, int id, bool isNext) {
    curHomeNode = HomeNode::Theme;
    CurGameMode = GameMode::SDTheme;
    CurThemeId = tid;
    CurThemeStageId = id;
    TargetDifferentNum = ThemeDifferentNum(id);
    const std::string atlas = GetThemeAtlasName(tid, id);
    const bool updated = PlayerService::Instance().HasUpdateAsset(atlas);
    // The first picture of every album counts as shipped once it is on the device.
    if (CheckHasAsset(GetAtlasPath(atlas)) && (updated || id == 0)) {
        StartThemeGame(isNext);
        return;
    }
    DownloadAsset(DownloadType::ThemeStage, atlas, [this, isNext] { StartThemeGame(isNext); });
}

void GameService::StartThemeGame(bool isNext) {
    LoadStageAtlas(
        [this, isNext] {
            if (isNext) {
                QKNotification::Push(this, N::EventId_Game, N::Game_Next);
                PlayerService::Instance().SetThemeStageCrown(CurThemeId, CurThemeStageId, 0);
            }
            InitGame();
        },
        [this] { FailStageStart({}, {}, GetThemeAtlasName(CurThemeId, CurThemeStageId)); });
}

void GameService::FailStageStart(const std::string& name, const std::string& id,
                                 const std::string& atlasName) {
    // The group is fetched again on the next attempt.
    if (framework::ResourceComponent* resource = Resource())
        resource->DeleteResourceGroup(atlasName);
    if (!name.empty()) {
        GameServiceLinks::Call(Links().OnProcessFailAction, "OnProcessFailAction", name, id,
                               std::string("res_fail"), 0);
    }
    OpenForm(UIFormId::LoadErrorForm);
}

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
    CurHeartNum = 3;
    CurSpotNum = 0;
    CurScore = 0;
    mVerdictRecorded = false;
    SetScore();
    const bool playing =
        GameServiceLinks::Call(Links().HasUIForm, "HasUIForm", false, UIFormId::GameForm);
    if (!playing) OpenForm(UIFormId::GameForm);
    CloseForm(UIFormId::HomeForm);
    switch (CurGameMode) {
        case GameMode::SDTheme:
            CloseForm(UIFormId::ThemeAtlasForm);
            PreloadDownThemeStages();
            break;
        case GameMode::SpotDifferenceDaily: {
            const int day = PlayerService::Instance().GetPreLoadDailyDay();
            if (day <= 0) break;
            const std::string atlas =
                GetDailyAtlasName(DateTime(CurDailyTime.Year(), CurDailyTime.Month(), day));
            if (!CheckHasAsset(GetAtlasPath(atlas))) RequestPrefetch(atlas, 1);
            break;
        }
        case GameMode::SpotDifference:
            if (CurStageId > 1 && CurStageId <= 20)
                OnEvent(StatisticsEvent::Level2Start + (CurStageId - 2) * 2);
            PreloadDownStages();
            PlayerService::Instance().StartPlayStage(CurStageId);
            break;
    }
}

void GameService::SetScore() {
    const int n = TargetDifferentNum;
    ScoreBronze = 1;
    ScoreColourful = n * (n + 1) / 2;
    static constexpr int kSilver[] = {3, 6, 6, 10, 15, 18};
    static constexpr int kGold[] = {6, 10, 15, 21, 28, 36};
    if (n >= 5 && n <= 10) {
        ScoreSilver = kSilver[n - 5];
        ScoreGold = kGold[n - 5];
    } else {
        ScoreSilver = 2;
        ScoreGold = 3;
    }
}

void GameService::ResetGameData() {
    CurScore = 0;
    CurHeartNum = 3;
    CurSpotNum = 0;
    mVerdictRecorded = false;
}

// ---------------------------------------------------------------- the running stage

void GameService::SpotDifferent(bool isRight, int combo) {
    // A decided stage takes no more taps: no find after the last one, no heart below zero.
    if (CheckGameEnd() != GameState::Continue) {
        QKDebug::LogWarning("A tap was judged after the stage ended; ignored");
        return;
    }
    if (isRight) {
        if (CurGameMode == GameMode::SpotDifference && CurStageId == 1)
            OnEvent(StatisticsEvent::TutorialFind1 + CurSpotNum);
        PlaySound(10 + CurSpotNum);
        CurSpotNum += 1;
        CurScore += combo;
        Vibrate(CurSpotNum < TargetDifferentNum ? 8 : 14);
    } else {
        PlaySound(3);
        CurHeartNum -= 1;
        Vibrate(10);
        // Rapid wrong taps end in one trailing long vibration.
        mWrongTimer.Cancel();
        if (engine::TimerManager* timers = TimeManager::Timers()) {
            mWrongTimer = timers->Once(0.1, [] { Vibrate(30); });
        }
    }
    // The tap that decides the stage records it: whatever the board does next (its win
    // animation, a Back tap, closing) the result is already kept.
    if (const GameState verdict = CheckGameEnd(); verdict != GameState::Continue)
        RecordVerdict(verdict);
}

GameState GameService::CheckGameEnd() const {
    if (CurSpotNum >= TargetDifferentNum) return GameState::Success;
    if (CurHeartNum <= 0) return GameState::Fail;
    return GameState::Continue;
}

StageResult GameService::CurResult() const {
    StageResult result;
    result.Mode = CurGameMode;
    result.Won = CheckGameEnd() == GameState::Success;
    result.StageId = CurStageId;
    result.Hearts = CurHeartNum;
    result.Score = CurScore;
    result.ScoreSilver = ScoreSilver;
    result.ScoreGold = ScoreGold;
    result.ScoreColourful = ScoreColourful;
    result.DailyTime = CurDailyTime;
    result.ThemeId = CurThemeId;
    result.ThemeStageId = CurThemeStageId;
    return result;
}

bool GameService::RecordVerdict(GameState verdict) {
    if (verdict == GameState::Continue || mVerdictRecorded) return false;
    mVerdictRecorded = true;
    StageResult result = CurResult();
    // A developer win ends the stage without every find.
    result.Won = verdict == GameState::Success;
    PlayerService& player = PlayerService::Instance();
    switch (result.Mode) {
        case GameMode::SpotDifference:
            player.StageClear(result);
            break;
        case GameMode::SpotDifferenceDaily:
            if (result.Won) player.FinishDailyStage(result);
            break;
        case GameMode::SDTheme:
            if (result.Won) {
                player.FinishThemeStage();
                SetThemeProgess(result.ThemeId, result.ThemeStageId,
                                PlayerService::ThemeCrown(result));
            }
            break;
    }
    return true;
}

void GameService::ReportRetryOrRestart(const char* event) {
    switch (CurGameMode) {
        case GameMode::SpotDifference:
            SetParam("Level", std::to_string(CurStageId));
            SetParam("Event", event);
            GameServiceLinks::Call(Links().SetVersionParam, "SetVersionParam");
            OnEvent(StatisticsEvent::LevelEvent);
            break;
        case GameMode::SpotDifferenceDaily:
            SetParam("Daily", CurDailyTime.Format("yyyyMMdd"));
            SetParam("Event", event);
            GameServiceLinks::Call(Links().SetVersionParam, "SetVersionParam");
            OnEvent(StatisticsEvent::DailyEvent);
            break;
        case GameMode::SDTheme:
            GameServiceLinks::Call(Links().OnCurThemeEvent, "OnCurThemeEvent", std::string(event));
            break;
    }
}

void GameService::ReviveGame() {
    ReportRetryOrRestart("MoreLives");
    CurHeartNum = 3;
    mVerdictRecorded = false;
    QKNotification::Push(this, N::EventId_Game, N::Game_Revive);
}

void GameService::RestartGame() {
    ReportRetryOrRestart("Restart");
    ResetGameData();
    QKNotification::Push(this, N::EventId_Game, N::Game_Restart);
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
    if (const ThemeAtlasData* theme = GetCurThemeData()) {
        OpenForm(UIFormId::ThemeAtlasForm, *theme);
    } else {
        QKDebug::LogWarning("No theme " + std::to_string(CurThemeId) + "; back to the home screen");
        OpenForm(UIFormId::HomeForm);
    }
}

bool GameService::CheckIsEvaluateLevel() const {
    return CurGameMode == GameMode::SpotDifference && IsCurLevelNew &&
           std::find(mEvaluateLevels.begin(), mEvaluateLevels.end(), CurStageId) !=
               mEvaluateLevels.end();
}

std::string GameService::GetStageName() const {
    return CurGameMode == GameMode::SpotDifference ? "Level" : "Daily";
}

bool GameService::IsBannerLoaded() const {
    return GameServiceLinks::Call(Links().CheckConfigAd, "CheckConfigAd", false,
                                  AdsType::AT_Banner_Bottom, std::string(Constant::AD::ba_001));
}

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

void GameService::RetryHadUpdateLocalInfoTo() {
    if (!HadNeedUpdateAssets) {
        mRetryHadUpdateLocalInfoToCount += 1;
        engine::TimerManager* timers = TimeManager::Timers();
        if (mRetryHadUpdateLocalInfoToCount < 3 && timers != nullptr) {
            timers->Once(
                3.0, [this] { RetryHadUpdateLocalInfoTo(); }, engine::TimerManager::Clock::Real,
                engine::TimerManager::OwnedBy(m_TimerOwner));
            return;
        }
    }
    GameServiceLinks::Call(Links().ShowWaiting, "ShowWaiting", false);
    ShowUpdatePrompt();
}

void GameService::RestartGameframe() {
    GameServiceLinks::Call(Links().RestartGameframe, "RestartGameframe");
}

// ---------------------------------------------------------------- lists, likes, calendar

void GameService::UpdateStageList() {
    AllStageIdList.clear();
    UnsolvedStageIdList.clear();
    WonStageIdList.clear();
    LikeStageIdList.clear();
    const PlayerService& player = PlayerService::Instance();
    for (int i = 1; i <= StageNum; ++i) {
        AllStageIdList.push_back(i);
        const StageUserData* entry = player.GetStageUserData(i);
        if (entry == nullptr) {
            UnsolvedStageIdList.push_back(i);
            continue;
        }
        if (entry->StarNum >= 1) WonStageIdList.push_back(i);
        if (entry->IsLike) LikeStageIdList.push_back(i);
        if (entry->StarNum == 0) UnsolvedStageIdList.push_back(i);
    }
}

const std::vector<int>& GameService::GetStageIdList() const {
    static const std::vector<int> none;
    switch (m_LeveIdx) {
        case 0:
            return AllStageIdList;
        case 1:
            return UnsolvedStageIdList;
        case 2:
            return WonStageIdList;
        case 3:
            return LikeStageIdList;
        default:
            return none;
    }
}

void GameService::SaveLikeData() {
    PlayerService& player = PlayerService::Instance();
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
    if (settings.GetBool(HaveSyncLikeData, false)) return;
    PlayerService& player = PlayerService::Instance();
    // The old flags are numbered by stage, from 1.
    for (int n = 1; n <= StageNum; ++n) {
        if (!settings.GetBool("Level_" + std::to_string(n) + "_Like", false)) continue;
        if (StageUserData* entry = player.GetStageUserData(n)) entry->IsLike = true;
    }
    settings.SetBool(HaveSyncLikeData, true);
    player.Save();
}

bool GameService::HasPverMonth(const DateTime& date) {
    return date.Year() > DailyStartTime.Year() ||
           (date.Year() == DailyStartTime.Year() && date.Month() > DailyStartTime.Month());
}

bool GameService::HasNextMonth(const DateTime& date) {
    const DateTime now = QKTimeUtils::CurrentNetTime();
    return date.Year() < now.Year() || (date.Year() == now.Year() && date.Month() < now.Month());
}

std::string GameService::GetDay(int day) {
    std::string text = std::to_string(day);
    if (!GameEntry::HasCore()) return text;
    auto* localization = GameEntry::Core().GetComponent<framework::LocalizationComponent>();
    if (localization == nullptr) return text;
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
    TipsIndex = TipsIndex < 0 ? 0 : (TipsIndex + 1) % static_cast<int>(TipsStr.size());
    return TipsStr[static_cast<std::size_t>(TipsIndex)];
}

int GameService::GetIniIncentiveCount() {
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
    if (settings.GetInt(IniIncentiveTimeStr, today) != today) ResetIniIncentiveCount();
    int count = GetIniIncentiveCount();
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
    const float r = std::max(std::fabs(a.x - m.x) / 1.5f, std::fabs(a.y - m.y) / 1.5f);
    if (r <= 0.0f) return m;
    std::uniform_real_distribution<float> spread(-r, r);
    const float u = spread(Random());
    const float v = spread(Random());
    return {m.x + u, m.y + v, m.z};
}

Vector3 GameService::Bezier2(const Vector3& s, const Vector3& c, const Vector3& e, float t) {
    const float k = 1.0f - t;
    return s * (k * k) + c * (2.0f * t * k) + e * (t * t);
}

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

std::vector<Vector3> GameService::Bezier2Path(const Vector3& s, const Vector3& e, int length) {
    return Bezier2Path(s, GetBezier2ControlPoint(s, e), e, length);
}

// ---------------------------------------------------------------- atlas names

std::string GameService::GetStageAtlasName(int picId) {
    return "GameStage_" + std::to_string(picId);
}
std::string GameService::GetStageBgName(int picId) {
    return std::to_string(picId) + "_bg_stage";
}
std::string GameService::GetStageFgName(int picId) {
    return std::to_string(picId) + "_fg_stage";
}

std::string GameService::GetStageSAtlasName(int picId) {
    // Nine stages share one list-picture atlas: 1-9 in 1, 10-18 in 2, …
    const int group = picId > 0 ? (picId + 8) / 9 : 0;
    return "GameStageS_" + std::to_string(group);
}

std::string GameService::GetStageSName(int picId) {
    return std::to_string(picId) + "_stage_s";
}

DateTime GameService::GetDailyCycleDay(const DateTime& date) {
    const DateTime day = date.Date();
    const std::int64_t d = (day.Ticks() - DailyStartTime.Date().Ticks()) / DateTime::TicksPerDay;
    if (d >= 0 && d < DailyNum) return day;
    if (DailyNum <= 0) return DailyStartTime.Date();
    const std::int64_t b = (d < 0 ? -d : d) % DailyNum;
    return DailyStartTime.Date().AddDays(static_cast<int>(b));
}

std::string GameService::GetDailyAtlasName(const DateTime& date) {
    return "GameDaily_" + GetDailyCycleDay(date).Format("yyyyMMdd");
}

// The sprites are named by the day of month of the same cycle day as the atlas.
std::string GameService::GetDailyBgName(const DateTime& date) {
    return std::to_string(GetDailyCycleDay(date).Day()) + "_bg_daily";
}

std::string GameService::GetDailyFgName(const DateTime& date) {
    return std::to_string(GetDailyCycleDay(date).Day()) + "_fg_daily";
}

std::string GameService::GetThemeAtlasName(int tid, int id) {
    return "GameTheme_" + std::to_string(tid + 1) + "_" + std::to_string(id + 1);
}

std::string GameService::GetThemeBGName(int tid, int id) {
    return std::to_string(tid + 1) + "_" + std::to_string(id + 1) + "_bg_Theme";
}

std::string GameService::GetThemeFGName(int tid, int id) {
    return std::to_string(tid + 1) + "_" + std::to_string(id + 1) + "_fg_Theme";
}

std::string GameService::GetThemeCoverAtlasName(int id) {
    return "GameThemeCover_" + std::to_string(id + 1);
}

std::string GameService::GetThemeCoverName(int tid, int id) {
    return std::to_string(tid + 1) + "_" + std::to_string(id + 1) + "_TCover";
}

std::string GameService::GetALLThemeCoverAtlasPath(int tid) {
    return GetALLThemeCoverAtlasName() + "/TCover_" + std::to_string(tid + 1);
}

std::string GameService::GetThemeCoverPath(int tid) {
    return GetThemeAtlasName(tid, 0) + "/" + GetThemeBGName(tid, 0);
}

std::string GameService::GetPatchName(const std::string& fgName, int index) {
    return fgName + "_" + std::to_string(index);
}

std::string GameService::GetAtlasPath(const std::string& atlasName) {
    return AssetUtility::GetAtlasAsset(atlasName, QKConstant::Standard::PATH_Modules);
}

// ---------------------------------------------------------------- atlas checks and loading

bool GameService::CheckHasAsset(const std::string& assetPath) {
    framework::ResourceComponent* resource = Resource();
    return resource != nullptr && framework::IsLoadable(resource->HasAsset(assetPath));
}

bool GameService::CheckExistAsset(const std::string& assetPath) {
    framework::ResourceComponent* resource = Resource();
    return resource != nullptr &&
           resource->HasAsset(assetPath) != framework::HasAssetResult::NotExist;
}

bool GameService::CheckCurAtlasEqual(const std::string& assetPath) const {
    return CurStageAtlas != nullptr && mOldImagePath == assetPath;
}

void GameService::CheckAtlasResIsExist(const std::string& res, const std::string& group,
                                       const std::function<void()>& success,
                                       const std::function<void()>& fail) {
    (void)res;
    (void)group;
    (void)fail;
    if (success) success();
}

std::string GameService::CurAtlasName() const {
    switch (CurGameMode) {
        case GameMode::SDTheme:
            return GetThemeAtlasName(CurThemeId, CurThemeStageId);
        case GameMode::SpotDifferenceDaily:
            return GetDailyAtlasName(CurDailyTime);
        case GameMode::SpotDifference:
            return GetStageAtlasName(CurStageId);
    }
    return {};
}

std::string GameService::CurBgName() const {
    switch (CurGameMode) {
        case GameMode::SDTheme:
            return GetThemeBGName(CurThemeId, CurThemeStageId);
        case GameMode::SpotDifferenceDaily:
            return GetDailyBgName(CurDailyTime);
        case GameMode::SpotDifference:
            return GetStageBgName(CurStageId);
    }
    return {};
}

std::string GameService::CurFgName() const {
    switch (CurGameMode) {
        case GameMode::SDTheme:
            return GetThemeFGName(CurThemeId, CurThemeStageId);
        case GameMode::SpotDifferenceDaily:
            return GetDailyFgName(CurDailyTime);
        case GameMode::SpotDifference:
            return GetStageFgName(CurStageId);
    }
    return {};
}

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
    if (m_CurStageAsset) {
        if (framework::ResourceComponent* resource = Resource())
            resource->UnloadAsset(m_CurStageAsset);
    }
    m_CurStageAsset.reset();
    CurStageAtlas.reset();
}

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
    mOldImagePath = mCurImagePath;
    framework::LoadAssetCallbacks callbacks;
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
        CurStageAtlas = atlasAsset->Atlas();
        if (successCallback) successCallback();
    };
    callbacks.failure = [this, fail](const std::string& assetName, framework::LoadResourceStatus,
                                     const std::string& errorMessage, const std::any&) {
        if (assetName != mCurImagePath) return;
        fail(errorMessage.empty() ? assetName + " could not be loaded" : errorMessage);
    };
    resource->LoadAsset(mCurImagePath, framework::AssetType::Any, 0, std::move(callbacks));
}

std::vector<int> GameService::PreloadStageRange(int stageId) {
    std::vector<int> stages;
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
    GameServiceLinks::DownloadCallback done = [](CallBackStatus status, std::int64_t a,
                                                 std::int64_t b, const std::string& group) {
        PlayerService::Instance().OnFinishDownload(status, a, b, group);
    };
    GameServiceLinks::Call(Links().TryUpdateResources, "TryUpdateResources", atlasName,
                           std::move(done), priority);
}

void GameService::PreloadDownStages() {
    for (const int p : PreloadStageRange(CurStageId)) {
        try {
            const std::string atlas = GetStageAtlasName(p);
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
    const int pictures = theme ? theme->ImgNum : 0;
    const auto request = [this](int index) {
        const std::string atlas = GetThemeAtlasName(CurThemeId, index);
        if (!CheckHasAsset(GetAtlasPath(atlas))) RequestPrefetch(atlas, 1);
    };
    try {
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

void GameService::InitDataTable() {
    ThemeInfos.clear();
    framework::DataTableComponent* tables = DataTables();
    if (auto* themes = tables ? tables->GetDataTable<QKThemeInfo>() : nullptr) {
        for (const QKThemeInfo* row : themes->GetAllDataRows()) ThemeInfos.push_back(*row);
    } else {
        QKDebug::Error("The theme table is not loaded; no theme albums");
    }
    AllThemeList.clear();
    for (std::size_t i = 0; i < ThemeInfos.size(); ++i) {
        // Names and lookups take the id as the theme's number.
        if (ThemeInfos[i].m_Id != static_cast<int>(i)) {
            QKDebug::Error("Theme row " + std::to_string(i) + " has the id " +
                           std::to_string(ThemeInfos[i].m_Id) + "; theme ids must run 0, 1, 2 …");
        }
        AllThemeList.push_back(ThemeInfoToData(static_cast<int>(i)));
    }
    SortAllThemeList();
    CurThemeList = AllThemeList;
    CurThemeCount = static_cast<int>(ThemeInfos.size());
}

ThemeAtlasData GameService::ThemeInfoToData(int i) {
    ThemeAtlasData data;
    if (i < 0 || i >= static_cast<int>(ThemeInfos.size())) return data;
    const QKThemeInfo& row = ThemeInfos[static_cast<std::size_t>(i)];
    data.ID = row.m_Id;
    std::string_view styles = row.Styles;
    while (!styles.empty()) {
        const auto comma = styles.find(',');
        const std::string_view item = styles.substr(0, comma);
        if (const auto style = ParseNumber<int>(item); style && *style >= 0 && *style <= 5) {
            data.Styles.push_back(*style);
        } else if (!Trim(item).empty()) {
            QKDebug::LogWarning("Theme " + std::to_string(row.m_Id) + " has a bad style '" +
                                std::string(item) + "'");
        }
        if (comma == std::string_view::npos) break;
        styles.remove_prefix(comma + 1);
    }
    data.ImgNum = row.ImgsNum;
    if (!engine::Color::FromHex(("#" + row.BGColor).c_str(), data.BGColor)) {
        QKDebug::LogWarning("Theme " + std::to_string(row.m_Id) + " has a bad colour '" +
                            row.BGColor + "'");
        data.BGColor = engine::Color::White();
    }
    data.AtlasName = row.Name;
    data.TagStatus = row.Tag;
    data.IsFree = row.UnlockType == 0;
    data.Sort = row.Sort;
    PlayerService& player = PlayerService::Instance();
    ThemeAtlasUserData* entry = nullptr;
    if (player.TryGetUnlockedTheme(data.ID, entry)) {
        data.LockStatus = entry->LockStatus;
        data.GameProgess = entry->Progess;
        data.Favorite = entry->IsLike;
        return data;
    }
    if (row.UnlockType == 0) {
        data.LockStatus = 1;
        player.SetUnlockTheme(data.ID);
    }
    return data;
}

void GameService::SortAllThemeList() {
    std::stable_sort(AllThemeList.begin(), AllThemeList.end(),
                     [](const ThemeAtlasData& a, const ThemeAtlasData& b) {
                         if (a.LockStatus != b.LockStatus) return a.LockStatus > b.LockStatus;
                         return a.Sort < b.Sort;
                     });
}

void GameService::SetStyleFilter(const std::vector<ThemeStyle>& list) {
    CurFilterStyles = list;
}

void GameService::ResetCurThemeList() {
    CurThemeList.clear();
    for (const ThemeAtlasData& theme : AllThemeList) {
        const bool styled =
            std::all_of(CurFilterStyles.begin(), CurFilterStyles.end(), [&theme](ThemeStyle style) {
                return std::find(theme.Styles.begin(), theme.Styles.end(),
                                 static_cast<int>(style)) != theme.Styles.end();
            });
        if (!styled) continue;
        if (CurThemePageTag == ThemeTag::Locked && theme.LockStatus != 0) continue;
        if (CurThemePageTag == ThemeTag::Favorite && !theme.Favorite) continue;
        CurThemeList.push_back(theme);
    }
    CurThemeCount = static_cast<int>(CurThemeList.size());
}

const ThemeAtlasData* GameService::GetCurListThemeData(int i) const {
    if (i < 0 || i >= CurThemeCount || i >= static_cast<int>(CurThemeList.size())) return nullptr;
    return &CurThemeList[static_cast<std::size_t>(i)];
}

ThemeAtlasData* GameService::GetThemeData(int id) {
    for (auto& theme : AllThemeList) {
        if (theme.ID == id) return &theme;
    }
    return nullptr;
}

void GameService::SetUnlockTheme(const ThemeAtlasData& data) {
    const int id = data.ID;
    if (ThemeAtlasData* theme = GetThemeData(id)) theme->LockStatus = 1;
    PlayerService::Instance().SetUnlockTheme(id);
    SortAllThemeList();
    const ThemeAtlasData* theme = GetThemeData(id);
    OpenThemeAtlasForm(theme ? *theme : data);
}

void GameService::SetThemeProgess(int tid, int id, int crown) {
    if (tid < 0 || tid >= static_cast<int>(ThemeInfos.size())) return;
    const float progress = PlayerService::Instance().SetThemeProgess(tid, id, crown);
    ThemeAtlasData* theme = GetThemeData(tid);
    if (theme == nullptr) return;
    theme->GameProgess = progress;
    if (progress >= 1.0f) {
        theme->LockStatus = 2;
        SortAllThemeList();
    }
}

void GameService::SetLikeTheme(int id, bool b) {
    ThemeAtlasData* theme = GetThemeData(id);
    if (theme == nullptr || theme->Favorite == b) return;
    theme->Favorite = b;
    for (auto& shown : CurThemeList) {
        if (shown.ID == id) shown.Favorite = b;
    }
    PlayerService::Instance().SetLikeTheme(id, b);
    if (CurThemePageTag == ThemeTag::Favorite) {
        QKNotification::Push(this, N::EventId_Home, N::Home_RefreshThemeList);
    }
}

void GameService::OpenThemeAtlasForm(const ThemeAtlasData& data) {
    const auto open = [data] {
        OpenForm(UIFormId::ThemeAtlasForm, data);
        CloseForm(UIFormId::HomeForm);
    };
    const std::string cover = GetThemeCoverAtlasName(data.ID);
    if (data.IsFree ||
        (PlayerService::Instance().HasDownloadAsset(cover) && CheckHasAsset(GetAtlasPath(cover)))) {
        open();
        return;
    }
    CurThemeId = data.ID;
    DownloadAsset(DownloadType::ThemeAtlas, cover, open);
}

}  // namespace game
