#pragma once
// Which picture a stage session plays: its mode and the numbered stage, calendar day or
// album picture that mode names. The fields of the other modes are carried but not read.

#include "game/gameplay/GameMode.h"
#include "game/util/DateTime.h"

namespace game {

struct PlayedPicture {
    GameMode Mode = GameMode::SpotDifference;
    // The numbered stage (numbered mode).
    int StageId = 1;
    // The calendar day (daily mode).
    DateTime DailyTime;
    // The album and its 0-based picture (theme mode).
    int ThemeId = 0;
    int ThemeStageId = 0;
};

}  // namespace game
