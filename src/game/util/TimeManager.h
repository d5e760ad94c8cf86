#pragma once
// Notices a change of calendar day (UTC+8 game clock) while the game runs: once when the
// service starts (so a start on a later day resets the per-day state at once) and then
// every 10 s of game time, calling the player service's new-day reset when the stored day
// is not today. Also keeps a small step log for timing start-up.

#include <vector>

#include "engine/TimerHandle.h"
#include "game/app/QKInstance.h"
#include "game/util/DateTime.h"

namespace engine {
class TimerManager;
}

namespace game {

class TimeManager : public QKInstance<TimeManager> {
public:
    static constexpr double CheckIntervalSeconds = 10.0;

    void InitData() override;
    // Cancels the timer and arms a fresh one (the check keeps running after a restart).
    void DoDestroy() override;
    void InitDataNow() {}

    // (Re)starts the watcher: remembers today, runs the new-day check, arms the timer.
    void Start();
    // The timer's check: a new day since the last check runs IsNewDay().
    void CheckDay();
    // Resets the player's per-day state when the stored day is not today (and stores today).
    void IsNewDay();

    void StartLogTime();
    void AddLogStep();
    void EndLogTime();

    // The timers the watcher runs on: the attached manager, else the running app's.
    static engine::TimerManager* Timers();
    static void SetTimers(engine::TimerManager* timers) { s_Timers = timers; }

    DateTime dateTime;
    engine::TimerHandle mTimer;
    std::vector<DateTime> mStepTimeList;

private:
    friend class QKInstance<TimeManager>;
    TimeManager() = default;

    void ArmTimer();

    static inline engine::TimerManager* s_Timers = nullptr;
};

}  // namespace game
