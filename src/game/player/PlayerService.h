#pragma once
// Owner of the only PlayerData of the process and the one place results are written into
// it: stage crowns, daily completions, theme crowns and progress, hints, theme unlock
// chances, the rating and remove-ads flags, download bookkeeping, the new-day reset and
// the developer commands. Every operation that changes the record saves it before it
// returns, unless its comment says otherwise: the text is made at once, the settings
// store's writer thread puts it on disk.

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/QKInstance.h"
#include "game/platform/CallBackStatus.h"
#include "game/player/PlayerData.h"
#include "game/player/StageResult.h"

namespace game {

class PlayerService : public QKInstance<PlayerService> {
public:
    static constexpr int ThemeAdsToUnlock = 3;
    static constexpr int StagesPerUnlockChance = 100;

    void InitData() override;
    void DoDestroy() override {}
    // A later run in the same process (a restart) reads the record again, from the
    // settings store of that run.
    void InitDataNow() { Load(); }
    // Reads the record from the settings store (or makes a fresh one), sorts, upgrades,
    // recomputes the furthest-stage marks and saves.
    void Load();
    // Queues the record for the disk (written and flushed off the frame, in order).
    void Save();
    // Waits until the last save is on disk: before a result form tells the player a win
    // is kept. Going to the background and quitting flush the whole store.
    void FlushSave();

    // ---- numbered stages
    StageUserData* GetStageUserData(int stageId);
    const StageUserData* GetStageUserData(int stageId) const;
    int GetStarNumById(int stageId) const;
    bool IsFirstPlayStage(int stageId) const;
    bool IsPassNewStageId(int stageId) const;
    void SetIsPassNewStageId(int stageId);
    void StartPlayStage(int stageId);
    // Records the end of a numbered stage, won or lost, from its result.
    void StageClear(const StageResult& result);
    // The crown tier of a result: a loss earns 0.
    static int CrownTier(bool won, int hearts, int score, int silver, int gold, int colourful);
    static int CrownTier(const StageResult& r) {
        return CrownTier(r.Won, r.Hearts, r.Score, r.ScoreSilver, r.ScoreGold, r.ScoreColourful);
    }
    // The crowns a won theme picture earns: one per heart left.
    static int ThemeCrown(const StageResult& r);
    int GetNextStageLevel(int curStageId) const;
    void UpdateLastMaxStageId();
    // The record upgrade; true when it changed the record (it then saved).
    bool UpdateOldData();
    void TestUnlockStage(int stageId);

    // ---- daily challenge
    // Records a won daily picture (its day from the result).
    void FinishDailyStage(const StageResult& result);
    bool IsFinishDaily(int year, int month, int day) const;
    std::vector<std::string> GetDailyFinishList(int year, int month) const;
    bool IsFinishAllMonthDaily(int year, int month) const;
    int GetDailyLastUndoneDay(int year, int month) const;
    int GetPreLoadDailyDay() const;

    // ---- theme albums (theme id, 0-based picture index)
    bool TryGetUnlockedTheme(int id, ThemeAtlasUserData*& data);
    void SetUnlockTheme(int id);
    void SetLikeTheme(int id, bool b);
    float SetThemeProgess(int tid, int id, int crown);
    // Not saved.
    void SetThemeStageCrown(int tid, int id, int crown);
    int ChackThemeStageReapet(int tid, int id);
    int GetThemeCrownNum(int tid, int id) const;
    int GetThemeUnlockStageNum(int tid) const;
    bool HasPlayeGetOneCrown() const;
    void AddUnlockThemeTimes(int i);
    bool UseUnlockThemeTimes();
    void AddThemeAdsTimes();
    bool ChackThemeAdsTimes();
    // Counts a won theme picture as a game played; its crowns go through SetThemeProgess.
    void FinishThemeStage();

    // ---- hints, guide, rating, remove-ads, counters
    void AddTipsCount(int count);
    void FinishGuide(int index);
    // Not saved here.
    void GameEnd();
    void GameDead();
    void SetRated();
    void SetIsAdBlocking();
    void IsNewDay();

    // ---- downloads
    bool HasDownloadAsset(const std::string& assetName) const;
    bool HasUpdateAsset(const std::string& assetName) const;
    void OnFinishDownload(CallBackStatus status, std::int64_t length1, std::int64_t length2,
                          const std::string& assetName);
    // Not saved.
    void ClearDownloadStateByNewDay();
    void OnClearAsset(const std::vector<std::string>& assetNames);

    // ---- developer commands ("code#argument"); true when the code was one of them
    bool OnGMCommand(const std::string& commandData);

    // Keys of pictures whose gallery save the player unlocked with an ad.
    static std::string WatchAdStageKey(int stageId);
    static std::string WatchAdThemeKey(int tid, int id);

    PlayerData Data;
    bool IsPassNewDaily = false;
    int LastShowStageId = 1;
    int NextShowStageId = 2;
    bool HaveAddThemeUnlockTime = false;
    bool HaveShowRedDotThisTime = false;

private:
    friend class QKInstance<PlayerService>;
    PlayerService() = default;

    StageUserData& EnsureStageEntry(int stageId);
    void SortStageList();
    bool IsUpdatableMode() const;
    static bool AddUnique(std::vector<std::string>& list, const std::string& name);
};

}  // namespace game
