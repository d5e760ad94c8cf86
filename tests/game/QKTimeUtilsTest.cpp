/*
 * Checks the game clock, which runs in UTC+8, takes the device time once and then advances by a
 * real-time counter. FakeClock supplies both inputs: SetSources or CheckNowTime reads the device
 * time, and later readings add the real time elapsed since. The new-day check builds on that clock
 * and compares it with a text stored under "DayTime". The time stamps use a separate clock,
 * installed through TimeStampManager. Both clocks are static, so each test must put them back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "GameFrameFixture.h"
#include "game/util/QKTimeUtils.h"
#include "game/util/TimeStampManager.h"

namespace game {
namespace {

// A controllable device clock and real-time counter.
struct FakeClock {
    std::int64_t utcMillis = 0;
    double realtime = 0.0;
    // The sources capture this object, so they must be reset before it is destroyed.
    void Install() {
        QKTimeUtils::SetSources([this] { return utcMillis; }, [this] { return realtime; });
    }
};

std::int64_t UtcMillis(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    return (DateTime(y, mo, d, h, mi, s).Ticks() - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond;
}

class QKTimeUtilsTest : public testing::GameFrameFixture {
protected:
    void TearDown() override {
        // The clock member is about to go away, so the sources that point into it are dropped
        // first.
        QKTimeUtils::ResetSources();
        GameFrameFixture::TearDown();
    }
    FakeClock clock;
};

TEST_F(QKTimeUtilsTest, DayBeginsAtSixteenUtcWhateverTheTimeZone) {
    for (const char* tz : {"UTC", "America/Los_Angeles", "Asia/Tokyo", "Pacific/Kiritimati"}) {
        setenv("TZ", tz, 1);
        tzset();
        clock.utcMillis = UtcMillis(2023, 9, 1, 15, 59, 59);
        // Each pass installs anew while realtime keeps its earlier value, so only the seconds
        // since this call may count.
        clock.Install();
        EXPECT_EQ(QKTimeUtils::CurrentNetTime(), DateTime(2023, 9, 1, 23, 59, 59)) << tz;
        clock.realtime += 1.0;
        EXPECT_EQ(QKTimeUtils::CurrentNetTime(), DateTime(2023, 9, 2, 0, 0, 0)) << tz;
        EXPECT_EQ(QKTimeUtils::CurrentTimeMillis(), UtcMillis(2023, 9, 1, 16)) << tz;
    }
    // The time zone belongs to the whole process and would otherwise leak into later tests.
    unsetenv("TZ");
    tzset();
}

TEST_F(QKTimeUtilsTest, DeviceClockChangesDoNotMoveTheRunningClock) {
    clock.utcMillis = UtcMillis(2023, 9, 1, 10);
    clock.Install();
    clock.utcMillis = UtcMillis(2030, 1, 1, 0);  // the player changes the phone's clock
    clock.realtime = 5.5;
    // 10:00 UTC is 18:00 in UTC+8, plus 5.5 s of real time. The jump to 2030 has no effect yet.
    EXPECT_EQ(QKTimeUtils::CurrentNetTime(), DateTime(2023, 9, 1, 18, 0, 5, 500));
    QKTimeUtils::CheckNowTime();  // the next start sees it
    EXPECT_EQ(QKTimeUtils::CurrentNetTime().Year(), 2030);
}

TEST_F(QKTimeUtilsTest, NewDayFollowsTheStoredDayTime) {
    clock.utcMillis = UtcMillis(2023, 9, 1, 10);
    clock.Install();
    // With false the check only asks, so the next call still finds nothing stored. With true it
    // also writes the current time.
    EXPECT_TRUE(QKTimeUtils::IsNewDay(false));  // nothing stored
    EXPECT_TRUE(QKTimeUtils::IsNewDay(true));   // stores today
    EXPECT_FALSE(QKTimeUtils::IsNewDay(true));
    EXPECT_EQ(QKDictionaryData::Instance().GetDictionary("DayTime")->mValue, "2023-09-01 18:00:00");
    // Six hours after 18:00 is exactly midnight, which already belongs to the new day.
    clock.realtime = 6 * 3600.0;  // midnight in UTC+8 passes
    EXPECT_TRUE(QKTimeUtils::IsNewDay(true));
    // An unparsable stored text (any other culture's format) counts as a new day.
    QKDictionaryData::Instance().SetValue("DayTime", "02.09.2023 00:00:00");
    EXPECT_TRUE(QKTimeUtils::IsNewDay(false));
    EXPECT_EQ(QKTimeUtils::GetConvertIntDateTime(""), DateTime(1970, 1, 1, 8, 0, 0));
}

TEST_F(QKTimeUtilsTest, TimeStampsOnTheGameClock) {
    double gameClock = 100.0;
    // The lambda refers to a local variable, so the clock is replaced with an empty one before the
    // test returns.
    TimeStampManager::SetClock([&] { return gameClock; });
    TimeStampManager::ClearStampDic();
    int seconds = 0;
    EXPECT_FALSE(TimeStampManager::TryGetIntervalTime("StartStageGame", seconds, false));
    // Without a stamp the call fails and sets the output to INT_MAX.
    EXPECT_EQ(seconds, INT_MAX);
    TimeStampManager::AddTimeStamp("StartStageGame");
    gameClock += 12.9;
    EXPECT_TRUE(TimeStampManager::TryGetIntervalTime("StartStageGame", seconds, false));
    // 12.9 seconds are cut to 12, not rounded.
    EXPECT_EQ(seconds, 12);
    // Passing true removes the stamp after reading it, so the removal below finds nothing.
    EXPECT_TRUE(TimeStampManager::TryGetIntervalTime("StartStageGame", seconds, true));
    EXPECT_FALSE(TimeStampManager::RemoveStamp("StartStageGame"));
    TimeStampManager::SetClock({});
}

}  // namespace
}  // namespace game
