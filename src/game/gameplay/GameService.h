#pragma once
// The stage play service: the tunable parameters, starting a picture of any mode (with its
// download when it is missing), the way back home or to the album, the loading and
// prefetch of picture atlases, the like flags, calendar texts, loading tips, the
// interstitial incentive counter and flight paths. It is the one facade the rest of the
// game names; its parts live in their own classes: the stage in play (StageSession), the
// home screen's navigation state (HomeNavigationState), the theme albums (ThemeAlbums) and
// the picture names (StageAssetNames, behind the Get…Name functions).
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
#include "game/gameplay/DownloadType.h"
#include "game/gameplay/HomeNavigationState.h"
#include "game/gameplay/StageAssetNames.h"
#include "game/gameplay/StageSession.h"
#include "game/gameplay/ThemeAlbums.h"
#include "game/gameplay/Vector3.h"
#include "game/util/DateTime.h"

namespace engine {
class SpriteAtlas;
}
namespace framework {
class Asset;
}

namespace game {

class GameService : public QKInstance<GameService>,
                    public StageSession,
                    public HomeNavigationState,
                    public ThemeAlbums {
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
    static inline int DifferentBtnMinSize = DefaultDifferentBtnMinSize;
    static inline int BgType = 0;
    static inline bool isOpenGame = false;
    static inline bool isFirstOpenHome = true;
    static inline bool HadNeedUpdateAssets = false;
    static inline bool HadUpdateLocalInfo = false;
    static inline bool IsChanageScene = false;
    // The launch flags above live for one run of the framework: a run in the same process
    // (a restart, the next test) starts from a game that is not open and knows no update.
    static void ResetRunFlags() {
        isOpenGame = false;
        HadNeedUpdateAssets = false;
        HadUpdateLocalInfo = false;
    }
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
    // Drops the timers of the run (the wrong-tap vibration, the update-prompt retry).
    void DoDestroy() override;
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

    // ---- leaving the board and the rules around a stage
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
    bool IsBannerLoaded() const;
    void DownloadAsset(DownloadType dltype, const std::string& assetName,
                       std::function<void()> callBack);
    void HadUpdateLocalInfoTo();
    void RetryHadUpdateLocalInfoTo();
    void RestartGameframe();

    // ---- stage lists, likes, calendar, tips, incentive counter
    void UpdateStageList() { RebuildStageLists(StageNum); }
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
    using Names = StageAssetNames;
    static std::string GetStageAtlasName(int picId) { return Names::StageAtlas(picId); }
    static std::string GetStageBgName(int picId) { return Names::StageBg(picId); }
    static std::string GetStageFgName(int picId) { return Names::StageFg(picId); }
    static std::string GetStageSAtlasName(int picId) { return Names::StageSmallAtlas(picId); }
    static std::string GetStageSName(int picId) { return Names::StageSmall(picId); }
    // The day of the daily cycle that `date` shows.
    static DateTime GetDailyCycleDay(const DateTime& date) {
        return Names::DailyCycleDay(date, DailyStartTime, DailyNum);
    }
    static std::string GetDailyAtlasName(const DateTime& date) {
        return Names::DailyAtlas(GetDailyCycleDay(date));
    }
    // The sprites are named by the day of month of the same cycle day as the atlas.
    static std::string GetDailyBgName(const DateTime& date) {
        return Names::DailyBg(GetDailyCycleDay(date));
    }
    static std::string GetDailyFgName(const DateTime& date) {
        return Names::DailyFg(GetDailyCycleDay(date));
    }
    static std::string GetThemeAtlasName(int tid, int id) { return Names::ThemeAtlas(tid, id); }
    static std::string GetThemeBGName(int tid, int id) { return Names::ThemeBg(tid, id); }
    static std::string GetThemeFGName(int tid, int id) { return Names::ThemeFg(tid, id); }
    static std::string GetThemeCoverAtlasName(int id) { return Names::ThemeCoverAtlas(id); }
    static std::string GetThemeCoverName(int tid, int id) { return Names::ThemeCover(tid, id); }
    static std::string GetALLThemeCoverAtlasName() { return Names::AllThemeCoverAtlas(); }
    static std::string GetALLThemeCoverAtlasPath(int tid) { return Names::AllThemeCoverPath(tid); }
    // The image reference of an album's first picture.
    static std::string GetThemeCoverPath(int tid) {
        return Names::ImageReference(GetThemeAtlasName(tid, 0), GetThemeBGName(tid, 0));
    }
    static std::string GetPatchName(const std::string& fgName, int index) {
        return Names::Patch(fgName, index);
    }
    static std::string GetAtlasPath(const std::string& atlasName) {
        return Names::AtlasPath(atlasName);
    }

    // ---- atlas checks, loading, prefetch
    static bool CheckHasAsset(const std::string& assetPath);
    void CheckAtlasResIsExist(const std::string& res, const std::string& group,
                              const std::function<void()>& success,
                              const std::function<void()>& fail);
    void LoadStageAtlas(std::function<void()> successCallback, std::function<void()> failCallback);
    // Lets go of the atlas of the picture in play; the board calls it when it closes (the
    // stage was left), and the next start loads its picture again.
    void ReleaseStageAtlas();
    void PreloadDownStages();
    void PreloadDownThemeStages();
    // Prefetches the day the player service names for the month in play.
    void PrefetchNextDaily();
    // The resource groups a prefetch from `stageId` would look at, in order (stages only).
    static std::vector<int> PreloadStageRange(int stageId);

    // ---- theme albums (the lists are ThemeAlbums')
    ThemeAtlasData* GetCurThemeData() { return GetThemeData(CurThemeId); }
    void SetUnlockTheme(const ThemeAtlasData& data);
    void OpenThemeAtlasForm(const ThemeAtlasData& data);

    // ---- loading and start state
    std::shared_ptr<engine::SpriteAtlas> CurStageAtlas;
    std::vector<int> mEvaluateLevels;
    std::string mOldImagePath;
    std::string mCurImagePath;
    bool NotPlayAd = false;
    int mRetryHadUpdateLocalInfoToCount = 0;
    int iniIncentiveCount = 0;

private:
    friend class QKInstance<GameService>;
    GameService() = default;

    // Starts `picture` at once when it is on the device (and shipped or recorded as
    // downloaded), else after its download; `start` loads it.
    void StartWhenPresent(const PlayedPicture& picture, std::function<void()> start);
    // Loads the atlas of the picture in play, then InitGame; a failure deletes its group
    // and opens the load-error form.
    void LoadAndInit(bool isNext, std::function<void()> loaded);
    // Makes `picture` the one in play with its home page and difference count.
    void SelectForStart(const PlayedPicture& picture);
    void RequestPrefetch(const std::string& atlasName, int priority);
    void ShowUpdatePrompt();
    // Whether the atlas holds the base picture and every patch of the stage in play.
    bool HasStageSprites(const engine::SpriteAtlas& atlas, std::string& missing) const;
    std::shared_ptr<framework::Asset> m_CurStageAsset;
    engine::TimerOwner m_TimerOwner;
};

}  // namespace game
