// The player service's rules: stage results and crowns, furthest-stage marks and the next
// stage, daily completions, theme progress, counters, downloads and developer commands.

#include <gtest/gtest.h>

#include "PlayerTestFixture.h"
#include "game/data/QKConfigComponent.h"

namespace game {
namespace {

// The services are singletons, so these tests share the process-wide state of the player and stage
// services. The fixture's SetUp reloads the player record and resets the stage service, which is
// why a test can start counting from stage 1.
class PlayerServiceTest : public testing::PlayerTestFixture {
protected:
    PlayerService& Player() { return PlayerService::Instance(); }
    GameService& Game() { return GameService::Instance(); }

    // The result of numbered stage `stage` with `differences` to find.
    StageResult Result(int stage, int differences, bool won, int hearts, int score) {
        // The difference count goes in before SetScore because the three thresholds copied below
        // are read after that call. With 5 differences they are 3, 6 and 15.
        GameService::TargetDifferentNum = differences;
        Game().SetScore();
        StageResult r;
        r.Mode = GameMode::SpotDifference;
        r.Won = won;
        r.StageId = stage;
        r.Hearts = hearts;
        r.Score = score;
        r.ScoreSilver = Game().ScoreSilver;
        r.ScoreGold = Game().ScoreGold;
        r.ScoreColourful = Game().ScoreColourful;
        return r;
    }
    // Ends numbered stage `stage` (started first) with this result.
    void EndStage(int stage, int differences, bool won, int hearts, int score) {
        // Starting the stage makes the record entry that StageClear then fills in.
        Player().StartPlayStage(stage);
        Player().StageClear(Result(stage, differences, won, hearts, score));
    }
    StageResult Daily(const DateTime& day) {
        StageResult r;
        r.Mode = GameMode::SpotDifferenceDaily;
        r.Won = true;
        r.DailyTime = day;
        return r;
    }
    // Both ends are included. Score 15 reaches the colourful threshold for 5 differences, so each
    // stage in the range gets crown 4.
    void ClearStages(int from, int to) {
        for (int s = from; s <= to; ++s) EndStage(s, 5, true, 3, 15);
    }
};

TEST_F(PlayerServiceTest, StageResultsStoreTheBestCrown) {
    // 5 differences: silver 3, gold 6, colourful 15.
    struct Case {
        const char* what;
        bool won;
        int hearts;
        int score;
        int crown;
        bool passNew;
    };
    // The rows run in order on one record, so each depends on the one before. Score 4 lies between
    // silver and gold, 15 reaches colourful even with one heart, and the last row, with score 1,
    // must leave the stored 4 alone.
    const Case cases[] = {
        {"first clear, 2 hearts, silver score", true, 2, 4, 2, true},
        {"colourful replay raises", true, 1, 15, 4, false},
        {"a weaker replay keeps the best", true, 3, 1, 4, false},
    };
    for (const Case& c : cases) {
        // This comes before each run, so the flag checked afterwards tells what that run did.
        Player().SetIsPassNewStageId(5);
        EndStage(5, 5, c.won, c.hearts, c.score);
        EXPECT_EQ(Player().GetStarNumById(5), c.crown) << c.what;
        EXPECT_EQ(Player().IsPassNewStageId(5), c.passNew) << c.what;
    }
    EXPECT_TRUE(calls.HasEvent(160));  // 150 + 2 × 5

    EndStage(7, 7, true, 3, 2);  // below silver: the hearts decide
    EXPECT_EQ(Player().GetStarNumById(7), 3);
}

TEST_F(PlayerServiceTest, ALostStageEarnsNoCrownButCountsAsReached) {
    ClearStages(1, 7);
    // The seven clears have logged events of their own. Emptying the list ties the last check to
    // stage 8, whose clear event would be 150 + 2 × 8 = 166.
    calls.events.clear();
    EndStage(8, 5, false, 0, 15);  // a colourful score, but no hearts left
    const StageUserData* entry = Player().GetStageUserData(8);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->StarNum, 0);
    EXPECT_FALSE(entry->IsPassNewStage);
    EXPECT_FALSE(entry->IsNewStage);
    EXPECT_EQ(Player().NextShowStageId, 9);
    EXPECT_EQ(Player().Data.DeadCount, 1);
    // Clearing 1 to 7 has already brought this counter to 8, so a loss that counted as a clear
    // would show 9.
    EXPECT_EQ(Player().Data.StageId, 8);  // the oldest counter moves on clears only
    EXPECT_FALSE(calls.HasEvent(166));
}

TEST_F(PlayerServiceTest, AStageEndedWithoutAStartEntryGetsOne) {
    // StageClear is called directly, without StartPlayStage, so it has to create the entry itself
    // before it can store the crown.
    Player().StageClear(Result(12, 6, true, 3, 21));
    ASSERT_NE(Player().GetStageUserData(12), nullptr);
    EXPECT_EQ(Player().GetStarNumById(12), 4);
}

TEST_F(PlayerServiceTest, FurthestStageMarksAndTheNextStage) {
    EXPECT_EQ(Player().LastShowStageId, 1);
    EXPECT_EQ(Player().NextShowStageId, 2);
    // A started stage is itself the next one to show, so the mark drops from 2 to 1. Once the
    // stage ends, won or lost, the mark moves past it.
    Player().StartPlayStage(1);
    EXPECT_EQ(Player().NextShowStageId, 1);
    ClearStages(1, 10);
    EXPECT_EQ(Player().LastShowStageId, 10);
    EXPECT_EQ(Player().NextShowStageId, 11);
    // Stages 4 to 10 all have crowns, so the search from 3 runs on to 11.
    EXPECT_EQ(Player().GetNextStageLevel(3), 11);

    // An entry without a crown counts as not cleared even though it exists, so the search passes 4
    // and 5 and stops at 6.
    Player().GetStageUserData(6)->StarNum = 0;
    EXPECT_EQ(Player().GetNextStageLevel(3), 6);

    // Everything up to the stage count cleared: the last stage, never one beyond.
    GameService::StageNum = 12;
    ClearStages(11, 12);
    // Stages 9 to 12 have crowns. Stage 6 still has none, but it lies before 8 and is not
    // returned: the search goes forward and does not wrap round.
    EXPECT_EQ(Player().GetNextStageLevel(8), 12);
}

TEST_F(PlayerServiceTest, DailyCompletions) {
    Player().FinishDailyStage(Daily(DateTime(2024, 3, 7)));
    EXPECT_TRUE(Player().IsPassNewDaily);
    // The flag is lowered by hand so that the second finish of the same date can show that it
    // neither raises it again nor adds a second key.
    Player().IsPassNewDaily = false;
    Player().FinishDailyStage(Daily(DateTime(2024, 3, 7)));
    EXPECT_FALSE(Player().IsPassNewDaily);
    EXPECT_EQ(Player().Data.DailyList, (std::vector<std::string>{"2024-3-7"}));

    // October, November and December keys also begin with "2024-1". Matching January needs the
    // dash after the month, or all five would come back instead of two.
    Player().Data.DailyList = {"2024-1-5", "2024-10-1", "2024-11-2", "2024-12-3", "2024-1-9"};
    EXPECT_EQ(Player().GetDailyFinishList(2024, 1),
              (std::vector<std::string>{"2024-1-5", "2024-1-9"}));
    // February 2024 has 29 days, so 28 completions must not yet count as a full month.
    for (int d = 1; d <= 28; ++d) Player().Data.DailyList.push_back(DailyKey(2024, 2, d));
    EXPECT_FALSE(Player().IsFinishAllMonthDaily(2024, 2));
    Player().Data.DailyList.push_back(DailyKey(2024, 2, 29));
    EXPECT_TRUE(Player().IsFinishAllMonthDaily(2024, 2));

    // The clock reads 2024-03-15: nothing after today is offered.
    EXPECT_EQ(Player().GetDailyLastUndoneDay(2024, 3), 15);
    // With 7 to 15 March done, the search backwards from today reaches 6. February is complete,
    // and there the answer is its last day, 29, rather than a "none" value.
    for (int d = 7; d <= 15; ++d) Player().Data.DailyList.push_back(DailyKey(2024, 3, d));
    EXPECT_EQ(Player().GetDailyLastUndoneDay(2024, 3), 6);
    EXPECT_EQ(Player().GetDailyLastUndoneDay(2024, 2), 29);

    // With 6 March being played and the days before it undone, the day to load ahead is the
    // previous one, 5.
    Game().CurDailyTime = DateTime(2024, 3, 6);
    EXPECT_EQ(Player().GetPreLoadDailyDay(), 5);
}

TEST_F(PlayerServiceTest, ThemeProgressAndUnlocks) {
    LoadTable<QKThemeInfo>({"0\t\tTheme_A\t10\tFFFFFF\t0\t5\t0\t6"});
    Game().InitDataTable();  // a free theme is unlocked on first sight
    // This points at the live entry in the record, not a copy, so the lock status checked further
    // down reflects the later progress calls.
    ThemeAtlasUserData* entry = nullptr;
    ASSERT_TRUE(Player().TryGetUnlockedTheme(0, entry));

    EXPECT_FLOAT_EQ(Player().SetThemeProgess(0, 0, 0), 0.0f);
    EXPECT_EQ(Player().GetThemeUnlockStageNum(0), 0);  // no crown, no next picture
    float progress = 0.0f;
    // Pictures 0 to 5 each get three crowns, and the value kept is the one returned after the
    // sixth. Picture 0 was stored with no crown above and is raised here.
    for (int picture = 0; picture < 6; ++picture)
        progress = Player().SetThemeProgess(0, picture, 3);
    EXPECT_FLOAT_EQ(progress, 1.0f);
    EXPECT_EQ(entry->LockStatus, 2);
    EXPECT_EQ(Player().GetThemeUnlockStageNum(0), 6);
    EXPECT_EQ(Player().ChackThemeStageReapet(0, 2), 2);

    // One advert is added before each check. The third check succeeds and sets the counter back to
    // zero, so the next round needs three more.
    for (const bool expected : {false, false, true}) {
        Player().AddThemeAdsTimes();
        EXPECT_EQ(Player().ChackThemeAdsTimes(), expected);
    }
    EXPECT_EQ(Player().Data.ThemeAdsTims, 0);

    EXPECT_FALSE(Player().UseUnlockThemeTimes());
    Player().AddUnlockThemeTimes(1);
    EXPECT_TRUE(Player().HaveAddThemeUnlockTime);
    EXPECT_TRUE(Player().UseUnlockThemeTimes());
    // Notifications are queued, so the recorded list is complete only after pumping.
    PumpAll();
    EXPECT_EQ(calls.notifications, (std::vector<std::string>{"Home_ShowThemeRedDot"}));
}

TEST_F(PlayerServiceTest, HintsNeverGoBelowZero) {
    // The count stops at zero and the shortfall is not remembered: adding 1 after two overdrafts
    // gives 1, not a negative number.
    Player().AddTipsCount(-5);
    EXPECT_EQ(Player().Data.TipsCount, 0);
    Player().AddTipsCount(-1);
    EXPECT_EQ(Player().Data.TipsCount, 0);
    Player().AddTipsCount(1);
    EXPECT_EQ(Player().Data.TipsCount, 1);
}

TEST_F(PlayerServiceTest, DownloadBookkeeping) {
    Player().OnFinishDownload(CallBackStatus::CALL_FALIED, 0, 0, "GameStage_12");
    Player().OnFinishDownload(CallBackStatus::CALL_UPDATE, 0, 0, "GameStage_12");
    EXPECT_TRUE(Player().Data.DownloadList.empty());
    EXPECT_FALSE(Player().HasUpdateAsset("GameStage_12"));
    // Reporting the same pack twice must list it once. CALL_SURE below also counts as finished,
    // unlike the failed and progress reports above.
    for (int i = 0; i < 2; ++i) {
        Player().OnFinishDownload(CallBackStatus::CALL_SUCCESS, 10, 10, "GameStage_12");
    }
    Player().OnFinishDownload(CallBackStatus::CALL_SURE, 10, 10, "GameStageS_2");
    EXPECT_EQ(Player().Data.DownloadList,
              (std::vector<std::string>{"GameStage_12", "GameStageS_2"}));
    EXPECT_TRUE(Player().HasDownloadAsset("GameStage_12"));
    EXPECT_TRUE(Player().HasUpdateAsset("GameStage_12"));
    PumpAll();
    // Three finished reports for two packs lead to a single refresh.
    EXPECT_EQ(calls.notifications, (std::vector<std::string>{"Home_RefreshMainListImg"}));

    // The day check drops the update marks but keeps the download list, so the pack still counts
    // as downloaded.
    Player().IsNewDay();
    EXPECT_FALSE(Player().HasUpdateAsset("GameStage_12"));
    EXPECT_TRUE(Player().HasDownloadAsset("GameStage_12"));
}

TEST_F(PlayerServiceTest, DeveloperCommandsComeFromTheConfiguration) {
    GameService::StageNum = 30;
    EXPECT_FALSE(Player().OnGMCommand("qz6937#x"));  // a build without codes accepts none
    auto& config = GameEntry::QKConfig();
    const auto code = [&config](const char* key, const char* value) {
        QKGroup group;
        group.m_Name = key;
        group.mStrValue = value;
        config.mCustomDic[key] = group;
    };
    code(Constant::GM::GmPassLevel, "qz5826");
    code(Constant::GM::GmAllLevel, "qz6937");
    code(Constant::GM::GmOpen, "vorpe");

    // A matching code without "#" is refused. The separator is required, while the text after it
    // may be empty, as the form command below shows.
    EXPECT_FALSE(Player().OnGMCommand("qz5826"));
    EXPECT_TRUE(Player().OnGMCommand("qz6937#x"));
    // With StageNum at 30 the command leaves 29 entries, one fewer than the stage count.
    EXPECT_EQ(Player().Data.StageList.size(), 29u);
    EXPECT_TRUE(Player().OnGMCommand("qz5826#1"));
    EXPECT_TRUE(Settings().GetBool(Constant::GM::GmViewSettingKey));
    EXPECT_TRUE(Player().OnGMCommand("vorpe#"));
    EXPECT_TRUE(calls.Opened(UIFormId::GMForm));
    EXPECT_FALSE(Player().OnGMCommand("hello#1"));
    EXPECT_EQ(calls.messages, (std::vector<std::string>{"FeedBackUnLockKey", "FeedBackShowKey"}));
}

TEST_F(PlayerServiceTest, RatingPromptWaitsForADayAfterInstalling) {
    Player().GameEnd();
    EXPECT_FALSE(calls.Opened(UIFormId::RateForm));
    // This is 21 hours after the fixture's starting time, so a change of date is enough and a full
    // 24 hours are not needed.
    SetClock(DateTime(2024, 3, 16, 9, 0, 0));
    Player().GameEnd();
    EXPECT_TRUE(calls.Opened(UIFormId::RateForm));
    EXPECT_EQ(Player().Data.GameCount, 2);
}

}  // namespace
}  // namespace game
