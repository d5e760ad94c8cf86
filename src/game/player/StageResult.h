#pragma once
// The outcome of one stage session, taken when its verdict is reached: which picture was
// played, whether every difference was found, and the hearts and score it ended with. The
// player service records exactly this, so a result form or the board closing later can
// neither change nor lose it.

#include "game/gameplay/GameMode.h"
#include "game/util/DateTime.h"

namespace game {

struct StageResult {
    GameMode Mode = GameMode::SpotDifference;
    bool Won = false;
    // The numbered stage (numbered mode).
    int StageId = 0;
    int Hearts = 0;
    int Score = 0;
    // The crown thresholds the stage was played with.
    int ScoreSilver = 2;
    int ScoreGold = 3;
    int ScoreColourful = 0;
    // The calendar day (daily mode).
    DateTime DailyTime;
    // The album and its 0-based picture (theme mode).
    int ThemeId = 0;
    int ThemeStageId = 0;
};

}  // namespace game
