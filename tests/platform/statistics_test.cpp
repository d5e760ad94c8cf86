// The statistics service: per-event limits from the statistics table, the persisted
// record, per-day counters reset at the game clock's midnight, first-day events.

#include <gtest/gtest.h>

#include "framework/SettingComponent.h"
#include "game/app/Constant.h"
#include "game/player/StatisticsService.h"
#include "platform/PlatformFixture.h"

namespace game::testing {
namespace {

// The service is a singleton, so tests share it. SetUp restarts it on a known table and clock, and
// TearDown ends it.
class StatisticsTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        bridge = &UseRecordingBridge();
        // The game clock on its own counter, so hours pass without stepping frames.
        QKTimeUtils::SetSources([] { return kStartUtcMillis; }, [this] { return clock; });
        // The columns are id, event name, limit and a counting flag, separated by tabs. The tests
        // show their meaning: a limit of 0 sends without end, 3 stops after three, and the flag
        // adds the running count as a value, where -1 sets no ceiling.
        LoadStatistics({"120\tgame_start\t0\t0", "300\tonce_three\t3\t0", "301\tcounted_two\t2\t1",
                        "302\tcounted_always\t-1\t1", "303\tstage_X_clear\t0\t0",
                        "219\ttheme\t0\t0"});
        // Comes after the clock and the table are in place, so that the service starts with both.
        Restart();
    }
    void TearDown() override {
        // The service is ended before the base fixture is taken down, which also removes its pause
        // and quit handlers.
        Service().DoDestroy();
        PlatformFixture::TearDown();
    }

    static StatisticsService& Service() { return StatisticsService::Instance(); }
    // The application starts again: the service reads the stored record anew.
    void Restart() {
        Service().DoDestroy();
        Service().InitData();
    }
    // The clock counts seconds, so 0.2 hours adds 720.
    void PassHours(double hours) { clock += hours * 3600.0; }
    // Events sent, as "name" or "name{json}".
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const auto& c : bridge->Named("OnEventCount")) out.push_back(c.args[0] + c.args[1]);
        // Emptying the record means that each call returns only what was sent since the one
        // before.
        bridge->calls.clear();
        return out;
    }

    RecordingBridge* bridge = nullptr;
    double clock = 0.0;
};

TEST_F(StatisticsTest, LimitsOfTheTableDecideWhatIsSent) {
    // Four rounds go one past the limit of three. Event 300 falls silent in the fourth round,
    // while 301, with a limit of 2, is still sent but reports ">2" from the third round on.
    for (int i = 0; i < 4; ++i) {
        Service().OnEvent(300);
        Service().OnEvent(301);
        Service().OnEvent(302);
    }
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{
                  "once_three", R"(counted_two{"value":"1"})", R"(counted_always{"value":"1"})",
                  "once_three", R"(counted_two{"value":"2"})", R"(counted_always{"value":"2"})",
                  "once_three", R"(counted_two{"value":">2"})", R"(counted_always{"value":"3"})",
                  R"(counted_two{"value":">2"})", R"(counted_always{"value":"4"})"}));
}

TEST_F(StatisticsTest, CountsSurviveARestartThroughPauseAndQuit) {
    Service().OnEvent(300);
    Service().OnEvent(300);
    // Pausing has to store the counts, because the restart below reads only what was saved.
    // Quitting does the same for the second session.
    GameEntry::OnApplicationPause(true);
    Restart();
    Service().OnEvent(300);
    Service().OnEvent(300);
    GameEntry::OnApplicationQuit();
    Restart();
    Service().OnEvent(300);
    // Five requests over three sessions send three events: two before the pause, one after it, and
    // none once the limit is reached.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"once_three", "once_three", "once_three"}));
    const std::string stored = GameEntry::Setting().GetString(Constant::Player::StatisticsData);
    // The stored count stays at 3, so requests beyond the limit are not counted.
    EXPECT_NE(stored.find(R"("SumTimes":[{"Key":300,"Value":3}])"), std::string::npos) << stored;
    EXPECT_TRUE(stored.starts_with(R"({"CreatTime":)"));
}

TEST_F(StatisticsTest, PauseAndQuitHandlersAreAddedOnce) {
    // SetUp has already initialised the service, so these calls are repeats. A second handler
    // would store the record twice on each pause.
    Service().InitDataNow();
    Service().InitDataNow();
    EXPECT_EQ(GameEntry::OnPauseAction().Count(), 1u);
    EXPECT_EQ(GameEntry::OnQuitAction().Count(), 1u);
    Service().DoDestroy();
    EXPECT_TRUE(GameEntry::OnPauseAction().Empty());
}

