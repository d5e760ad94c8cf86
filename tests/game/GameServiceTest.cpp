// The stage play service: crown thresholds, taps and the end verdict, revive and restart,
// stage starts, picture names and the daily cycle, prefetch ranges, atlas loading,
// parameters and the per-day incentive counter.

#include <gtest/gtest.h>

#include "PlayerTestFixture.h"
#include "game/data/QKParamInfo.h"
#include "game/gameplay/DownloadResData.h"

namespace game {
namespace {

class GameServiceTest : public testing::PlayerTestFixture {
protected:
    GameService& Game() { return GameService::Instance(); }
    void Play(int differences) {
        Game().CurGameMode = GameMode::SpotDifference;
        Game().CurStageId = 3;
        GameService::TargetDifferentNum = differences;
        Game().ResetGameData();
        Game().SetScore();
    }
};

TEST_F(GameServiceTest, CrownThresholdsByDifferenceCount) {
    struct Case {
        int n, silver, gold, colourful;
    };
    for (const Case c :
         {Case{5, 3, 6, 15}, Case{6, 6, 10, 21}, Case{7, 6, 15, 28}, Case{8, 10, 21, 36},
          Case{9, 15, 28, 45}, Case{10, 18, 36, 55}, Case{4, 2, 3, 10}, Case{11, 2, 3, 66}}) {
        Play(c.n);
        EXPECT_EQ(Game().ScoreBronze, 1) << c.n;
        EXPECT_EQ(Game().ScoreSilver, c.silver) << c.n;
        EXPECT_EQ(Game().ScoreGold, c.gold) << c.n;
        EXPECT_EQ(Game().ScoreColourful, c.colourful) << c.n;
    }
    for (const auto& [stage, n] : {std::pair{8, 5}, {9, 6}, {16, 6}, {17, 7}}) {
        EXPECT_EQ(GameService::GetTargetDifferentNum(stage), n) << stage;
    }
}

TEST_F(GameServiceTest, TapsScoreAndDecideTheStage) {
    Play(7);
    for (int combo = 1; combo <= 7; ++combo) Game().SpotDifferent(true, combo);
    EXPECT_EQ(Game().CurScore, 28);
    EXPECT_EQ(Game().CheckGameEnd(), GameState::Success);
    EXPECT_EQ(calls.sounds.front(), 10);
    EXPECT_EQ(calls.vibrations, (std::vector<int>{8, 8, 8, 8, 8, 8, 14}));
    Game().SpotDifferent(true, 8);  // the stage is over
    EXPECT_EQ(Game().CurSpotNum, 7);

    Play(7);
    for (int combo : {1, 2, 3, 1, 2, 3, 4}) Game().SpotDifferent(true, combo);
    EXPECT_LT(Game().CurScore, Game().ScoreColourful);

    Play(7);
    calls.vibrations.clear();
    Game().SpotDifferent(true, 1);
    for (const GameState expected : {GameState::Continue, GameState::Continue, GameState::Fail}) {
        Game().SpotDifferent(false, 0);
        EXPECT_EQ(Game().CheckGameEnd(), expected);
    }
    Step(1.0);  // rapid wrong taps end in one long vibration
    EXPECT_EQ(calls.vibrations, (std::vector<int>{8, 10, 10, 10, 30}));
    Game().SpotDifferent(true, 2);  // no find once the hearts are gone
    EXPECT_EQ(Game().CurSpotNum, 1);

    Game().ReviveGame();
    EXPECT_EQ(Game().CurHeartNum, 3);
    EXPECT_EQ(Game().CurSpotNum, 1);
    EXPECT_EQ(Game().CurScore, 1);
    Game().RestartGame();
    EXPECT_EQ(Game().CurScore + Game().CurSpotNum, 0);
    EXPECT_EQ(Game().CurHeartNum, 3);
    PumpAll();
    EXPECT_EQ(calls.notifications, (std::vector<std::string>{"Game_Revive", "Game_Restart"}));
    EXPECT_TRUE(calls.HasEvent(191));
}

// The tap that decides a stage records its result, once, whatever the board does next.
TEST_F(GameServiceTest, TheDecidingTapRecordsTheResultOnce) {
    struct Case {
        const char* what;
        GameMode mode;
        bool win;
        int games;
        int deaths;
    };
    const Case cases[] = {
        {"numbered win", GameMode::SpotDifference, true, 1, 0},
        {"numbered loss", GameMode::SpotDifference, false, 1, 1},  // a loss is a game too
        {"daily win", GameMode::SpotDifferenceDaily, true, 1, 0},
        {"daily loss", GameMode::SpotDifferenceDaily, false, 0, 0},
        {"theme win", GameMode::SDTheme, true, 1, 0},
        {"theme loss", GameMode::SDTheme, false, 0, 0},
    };
    PlayerService& player = PlayerService::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.Data = PlayerData::CreateNew(0);
        player.Data.IsRate = true;  // no rating prompt in the way
        Play(5);
        Game().CurGameMode = c.mode;
        Game().CurDailyTime = DateTime(2024, 3, 7);
        for (int i = 1; i <= (c.win ? 5 : 3); ++i) Game().SpotDifferent(c.win, i);
        EXPECT_TRUE(Game().VerdictRecorded());
        EXPECT_EQ(player.Data.GameCount, c.games);
        EXPECT_EQ(player.Data.DeadCount, c.deaths);
        if (c.mode == GameMode::SpotDifference) {
            ASSERT_NE(player.GetStageUserData(3), nullptr);
            EXPECT_EQ(player.GetStarNumById(3), c.win ? 4 : 0);
            EXPECT_FALSE(player.GetStageUserData(3)->IsNewStage);
        }
        EXPECT_EQ(player.IsFinishDaily(2024, 3, 7),
                  c.win && c.mode == GameMode::SpotDifferenceDaily);
        // The result form's backstop and later taps record nothing more.
        EXPECT_FALSE(Game().RecordVerdict(c.win ? GameState::Success : GameState::Fail));
        Game().SpotDifferent(true, 1);
        EXPECT_EQ(player.Data.GameCount, c.games);
        EXPECT_EQ(player.Data.DeadCount, c.deaths);
        if (c.win) continue;
        // A revived stage is a new session: its win counts once more.
        Game().ReviveGame();
        EXPECT_FALSE(Game().VerdictRecorded());
        for (int i = 0; i < 5; ++i) Game().SpotDifferent(true, 1);
        EXPECT_EQ(player.Data.GameCount, c.games + 1);
        EXPECT_EQ(player.Data.DeadCount, c.deaths);
    }
}

TEST_F(GameServiceTest, StartingNumberedStages) {
    for (int stage : {9, 10})
        ShipAtlas(GameService::GetStageAtlasName(stage), StageSprites(stage, 6));
    GameService::StageNum = 9;
    Game().NotPlayAd = true;
    Game().InitStageGame(GameService::StageNum + 5, false);
    EXPECT_EQ(Game().CurStageId, 9);
    PumpAll();
    ASSERT_TRUE(calls.Opened(UIFormId::GameForm));
    EXPECT_TRUE(calls.ads.empty());  // the flag suppressed this start's interstitial
    EXPECT_EQ(Game().CurHeartNum, 3);
    EXPECT_NE(Game().CurStageAtlas, nullptr);
    EXPECT_NE(PlayerService::Instance().GetStageUserData(9), nullptr);

    // A shipped-looking stage 10 still needs a recorded download.
    GameService::StageNum = 40;
    calls = {};
    Game().InitStageGame(10, false);
    ASSERT_EQ(calls.opened.size(), 1u);
    EXPECT_EQ(calls.opened[0].first, UIFormId::DownloadResForm);
    const auto* request = std::any_cast<DownloadResData>(&calls.opened[0].second);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->resName, "GameStage_10");
    request->successCallback();
    PumpAll();
    EXPECT_TRUE(calls.Opened(UIFormId::GameForm));
    EXPECT_EQ(calls.ads, (std::vector<std::string>{"cp_003"}));
    EXPECT_TRUE(calls.HasEvent(121));
}

