#pragma once
// The stage in play and everything around starting and ending it: the tunable parameters,
// the three game modes, the counters of the running stage (hearts, finds, score) and the
// rules applied to each judged tap, the end verdict, revive, restart and the way back home;
// the naming, existence checks, loading and prefetch of the picture atlases; the stage id
// lists of the home screen, the like flags, calendar texts, loading tips, the interstitial
// incentive counter, flight paths, and the theme album lists.
//
// Calls into forms, ads, statistics, sounds and downloads go through GameServiceLinks.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/TimerHandle.h"
#include "engine/TimerOwner.h"
#include "game/app/QKInstance.h"
#include "game/data/QKThemeInfo.h"
#include "game/gameplay/DownloadType.h"
#include "game/gameplay/GameMode.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/HomeNode.h"
#include "game/gameplay/ThemeAtlasData.h"
#include "game/gameplay/ThemeStyle.h"
#include "game/gameplay/ThemeTag.h"
#include "game/gameplay/Vector3.h"
#include "game/player/StageResult.h"
#include "game/util/DateTime.h"

namespace engine {
class SpriteAtlas;
}
namespace framework {
class Asset;
}

namespace game {

class GameService : public QKInstance<GameService> {
public:
    // ---- parameters (process-wide; the parameter table overwrites the defaults)
    static constexpr int DefaultStageNum = 40;
    static constexpr int DefaultDailyNum = 30;
    static constexpr float DefaultMoveFactor = 1.4f;
    static constexpr float DefaultScaleFactor = 0.2f;
    static constexpr int DefaultDifferentBtnMinSize = 132;
    static DateTime DefaultDailyStartTime() { return DateTime(2023, 9, 1); }

    static inline int StageNum = DefaultStageNum;
    static inline DateTime DailyStartTime = DateTime(2023, 9, 1);
    static inline int DailyNum = DefaultDailyNum;
    static inline float MoveFactor = DefaultMoveFactor;
    static inline float ScaleFactor = DefaultScaleFactor;
    static inline int TargetDifferentNum = 10;
    static inline int DifferentBtnMinSize = DefaultDifferentBtnMinSize;
    static inline int BgType = 0;
    static inline bool isOpenGame = false;
    static inline bool isFirstOpenHome = true;
    static inline bool HadNeedUpdateAssets = false;
    static inline bool HadUpdateLocalInfo = false;
    static inline bool IsChanageScene = false;
    static inline const std::array<std::string, 3> CrownOnPath = {
        "ui_Common_crown_1_2", "ui_Common_crown_2_2", "ui_Common_crown_3_2"};
    static inline const std::array<std::string, 3> CrownOffPath = {
        "ui_Common_crown_1_3", "ui_Common_crown_2_3", "ui_Common_crown_3_3"};
    static inline const std::array<std::string, 6> StyleKeys = {
        "AnimeStyle", "GameStyle", "SportsStyle", "ScienceStyle", "NativeStyle", "LifeStyle"};
    static inline const std::array<std::string, 6> TipsStr = {
        "LoadTips1", "LoadTips2", "LoadTips3", "LoadTips4", "LoadTips5", "LoadTips6"};
    static inline int TipsIndex = -1;

    // Settings keys.
    static constexpr const char* HaveSyncLikeData = "HaveSyncLikeData";
    static constexpr const char* IniIncentiveCountStr = "IniIncentiveCount";
    static constexpr const char* IniIncentiveTimeStr = "IniIncentiveTime";
    // The incentive counter stops here for the day.
    static constexpr int MaxIniIncentiveCount = 16;

    // Puts every parameter back to its static default (before the table is read again).
    static void RestoreDefaultParameters();

    // ---- lifecycle
    void InitData() override;
    void InitDataNow();
    void DoDestroy() override {}
    // Builds the theme lists from the theme table.
    void InitDataTable();
    // Reads the parameter and stage-evaluation tables.
    void InitParam();
    // Same rules on rows already read (the parameter texts in table order).
    void ApplyParams(const std::vector<std::string>& values);

    // ---- starting a stage
    void InitStageGame(int stageId, bool isNext);
    void StartStageGame(bool isNext);
    void InitDailyGame(const DateTime& dailyTime);
    void StartDailyGame();
    void InitThemeGame(int tid, int id, bool isNext);
    void StartThemeGame(bool isNext);
    void InitGame();
    void SetScore();
    void ResetGameData();

