#pragma once
// The stage in play: which picture it is, the counters of the running session (hearts,
// finds, score), the crown thresholds, the rules applied to each judged tap, the end
// verdict and its one-time recording, revive and restart. What differs between the modes
// comes from the mode's GameModeInfo.

#include <string>

#include "engine/TimerHandle.h"
#include "game/gameplay/GameMode.h"
#include "game/gameplay/GameModeInfo.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/PlayedPicture.h"
#include "game/player/StageResult.h"
#include "game/util/DateTime.h"

namespace game {

class StageSession {
public:
    // Differences of the stage being started or played.
    static inline int TargetDifferentNum = 10;

    // The picture in play as one value, and the record of its mode.
    PlayedPicture CurPicture() const;
    const GameModeInfo& CurMode() const { return GameModeInfo::Of(CurGameMode); }
    // Makes `picture` the one in play (mode and identity; the counters are untouched).
    void SelectPicture(const PlayedPicture& picture);

    // Names of the picture in play.
    std::string CurAtlasName() const { return CurMode().Atlas(CurPicture()); }
    std::string CurBgName() const { return CurMode().Bg(CurPicture()); }
    std::string CurFgName() const { return CurMode().Fg(CurPicture()); }
    // "Level" in numbered mode, "Daily" otherwise (analytics).
    std::string GetStageName() const { return CurMode().StageName; }

    // Crown thresholds from TargetDifferentNum.
    void SetScore();
    // A fresh session: score 0, hearts 3, nothing found.
    void ResetGameData();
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

    GameMode CurGameMode = GameMode::SpotDifference;
    // Elapsed seconds of the stage, written by the result form.
    int CurLevelTime = 0;
    // The numbered stage had no crown when it started.
    bool IsCurLevelNew = false;
    int CurStageId = 1;
    int CurHeartNum = 3;
    int CurSpotNum = 0;
    int CurScore = 0;
    int ScoreBronze = 1;
    int ScoreSilver = 2;
    int ScoreGold = 3;
    int ScoreColourful = 0;
    DateTime CurDailyTime;
    // CurDailyTime as "yyyy-MM-dd".
    std::string CurDailyTimeStr;
    int CurThemeId = 0;
    int CurThemeStageId = 0;
    engine::TimerHandle mWrongTimer;

private:
    // Set once the running session's verdict is recorded; a new start, restart or revive
    // opens a new one.
    bool mVerdictRecorded = false;
};

}  // namespace game