TEST_F(StatisticsTest, ParametersBelongToOneEventOnly) {
    Service().SetParam("Level", "3");
    Service().OnEvent(999);  // no such row: logged, parameters dropped
    Service().OnEvent(120);
    Service().SetParam("a", "1");
    // The number takes the place of the X in the table's stage_X_clear, which gives
    // stage_12_clear.
    Service().OnGameEvent(303, 12);
    Service().OnEvent(120);
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"game_start", R"(stage_12_clear{"a":"1"})", "game_start"}));
}

TEST_F(StatisticsTest, InterstitialCountsPerDayAndInTotal) {
    for (int i = 0; i < 11; ++i) Service().ShowInterstitial("cp_003");
    const auto sent = Sent();
    const auto count = [&](const std::string& prefix) {
        return std::count_if(sent.begin(), sent.end(),
                             [&](const std::string& s) { return s.starts_with(prefix); });
    };
    EXPECT_EQ(count("int_show_"), 20);  // 1..10 for the day and 1..10 for the first 24 hours
    // The brace keeps out names that go on after the number, so only one of the two tenth events
    // matches.
    EXPECT_EQ(count("int_show_10{"), 1);
    EXPECT_EQ(count("int_show_11"), 0);
    // The comparison minds case, so these are different events from int_show_. One is sent for
    // each show, with the running total in ads.
    EXPECT_EQ(count("Int_Show"), 11);
    EXPECT_EQ(sent.back(), R"(Int_Show{"group":"0","ads":"11"})");
    EXPECT_EQ(count("game_count_ads_"), 7);
}

TEST_F(StatisticsTest, DayCountersResetAtMidnightOfTheGameClock) {
    // The clock starts at 20:00 UTC+8: midnight is four hours away.
    Service().OnGameEnd();
    // 3.9 hours after 20:00 is 23:54, still the same day. The next 0.2 hours lead to 00:06, where
    // the day count starts again at 1 while the _tf count goes on to 3.
    PassHours(3.9);
    Service().OnGameEnd();
    PassHours(0.2);
    Service().OnGameEnd();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"game_end_1", "game_end_1_tf", "game_end_2",
                                                "game_end_2_tf", "game_end_1", "game_end_3_tf"}));
    EXPECT_EQ(Service().Data.GameEndOneDay, 1);
}

TEST_F(StatisticsTest, FirstDayEventsStopAfterTwentyFourHours) {
    // Half an hour past the first day, counted from the creation of the record.
    PassHours(24.5);
    Service().OnGameEnd();
    Service().ShowReward("sp_001");
    for (const auto& s : Sent()) {
        // First-day events are marked in two ways, by a _tf ending or by in24hours within the
        // name, and neither may appear.
        EXPECT_FALSE(s.ends_with("_tf") || s.find("in24hours") != std::string::npos) << s;
    }
}

TEST_F(StatisticsTest, UnreadableRecordIsKeptAsideAndCountingStartsAgain) {
    // A text where the creation time should be a number makes the record unreadable. Its raw text
    // is kept under another key, and the new record takes its creation time from the game clock.
    GameEntry::Setting().SetString(Constant::Player::StatisticsData,
                                   R"({"CreatTime":"yesterday"})");
    Restart();
    EXPECT_EQ(GameEntry::Setting().GetString(StatisticsService::UnreadableKey),
              R"({"CreatTime":"yesterday"})");
    EXPECT_EQ(Service().Data.CreatTime, kStartUtcMillis);

    // This record can be read but has an older layout: its version is raised to 1 and its group is
    // reset, and fields it does not hold are no error.
    GameEntry::Setting().SetString(Constant::Player::StatisticsData,
                                   R"({"DataVersion":0,"AbGroup":5,"RewardAdOneDay":4})");
    Restart();
    EXPECT_EQ(Service().Data.DataVersion, 1);
    EXPECT_EQ(Service().Data.AbGroup, 0);
    EXPECT_EQ(Service().Data.RewardAdOneDay, 4);  // counters of an older layout are kept
}

TEST_F(StatisticsTest, ThemeEventsCarryTheThemeAndVersions) {
    StatisticsService::SetResourceVersionSource([] { return std::string("42"); });
    m_Platform->VerName = "2.0.0";
    Service().OnThemeEvent("Enter", 3, 0);
    // The source is static, so it is cleared before the next test can see it.
    StatisticsService::SetResourceVersionSource(nullptr);
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{
            R"(theme{"Value":"3","Level":"1","Event":"Enter","ResVersion":"42","CodeVersion":"2.0.0"})"}));
}

}  // namespace
}  // namespace game::testing
