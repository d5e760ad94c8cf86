/*
 * Keeps the state of the stage being played and turns judged taps into finds, lost hearts, score
 * and a verdict. A start needs SelectPicture, TargetDifferentNum, SetScore and ResetGameData
 * before the first tap, since the verdict and thresholds are read from them. SpotDifferent then
 * changes the counters, CheckGameEnd derives the verdict from them, and RecordVerdict passes the
 * result to the current mode once. Revive and restart clear the recorded mark, so the next verdict
 * is recorded again.
 */
#include "game/gameplay/StageSession.h"

#include "engine/TimerManager.h"
#include "game/app/Constant.h"
#include "game/app/QKDebug.h"
#include "game/app/QKNotification.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/player/StatisticsEvent.h"
#include "game/util/TimeManager.h"

namespace game {
namespace {

using N = Constant::Notification;

void Vibrate(int strength) {
    GameServiceLinks::Call(GameServiceLinks::Current().Vibrate, "Vibrate", strength);
}

void PlaySound(int id) {
    GameServiceLinks::Call(GameServiceLinks::Current().PlaySound, "PlaySound", id);
}

}  // namespace

PlayedPicture StageSession::CurPicture() const {
    return {CurGameMode, CurStageId, CurDailyTime, CurThemeId, CurThemeStageId};
}

// Writes only the identity fields of the picture's own mode. The other modes' fields keep their
// last values, so CurGameMode must be read to know which ones apply.
void StageSession::SelectPicture(const PlayedPicture& picture) {
    CurGameMode = picture.Mode;
    switch (picture.Mode) {
        case GameMode::SpotDifference:
            CurStageId = picture.StageId;
            break;
        case GameMode::SpotDifferenceDaily:
            CurDailyTime = picture.DailyTime;
            break;
        case GameMode::SDTheme:
            CurThemeId = picture.ThemeId;
            CurThemeStageId = picture.ThemeStageId;
            break;
    }
}

// Must run again whenever TargetDifferentNum changes. For 7 differences, index 2 gives silver 6
// and gold 15, and colourful is 7 * 8 / 2 = 28, the score of seven finds with combos 1 to 7.
void StageSession::SetScore() {
    const int n = TargetDifferentNum;
    ScoreBronze = 1;
    ScoreColourful = n * (n + 1) / 2;
    static constexpr int kSilver[] = {3, 6, 6, 10, 15, 18};
    static constexpr int kGold[] = {6, 10, 15, 21, 28, 36};
    // The tables cover 5 to 10 differences; the range test also keeps the index inside them.
    if (n >= 5 && n <= 10) {
        ScoreSilver = kSilver[n - 5];
        ScoreGold = kGold[n - 5];
    } else {
        ScoreSilver = 2;
        ScoreGold = 3;
    }
}

// The picture, the target and the crown thresholds stay as they are.
void StageSession::ResetGameData() {
    CurScore = 0;
    CurHeartNum = 3;
    CurSpotNum = 0;
    mVerdictRecorded = false;
}

void StageSession::SpotDifferent(bool isRight, int combo) {
    // A decided stage takes no more taps: no find after the last one, no heart below zero.
    if (CheckGameEnd() != GameState::Continue) {
        QKDebug::LogWarning("A tap was judged after the stage ended; ignored");
        return;
    }
    if (isRight) {
        // Read before the counter goes up, so the first find reports TutorialFind1 itself and the
        // second the id after it.
        if (CurGameMode == GameMode::SpotDifference && CurStageId == 1) {
            GameServiceLinks::Call(GameServiceLinks::Current().OnEvent, "OnEvent",
                                   StatisticsEvent::TutorialFind1 + CurSpotNum);
        }
        // Also uses the old count: the first find plays sound 10, the second 11.
        PlaySound(10 + CurSpotNum);
        CurSpotNum += 1;
        CurScore += combo;
        // Here the count is already raised, so the find that completes the stage gets the stronger
        // 14.
        Vibrate(CurSpotNum < TargetDifferentNum ? 8 : 14);
    } else {
        PlaySound(3);
        CurHeartNum -= 1;
        Vibrate(10);
        // Rapid wrong taps end in one trailing long vibration.
        mWrongTimer.Cancel();
        // Each wrong tap restarts the wait: two taps 0.05 s apart give one long vibration 0.15 s
        // after the first. Without timers only the short one is felt.
        if (engine::TimerManager* timers = TimeManager::Timers()) {
            mWrongTimer = timers->Once(0.1, [] { Vibrate(30); });
        }
    }
    // The tap that decides the stage records it: whatever the board does next (its win
    // animation, a Back tap, closing) the result is already kept.
    if (const GameState verdict = CheckGameEnd(); verdict != GameState::Continue)
        RecordVerdict(verdict);
}

// Success is tested first, so a full set of finds wins whatever the hearts say. A target of 0
// counts as won at once.
GameState StageSession::CheckGameEnd() const {
    if (CurSpotNum >= TargetDifferentNum) return GameState::Success;
    if (CurHeartNum <= 0) return GameState::Fail;
    return GameState::Continue;
}

StageResult StageSession::CurResult() const {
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

// Refuses Continue and any repeat. The mark is set before Record runs, so a call made from inside
// it cannot record twice.
bool StageSession::RecordVerdict(GameState verdict) {
    if (verdict == GameState::Continue || mVerdictRecorded) return false;
    mVerdictRecorded = true;
    StageResult result = CurResult();
    // A developer win ends the stage without every find.
    result.Won = verdict == GameState::Success;
    CurMode().Record(result);
    return true;
}

// Finds and score are kept: a stage lost with 4 of 7 found goes on with 4 found and 3 hearts.
// Clearing the mark lets the later win or loss be recorded too.
void StageSession::ReviveGame() {
    CurMode().Report(CurPicture(), "Event", "MoreLives", true);
    CurHeartNum = 3;
    mVerdictRecorded = false;
    QKNotification::Push(this, N::EventId_Game, N::Game_Revive);
}

// The counters are reset before the notification goes out, so listeners that read the session see
// the fresh one.
void StageSession::RestartGame() {
    CurMode().Report(CurPicture(), "Event", "Restart", true);
    ResetGameData();
    QKNotification::Push(this, N::EventId_Game, N::Game_Restart);
}

}  // namespace game
