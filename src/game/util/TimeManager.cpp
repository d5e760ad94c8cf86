/*
 * Watches for a change of calendar day with a repeating timer, and logs the time between marked
 * steps. Start() remembers the current time, checks the stored day and arms the timer. Each tick
 * compares the remembered day with the clock first, so the stored day is read only after the date
 * has changed.
 */
#include "game/util/TimeManager.h"

#include <cstdio>

#include "engine/App.h"
#include "engine/TimerManager.h"
#include "game/app/QKDebug.h"
#include "game/player/PlayerService.h"
#include "game/util/QKTimeUtils.h"

namespace game {

engine::TimerManager* TimeManager::Timers() {
    if (s_Timers != nullptr) return s_Timers;
    engine::App* app = engine::App::Current();
    return app != nullptr ? &app->Timers() : nullptr;
}

void TimeManager::InitData() {
    Start();
}

void TimeManager::DoDestroy() {
    mTimer.Cancel();
    ArmTimer();
}

void TimeManager::Start() {
    // ArmTimer() overwrites the handle, so the old repeat is cancelled while it can still be
    // reached.
    mTimer.Cancel();
    dateTime = QKTimeUtils::CurrentNetTime();
    IsNewDay();
    ArmTimer();
}

void TimeManager::ArmTimer() {
    engine::TimerManager* timers = Timers();
    if (timers == nullptr) {
        QKDebug::LogWarning("TimeManager: no timers yet; the day check runs only at start");
        return;
    }
    // The callback holds a plain this, so the object must live as long as the timer runs.
    mTimer = timers->Repeat(
        CheckIntervalSeconds, [this] { CheckDay(); }, engine::TimerManager::kForever,
        engine::TimerManager::Clock::Game);
}

void TimeManager::CheckDay() {
    const DateTime now = QKTimeUtils::CurrentNetTime();
    if (QKTimeUtils::IsSameDay(dateTime, now)) return;
    IsNewDay();
    // Moves on even if the stored day was already today, so the following ticks return early.
    dateTime = QKTimeUtils::CurrentNetTime();
}

void TimeManager::IsNewDay() {
    // Passing true stores today before the player's reset runs, so another call on the same day
    // skips the reset.
    if (QKTimeUtils::IsNewDay(true)) PlayerService::Instance().IsNewDay();
}

void TimeManager::StartLogTime() {
    mStepTimeList.clear();
    mStepTimeList.push_back(QKTimeUtils::CurrentNetTime());
}

void TimeManager::AddLogStep() {
    mStepTimeList.push_back(QKTimeUtils::CurrentNetTime());
}

void TimeManager::EndLogTime() {
    mStepTimeList.push_back(QKTimeUtils::CurrentNetTime());
    if (mStepTimeList.size() < 2) return;
    std::string text = "\n 运行耗时计算:\n";
    double total = 0.0;
    char line[160];
    // Each step lies between two neighbouring marks: three marks give two lines, and 15,000,000
    // ticks print as 1.5 s and 1500 ms.
    for (std::size_t i = 0; i + 1 < mStepTimeList.size(); ++i) {
        const auto ticks = mStepTimeList[i + 1].Ticks() - mStepTimeList[i].Ticks();
        const double seconds = static_cast<double>(ticks) / DateTime::TicksPerSecond;
        const double millis = static_cast<double>(ticks) / DateTime::TicksPerMillisecond;
        std::snprintf(line, sizeof line, "步骤:%zu==步骤:%zu 总秒数:%g 总毫秒数:%g\n", i, i + 1,
                      seconds, millis);
        text += line;
        total += seconds;
    }
    std::snprintf(line, sizeof line, "\n总耗时:%g秒", total);
    text += line;
    QKDebug::Error(text);
}

}  // namespace game