TEST_F(GameServiceTest, AtlasLoadingKeepsTheSameAtlasAndRejectsIncompleteOnes) {
    ShipAtlas("GameStage_3", StageSprites(3, 5));
    ShipAtlas("GameStage_4", StageSprites(4, 4));  // one patch short
    const std::string path3 = GameService::GetAtlasPath("GameStage_3");
    int loaded = 0;
    int failed = 0;
    for (int i = 0; i < 2; ++i) {
        Play(5);
        Game().LoadStageAtlas([&] { ++loaded; }, [&] { ++failed; });
        PumpAll();
        EXPECT_EQ(m_Resource->AssetReferenceCount(path3), 1);
    }
    EXPECT_EQ(loaded, 2);

    Game().CurStageId = 4;
    Game().StartStageGame(false);
    PumpAll();
    EXPECT_TRUE(calls.Opened(UIFormId::LoadErrorForm));
    EXPECT_FALSE(calls.Opened(UIFormId::GameForm));
    EXPECT_EQ(m_Resource->AssetReferenceCount(path3), 0);  // released for the new picture
}

TEST_F(GameServiceTest, PictureNames) {
    EXPECT_EQ(GameService::GetStageSAtlasName(9), "GameStageS_1");
    EXPECT_EQ(GameService::GetStageSAtlasName(10), "GameStageS_2");
    EXPECT_EQ(GameService::GetStageSAtlasName(18), "GameStageS_2");
    EXPECT_EQ(GameService::GetStageSAtlasName(19), "GameStageS_3");
    EXPECT_EQ(GameService::GetThemeAtlasName(0, 0), "GameTheme_1_1");
    EXPECT_EQ(GameService::GetThemeBGName(0, 0), "1_1_bg_Theme");
    EXPECT_EQ(GameService::GetPatchName(GameService::GetThemeFGName(2, 4), 3), "3_5_fg_Theme_3");
    EXPECT_EQ(GameService::GetThemeCoverPath(1), "GameTheme_2_1/2_1_bg_Theme");
    EXPECT_EQ(
        GameService::GetAtlasPath("GameThemeCover_Theme"),
        "Assets/GameMain/QKResources/Modules/GameThemeCover/Atlas/GameThemeCover_Theme.atlas");
    EXPECT_EQ(GameService::GetAtlasPath("Common"),
              "Assets/GameMain/QKResources/Modules/Common/Atlas/Common.atlas");

    struct Day {
        DateTime date;
        const char* atlas;
        const char* bg;
    };
    // Start 2023-09-01, 30 days.
    for (const Day d : {Day{DateTime(2023, 9, 15), "GameDaily_20230915", "15_bg_daily"},
                        Day{DateTime(2023, 10, 1, 9, 30), "GameDaily_20230901", "1_bg_daily"},
                        Day{DateTime(2023, 10, 2), "GameDaily_20230902", "2_bg_daily"},
                        Day{DateTime(2023, 8, 31), "GameDaily_20230902", "2_bg_daily"}}) {
        EXPECT_EQ(GameService::GetDailyAtlasName(d.date), d.atlas) << d.atlas;
        EXPECT_EQ(GameService::GetDailyBgName(d.date), d.bg) << d.atlas;
    }
    // Another cycle: the sprite day follows the atlas day.
    GameService::DailyNum = 45;
    EXPECT_EQ(GameService::GetDailyAtlasName(DateTime(2023, 10, 20)), "GameDaily_20230905");
    EXPECT_EQ(GameService::GetDailyFgName(DateTime(2023, 10, 20)), "5_fg_daily");
}

