// The game's picture names against the content generator's: every picture the generator
// plans from the shipped tables is found by the game under the same atlas, base sprite,
// patch names and asset path, and every calendar day the game can ask for is a planned
// daily picture. Then the mode records the board and the result forms read.

#include <gtest/gtest.h>

#include <set>

#include "PlayerTestFixture.h"
#include "game/gameplay/GameModeInfo.h"
#include "game/gameplay/StageAssetNames.h"
#include "picgen/AtlasNames.h"
#include "picgen/ContentPlan.h"

namespace game {
namespace {

using Names = StageAssetNames;

class StageAssetNamesTest : public testing::PlayerTestFixture {};

// The picture the game would play for a planned one.
PlayedPicture GamePicture(const picgen::ContentPlan::Picture& p) {
    PlayedPicture picture;
    if (p.kind == "stage") {
        picture.Mode = GameMode::SpotDifference;
        picture.StageId = p.id;
    } else if (p.kind == "daily") {
        picture.Mode = GameMode::SpotDifferenceDaily;
        picture.DailyTime = DateTime(p.id / 10000, p.id / 100 % 100, p.id % 100);
    } else {
        picture.Mode = GameMode::SDTheme;
        picture.ThemeId = p.id;
        picture.ThemeStageId = p.picture;
    }
    return picture;
}

TEST_F(StageAssetNamesTest, EveryGeneratedPictureIsFoundUnderTheGamesNames) {
    const auto config =
        picgen::ContentConfig::Load(std::string(PICTAVO_SOURCE_DIR) + "/assets/DataTables");
    GameService::DailyStartTime = DateTime(config.dailyStartYear, config.dailyStartMonth, 1);
    GameService::DailyNum = config.dailyNum;
    const picgen::ContentPlan plan = picgen::ContentPlan::Make(config, 1);
    std::set<std::string> dailyAtlases;
    for (const auto& planned : plan.pictures) {
        const PlayedPicture picture = GamePicture(planned);
        const GameModeInfo& mode = GameModeInfo::Of(picture.Mode);
        SCOPED_TRACE(planned.atlas);
        EXPECT_EQ(mode.Atlas(picture), planned.atlas);
        EXPECT_EQ(mode.Bg(picture), planned.bgName);
        for (std::size_t k = 0; k < planned.fgNames.size(); ++k) {
            EXPECT_EQ(Names::Patch(mode.Fg(picture), static_cast<int>(k) + 1),
                      planned.fgNames[k]);
        }
        EXPECT_EQ(Names::AtlasPath(planned.atlas), picgen::AtlasNames::AssetPath(planned.atlas));
        if (planned.kind == "theme") {
            EXPECT_EQ(mode.DifferentNum(picture), static_cast<int>(planned.fgNames.size()));
        }
        if (planned.kind == "daily") dailyAtlases.insert(planned.atlas);
    }
    ASSERT_EQ(static_cast<int>(dailyAtlases.size()), config.dailyNum);
    // Any day before, inside or long after the cycle names a picture the server has.
    const DateTime start = GameService::DailyStartTime;
    for (int d = -45; d < 3 * 365; ++d) {
        const std::string atlas = GameService::GetDailyAtlasName(start.AddDays(d));
        EXPECT_TRUE(dailyAtlases.count(atlas)) << d << " " << atlas;
    }
    for (int t = 0; t < static_cast<int>(plan.themeImageCounts.size()); ++t) {
        EXPECT_EQ(Names::ThemeCoverAtlas(t), picgen::AtlasNames::ThemeCoverAtlas(t));
        EXPECT_EQ(Names::ThemeCover(t, 1), picgen::AtlasNames::ThemeCover(t, 1));
        EXPECT_EQ(Names::AllThemeCoverPath(t), picgen::AtlasNames::AllThemeCoverAtlas() + "/" +
                                                   picgen::AtlasNames::AllThemeCover(t));
    }
    for (const int stage : {1, 9, 10, 18, 19, 200}) {
        EXPECT_EQ(Names::StageSmallAtlas(stage), picgen::AtlasNames::StageSmallAtlas(stage));
        EXPECT_EQ(Names::StageSmall(stage), picgen::AtlasNames::StageSmall(stage));
    }
}

TEST_F(StageAssetNamesTest, ModeRecordsNameThePictureInPlay) {
    PlayedPicture stage;
    stage.StageId = 12;
    PlayedPicture day;
    day.Mode = GameMode::SpotDifferenceDaily;
    day.DailyTime = DateTime(2024, 2, 10);
    PlayedPicture album;
    album.Mode = GameMode::SDTheme;
    album.ThemeId = 2;
    album.ThemeStageId = 4;
    struct Case {
        PlayedPicture picture;
        const char* likeKey;
        const char* processId;
        UIFormId result;
        HomeNode home;
        bool shipped;
    };
    for (const Case& c : {
             Case{stage, "Level_12", "12", UIFormId::StageSuccessForm, HomeNode::Main, false},
             Case{day, "Daily_20240210", "2024-02-10", UIFormId::DailySuccessForm,
                  HomeNode::Daily, false},
             Case{album, "Theme_2_4", "", UIFormId::ThemeFinForm, HomeNode::Theme, false},
         }) {
        const GameModeInfo& mode = GameModeInfo::Of(c.picture.Mode);
        SCOPED_TRACE(c.likeKey);
        EXPECT_EQ(mode.Mode, c.picture.Mode);
        EXPECT_EQ(mode.LikeKey(c.picture), c.likeKey);
        EXPECT_EQ(mode.ProcessId(c.picture), c.processId);
        EXPECT_EQ(mode.ResultForm, c.result);
        EXPECT_EQ(mode.Home, c.home);
        EXPECT_EQ(mode.Shipped(c.picture), c.shipped);
    }
    // Stage 9 and an album's first picture ship; no day does.
    stage.StageId = 9;
    album.ThemeStageId = 0;
    EXPECT_TRUE(GameModeInfo::Of(stage.Mode).Shipped(stage));
    EXPECT_TRUE(GameModeInfo::Of(album.Mode).Shipped(album));
    // "Next" ends at the last stage and after every day.
    stage.StageId = GameService::StageNum;
    EXPECT_FALSE(GameModeInfo::Of(stage.Mode).Next(stage));
    EXPECT_FALSE(GameModeInfo::Of(day.Mode).Next(day));
}

}  // namespace
}  // namespace game