    // ---- the running stage
    void SpotDifferent(bool isRight, int combo);
    GameState CheckGameEnd() const;
    // The session's result as it stands now (won when every difference is found).
    StageResult CurResult() const;
    // Records the session's verdict with the player service, once per session: a numbered
    // stage won or lost, a daily or theme picture won. The board's animations and result
    // forms come after and record nothing. True when this call recorded it.
    bool RecordVerdict(GameState verdict);
    bool VerdictRecorded() const { return mVerdictRecorded; }
    void ReviveGame();
    void RestartGame();
    void BackToHome();
    void BackToThemeAtlas();
    bool CheckIsEvaluateLevel() const;
    static int GetTargetDifferentNum(int stageId);
    // Difference counts of the stage table, with the fallbacks of a stage without a row.
    static int StageDifferentNum(int stageId);
    static int DailyDifferentNum(const std::string& dailyAtlasName);
    static int ThemeDifferentNum(int pictureIndex) { return pictureIndex <= 2 ? 6 : 8; }
    static bool IsSpecialStage(int id) { return id > 0 && id % 100 == 0; }
    bool IsCurSpecialStage() const { return IsSpecialStage(CurStageId); }
    std::string GetStageName() const;
    bool IsBannerLoaded() const;
    void DownloadAsset(DownloadType dltype, const std::string& assetName,
                       std::function<void()> callBack);
    void HadUpdateLocalInfoTo();
    void RetryHadUpdateLocalInfoTo();
    void RestartGameframe();

    // ---- stage lists, likes, calendar, tips, incentive counter
    void UpdateStageList();
    const std::vector<int>& GetStageIdList() const;
    int FirstUnsolvedStageID() const {
        return UnsolvedStageIdList.empty() ? 0 : UnsolvedStageIdList.front();
    }
    bool HaveUnsolvedStage() const { return !UnsolvedStageIdList.empty(); }
    void SaveLikeData();
    void SaveDislikeData();
    // One-time import of the like flags of the oldest layout ("Level_{n}_Like", n from 1).
    void SyncLikeData();
    static bool HasPverMonth(const DateTime& date);
    static bool HasNextMonth(const DateTime& date);
    static std::string GetDay(int day);
    static std::string GetMonthName(int month);
    std::string GetTipsStr();
    int GetIniIncentiveCount();
    void AddIniIncentiveCount();
    void ResetIniIncentiveCount();

    // ---- flight paths
    static Vector3 GetBezier2ControlPoint(const Vector3& a, const Vector3& b);
    static Vector3 Bezier2(const Vector3& s, const Vector3& c, const Vector3& e, float t);
    static std::vector<Vector3> Bezier2Path(const Vector3& s, const Vector3& c, const Vector3& e,
                                            int length);
    static std::vector<Vector3> Bezier2Path(const Vector3& s, const Vector3& e, int length);

    // ---- picture atlas names (numbers without leading zeros, theme and picture 1-based)
    static std::string GetStageAtlasName(int picId);
    static std::string GetStageBgName(int picId);
    static std::string GetStageFgName(int picId);
    static std::string GetStageSAtlasName(int picId);
    static std::string GetStageSName(int picId);
    // The day of the daily cycle that `date` shows.
    static DateTime GetDailyCycleDay(const DateTime& date);
    static std::string GetDailyAtlasName(const DateTime& date);
    static std::string GetDailyBgName(const DateTime& date);
    static std::string GetDailyFgName(const DateTime& date);
    static std::string GetThemeAtlasName(int tid, int id);
    static std::string GetThemeBGName(int tid, int id);
    static std::string GetThemeFGName(int tid, int id);
    static std::string GetThemeCoverAtlasName(int id);
    static std::string GetThemeCoverName(int tid, int id);
    static std::string GetALLThemeCoverAtlasName() { return "GameThemeCover_Theme"; }
    static std::string GetALLThemeCoverAtlasPath(int tid);
    static std::string GetThemeCoverPath(int tid);
    // The sprite name of patch `index` (1-based) from a patch name format base.
    static std::string GetPatchName(const std::string& fgName, int index);
    // The asset path of a picture atlas under the "Modules" root.
    static std::string GetAtlasPath(const std::string& atlasName);