TEST_F(GameServiceTest, PrefetchRanges) {
    const auto range = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    };
    EXPECT_TRUE(GameService::PreloadStageRange(5).empty());
    EXPECT_EQ(GameService::PreloadStageRange(7), range(10, 18));
    EXPECT_EQ(GameService::PreloadStageRange(35), range(36, 40));

    ShipAtlas("GameStage_14", StageSprites(14, 6));
    ShipAtlas("GameStageS_2", {"10_stage_s"});
    Game().CurStageId = 12;  // stages 13-21
    Game().PreloadDownStages();
    ASSERT_FALSE(calls.downloads.empty());
    EXPECT_EQ(calls.downloads[0], (std::pair<std::string, int>{"GameStage_13", 1}));
    for (const auto& [group, priority] : calls.downloads) {
        EXPECT_NE(group, "GameStage_14");
        EXPECT_NE(group, "GameStageS_2");
    }
    EXPECT_NE(std::find(calls.downloads.begin(), calls.downloads.end(),
                        std::pair<std::string, int>{"GameStageS_3", 0}),
              calls.downloads.end());
}

TEST_F(GameServiceTest, BadParameterRowsKeepTheirDefaults) {
    Game().ApplyParams({"200", "150", "2024|2", "1.5", "0.25", "61"});
    EXPECT_EQ(GameService::StageNum, 200);
    EXPECT_EQ(GameService::DailyStartTime, DateTime(2024, 2, 1));
    EXPECT_FLOAT_EQ(GameService::MoveFactor, 1.5f);
    EXPECT_EQ(GameService::DailyNum, 61);

    GameService::RestoreDefaultParameters();
    Game().ApplyParams({"0", "x", "2024|13", "1,5", "", "-3"});
    EXPECT_EQ(GameService::StageNum, 40);
    EXPECT_EQ(GameService::DifferentBtnMinSize, 132);
    EXPECT_EQ(GameService::DailyStartTime, DateTime(2023, 9, 1));
    EXPECT_FLOAT_EQ(GameService::MoveFactor, 1.4f);
    EXPECT_FLOAT_EQ(GameService::ScaleFactor, 0.2f);
    EXPECT_EQ(GameService::DailyNum, 30);

    LoadTable<QKParamInfo>({"1\t\t12", "2\t\t100"});  // a short table
    Game().InitParam();
    EXPECT_EQ(GameService::StageNum, 12);
    EXPECT_EQ(GameService::DailyNum, 30);
}

