// The day-change watcher: the check at start, then every 10 s of game time.

#include <gtest/gtest.h>

#include "PlayerTestFixture.h"
#include "game/data/QKDictionaryData.h"

namespace game {
namespace {

class TimeManagerTest : public testing::PlayerTestFixture {
protected:
    void MarkDay() {
        PlayerService::Instance().Data.CheckUpdateList = {"GameStage_12"};
        GameService::Instance().AddIniIncentiveCount();
    }
    bool WasReset() {
        return PlayerService::Instance().Data.CheckUpdateList.empty() &&
               GameService::Instance().GetIniIncentiveCount() == 0;
    }
};

TEST_F(TimeManagerTest, ANewDayIsNoticedAtStartAndWhileRunning) {
    // The last check was on an earlier day: the start alone resets.
    QKDictionaryData::Instance().SetValue("DayTime", "2024-03-14 22:00:00");
    MarkDay();
    TimeManager::Instance().Start();
    EXPECT_TRUE(WasReset());

    MarkDay();
    TimeManager::Instance().Start();  // the same day: nothing
    Step(30.0);
    EXPECT_FALSE(WasReset());

    SetClock(DateTime(2024, 3, 15, 23, 59, 55));
    TimeManager::Instance().Start();
    MarkDay();
    Step(9.0);  // midnight passes, the next check has not run yet
    EXPECT_FALSE(WasReset());
    Step(1.0);
    EXPECT_TRUE(WasReset());
    EXPECT_EQ(QKDictionaryData::Instance().GetValue("DayTime", "").substr(0, 10), "2024-03-16");
}

TEST_F(TimeManagerTest, StepLogWritesOneLinePerStep) {
    std::vector<std::string> lines;
    const int sink = engine::Log::AddSink(
        [&lines](engine::LogLevel, std::string_view message) { lines.emplace_back(message); });
    TimeManager::Instance().StartLogTime();
    TimeManager::Instance().EndLogTime();
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("步骤:0==步骤:1"), std::string::npos);
    EXPECT_EQ(lines[0].find("步骤:1==步骤:2"), std::string::npos);
    EXPECT_NE(lines[0].find("总耗时:"), std::string::npos);
}

}  // namespace
}  // namespace game