    // ---- atlas checks, loading, prefetch
    static bool CheckHasAsset(const std::string& assetPath);
    static bool CheckExistAsset(const std::string& assetPath);
    bool CheckCurAtlasEqual(const std::string& assetPath) const;
    void CheckAtlasResIsExist(const std::string& res, const std::string& group,
                              const std::function<void()>& success,
                              const std::function<void()>& fail);
    // The atlas name of the stage in play, by mode.
    std::string CurAtlasName() const;
    // The base sprite and patch name formats of the stage in play.
    std::string CurBgName() const;
    std::string CurFgName() const;
    void LoadStageAtlas(std::function<void()> successCallback, std::function<void()> failCallback);
    void PreloadDownStages();
    void PreloadDownThemeStages();
    // The resource groups a prefetch from `stageId` would look at, in order (stages only).
    static std::vector<int> PreloadStageRange(int stageId);

    // ---- theme albums
    ThemeAtlasData ThemeInfoToData(int i);
    void SetStyleFilter(const std::vector<ThemeStyle>& list);
    void ResetCurThemeList();
    const ThemeAtlasData* GetCurListThemeData(int i) const;
    ThemeAtlasData* GetThemeData(int id);
    ThemeAtlasData* GetCurThemeData() { return GetThemeData(CurThemeId); }
    void SetUnlockTheme(const ThemeAtlasData& data);
    void SetThemeProgess(int tid, int id, int crown);
    void SetLikeTheme(int id, bool b);
    void OpenThemeAtlasForm(const ThemeAtlasData& data);
    // Re-orders AllThemeList: completed, unlocked, locked; then by Sort.
    void SortAllThemeList();

    HomeNode CurHomeNode() const { return curHomeNode; }
    void SetCurHomeNode(HomeNode node) { curHomeNode = node; }
    int LeveIdx() const { return m_LeveIdx; }
    void SetLeveIdx(int idx) { m_LeveIdx = idx; }

    // ---- state of the stage in play
    HomeNode curHomeNode = HomeNode::Main;
    GameMode CurGameMode = GameMode::SpotDifference;
    int CurLevelTime = 0;
    bool IsCurLevelNew = false;
    int CurHomePageTag = 0;
    float CurAllPagePosY = -10000.0f;
    float CurUnsolvedPagePosY = -10000.0f;
    float CurWonPagePosY = -10000.0f;
    float CurLikePagePosY = -10000.0f;
    int CurStageId = 1;
    int CurHeartNum = 3;
    int CurSpotNum = 0;
    int CurScore = 0;
    int ScoreBronze = 1;
    int ScoreSilver = 2;
    int ScoreGold = 3;
    int ScoreColourful = 0;
    DateTime CurDailyTime;
    std::string CurDailyTimeStr;
    std::shared_ptr<engine::SpriteAtlas> CurStageAtlas;
    std::vector<int> mEvaluateLevels;
    std::string mOldImagePath;
    std::string mCurImagePath;
    engine::TimerHandle mWrongTimer;
    bool NotPlayAd = false;
    int MaxLevelNum = 0;

    // Theme state.
    std::vector<QKThemeInfo> ThemeInfos;
    std::vector<ThemeAtlasData> AllThemeList;
    std::vector<ThemeAtlasData> CurThemeList;
    std::vector<ThemeStyle> CurFilterStyles;
    int CurThemeCount = 0;
    int CurThemeId = 0;
    int CurThemeStageId = 0;
    ThemeTag CurThemePageTag = ThemeTag::All;

    int mRetryHadUpdateLocalInfoToCount = 0;
    int iniIncentiveCount = 0;
    bool haveLoadAll = false;
    std::vector<int> AllStageIdList;
    std::vector<int> UnsolvedStageIdList;
    std::vector<int> WonStageIdList;
    std::vector<int> LikeStageIdList;

private:
    friend class QKInstance<GameService>;
    GameService() = default;

    void FailStageStart(const std::string& name, const std::string& id,
                        const std::string& atlasName);
    void RequestPrefetch(const std::string& atlasName, int priority);
    void ShowUpdatePrompt();
    // Whether the atlas holds the base picture and every patch of the stage in play.
    bool HasStageSprites(const engine::SpriteAtlas& atlas, std::string& missing) const;
    void ReleaseStageAtlas();
    void ReportRetryOrRestart(const char* event);

    int m_LeveIdx = 0;
    // Set once the running session's verdict is recorded; a new start, restart or revive
    // opens a new one.
    bool mVerdictRecorded = false;
    std::shared_ptr<framework::Asset> m_CurStageAsset;
    engine::TimerOwner m_TimerOwner;
};

}  // namespace game