TEST_F(GameServiceTest, IncentiveCounterStopsAtSixteenAndRestartsEachDay) {
    for (int i = 0; i < 20; ++i) Game().AddIniIncentiveCount();
    EXPECT_EQ(Game().GetIniIncentiveCount(), 16);
    EXPECT_EQ(Settings().GetInt(GameService::IniIncentiveTimeStr), 15);  // the game clock's day
    SetClock(DateTime(2024, 3, 16, 0, 30, 0));
    Game().AddIniIncentiveCount();
    EXPECT_EQ(Game().GetIniIncentiveCount(), 1);
}

TEST_F(GameServiceTest, StageListsAndFlightPaths) {
    GameService::StageNum = 5;
    PlayerService::Instance().StartPlayStage(2);
    PlayerService::Instance().GetStageUserData(2)->IsLike = true;
    PlayerService::Instance().Data.StageList.push_back({3, 2, false, 1, false, false});
    Game().UpdateStageList();
    EXPECT_EQ(Game().UnsolvedStageIdList, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(Game().WonStageIdList, (std::vector<int>{3}));
    EXPECT_EQ(Game().LikeStageIdList, (std::vector<int>{2}));
    EXPECT_EQ(Game().FirstUnsolvedStageID(), 1);

    const Vector3 s{0, 0, 0}, c{5, 9, 0}, e{10, -3, 2};
    EXPECT_EQ(GameService::Bezier2Path(s, c, e, 1), (std::vector<Vector3>{e}));
    EXPECT_EQ(GameService::Bezier2Path(s, e, 4).back(), e);
}

}  // namespace
}  // namespace game
