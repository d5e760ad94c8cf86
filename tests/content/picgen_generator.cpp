// Picture generation: determinism, the geometry of the differences, the names and the
// atlas form the game reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "picgen/AtlasNames.h"
#include "picgen/ContentConfig.h"
#include "picgen/ContentPlan.h"
#include "picgen/PictureGenerator.h"
#include "picgen/StageAtlasBuilder.h"
#include "picgen/TsvTable.h"

namespace {

using namespace picgen;

double MeanDelta(const Image& a, const Image& b) {
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            for (int c = 0; c < 3; ++c) sum += std::abs(a.Pixel(x, y)[c] - b.Pixel(x, y)[c]);
        }
    }
    return sum / (3.0 * a.Width() * a.Height());
}

TEST(PicgenGenerator, SameSeedGivesIdenticalAtlasBytes) {
    PictureGenerator::Options opt;
    opt.differences = 6;
    std::vector<std::string> names;
    for (int k = 1; k <= 6; ++k) names.push_back(AtlasNames::StageFg(3, k));
    auto make = [&] {
        GeneratedPicture p = PictureGenerator::Generate(SceneKind::Farm, 4242, opt);
        return StageAtlasBuilder::Build(p, AtlasNames::StageBg(3), names);
    };
    Atlas a = make(), b = make();
    EXPECT_EQ(a.IndexText("GameStage_3.png"), b.IndexText("GameStage_3.png"));
    EXPECT_TRUE(a.Page() == b.Page());
    GeneratedPicture other = PictureGenerator::Generate(SceneKind::Farm, 4243, opt);
    EXPECT_FALSE(other.base == PictureGenerator::Generate(SceneKind::Farm, 4242, opt).base);
}

// Every scene kind at the largest difference count the tables allow.
class PicgenEveryScene : public ::testing::TestWithParam<int> {};

TEST_P(PicgenEveryScene, DifferencesAreInsideDisjointLargeEnoughAndVisible) {
    SceneKind kind = static_cast<SceneKind>(GetParam());
    PictureGenerator::Options opt;
    opt.differences = 10;
    opt.minPatch = 123;
    GeneratedPicture p = PictureGenerator::Generate(kind, 900 + GetParam(), opt);
    ASSERT_EQ(p.differences.size(), 10u) << ToString(kind);
    const PixelRect picture{0, 0, 1000, 666};
    for (size_t i = 0; i < p.differences.size(); ++i) {
        const PixelRect& r = p.differences[i].rect;
        EXPECT_TRUE(r.Inside(picture)) << ToString(kind) << " patch " << i;
        EXPECT_GE(r.w, opt.minPatch);
        EXPECT_GE(r.h, opt.minPatch);
        EXPECT_EQ(p.patches[i].Width(), r.w);
        EXPECT_EQ(p.patches[i].Height(), r.h);
        EXPECT_GT(MeanDelta(p.patches[i], p.base.Crop(r)), 5.0) << ToString(kind) << " patch " << i;
        for (size_t j = i + 1; j < p.differences.size(); ++j) {
            EXPECT_FALSE(r.Expanded(1).Overlaps(p.differences[j].rect))
                << ToString(kind) << " patches " << i << " and " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, PicgenEveryScene, ::testing::Range(0, kSceneKindCount));

TEST(PicgenGenerator, AtlasRoundTripKeepsPatchesInThePictureFrame) {
    PictureGenerator::Options opt;
    opt.differences = 5;
    GeneratedPicture p = PictureGenerator::Generate(SceneKind::Seaside, 7, opt);
    std::vector<std::string> names;
    for (int k = 1; k <= 5; ++k) names.push_back(AtlasNames::StageFg(12, k));
    Atlas built = StageAtlasBuilder::Build(p, AtlasNames::StageBg(12), names);
    std::string dir = std::string(PICTAVO_TEST_OUTPUT_DIR) + "/picgen_roundtrip";
    std::string error;
    ASSERT_TRUE(built.Save(dir, "GameStage_12", &error)) << error;
    Atlas loaded;
    ASSERT_TRUE(Atlas::Load(dir + "/GameStage_12.atlas", &loaded, &error)) << error;
    ASSERT_EQ(loaded.Sprites().size(), 6u);
    EXPECT_EQ(loaded.Sprites()[0].name, "12_bg_stage");
    EXPECT_FALSE(loaded.Sprites()[0].picture.has_value());
    for (size_t i = 0; i < 5; ++i) {
        const AtlasSprite& s = loaded.Sprites()[i + 1];
        EXPECT_EQ(s.name, "12_fg_stage_" + std::to_string(i + 1));
        ASSERT_TRUE(s.picture.has_value());
        // Lower-left origin: the picture rectangle's y counts up from the bottom edge.
        EXPECT_EQ(*s.picture, StageAtlasBuilder::ToPictureFrame(p.differences[i].rect, 666));
        EXPECT_TRUE(loaded.SpriteImage(s) == p.patches[i]);
    }
}

TEST(PicgenGenerator, AtlasLoadErrorsNameTheFileAndReason) {
    std::string dir = std::string(PICTAVO_TEST_OUTPUT_DIR) + "/picgen_bad";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/Bad.atlas")
        << R"({"format":"pictavo-atlas","page":"../x.png","sprites":[]})";
    Atlas a;
    std::string error;
    EXPECT_FALSE(Atlas::Load(dir + "/Bad.atlas", &a, &error));
    EXPECT_EQ(error, "Bad.atlas: page name leaves the atlas folder");
    std::ofstream(dir + "/Broken.atlas") << "{not json";
    EXPECT_FALSE(Atlas::Load(dir + "/Broken.atlas", &a, &error));
    EXPECT_EQ(error, "Broken.atlas: not a JSON object");
}

TEST(PicgenNames, AtlasSpriteAndPathNames) {
    EXPECT_EQ(AtlasNames::StageSmallAtlas(9), "GameStageS_1");
    EXPECT_EQ(AtlasNames::StageSmallAtlas(10), "GameStageS_2");
    EXPECT_EQ(AtlasNames::StageSmallAtlas(18), "GameStageS_2");
    EXPECT_EQ(AtlasNames::StageSmallAtlas(19), "GameStageS_3");
    EXPECT_EQ(AtlasNames::ThemeAtlas(0, 0), "GameTheme_1_1");
    EXPECT_EQ(AtlasNames::ThemeBg(0, 0), "1_1_bg_Theme");
    EXPECT_EQ(AtlasNames::ThemeFg(2, 4, 3), "3_5_fg_Theme_3");
    EXPECT_EQ(AtlasNames::ThemeCover(1, 2), "2_3_TCover");
    EXPECT_EQ(AtlasNames::AllThemeCover(4), "TCover_5");
    EXPECT_EQ(AtlasNames::DailyAtlas(2023, 9, 5), "GameDaily_20230905");
    EXPECT_EQ(AtlasNames::AssetPath("GameStage_12"),
              "Assets/GameMain/QKResources/Modules/GameStage/Atlas/GameStage_12.atlas");
    EXPECT_EQ(
        AtlasNames::AssetPath("GameThemeCover_Theme"),
        "Assets/GameMain/QKResources/Modules/GameThemeCover/Atlas/GameThemeCover_Theme.atlas");
    EXPECT_EQ(AtlasNames::AssetPath("Plain"),
              "Assets/GameMain/QKResources/Modules/Plain/Atlas/Plain.atlas");
}

TEST(PicgenPlan, TablesDriveCountsNamesAndTheDailyCycle) {
    ContentConfig c;
    TsvTable::Parse("");  // an empty table parses to no rows
    c.stageNum = 20;
    c.dailyNum = 61;
    c.diffTargetNum = {{"1", 5}, {"2", 9}, {"GameDaily_20231031", 8}};
    c.themes = {{"Theme_Seaside", 4}};
    EXPECT_EQ(c.StageDifferences(2), 9);
    EXPECT_EQ(c.StageDifferences(8), 5);
    EXPECT_EQ(c.StageDifferences(9), 6);
    EXPECT_EQ(c.StageDifferences(16), 6);
    EXPECT_EQ(c.StageDifferences(17), 7);
    EXPECT_EQ(c.MinPatchSize(), 123);  // 132 design units over the 1.08 picture scale
    ContentPlan plan = ContentPlan::Make(c, 1);
    ASSERT_EQ(plan.pictures.size(), 20u + 61u + 4u);
    const ContentPlan::Picture& last = plan.pictures[20 + 60];
    EXPECT_EQ(last.atlas, "GameDaily_20231031");
    EXPECT_EQ(last.bgName, "31_bg_daily");
    EXPECT_EQ(last.fgNames.size(), 8u);
    EXPECT_EQ(last.fgNames.back(), "31_fg_daily_8");
    EXPECT_EQ(plan.pictures[20].fgNames.size(), 10u);  // no table row: 10
    EXPECT_EQ(plan.pictures[20 + 61 + 2].fgNames.size(), 6u);
    EXPECT_EQ(plan.pictures[20 + 61 + 3].fgNames.size(), 8u);
}

TEST(PicgenConfig, MalformedParametersKeepDefaultsWithWarnings) {
    std::string dir = std::string(PICTAVO_TEST_OUTPUT_DIR) + "/picgen_tables";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/ParamInfo.tsv")
        << "#\tParamInfo\n#\tId\t\tValue\n\t1\tx\tabc\n\t2\tx\t150\n"
           "\t3\tx\t2024|13\n\t4\tx\t1.4\n\t5\tx\t0.2\n\t6\tx\t0\n";
    ContentConfig c = ContentConfig::Load(dir);
    EXPECT_EQ(c.stageNum, 200);
    EXPECT_EQ(c.differentBtnMinSize, 150);
    EXPECT_EQ(c.MinPatchSize(), 139);
    EXPECT_EQ(c.dailyStartMonth, 9);
    EXPECT_EQ(c.dailyNum, 30);
    EXPECT_GE(c.warnings.size(), 3u);
}

// Over the content of the build, when it has been generated.
TEST(PicgenBuiltOutput, EveryStageAtlasHasItsDifferenceCount) {
    std::string root = std::string(PICTAVO_CONTENT_DIR) + "/gen/pictures";
    if (!std::filesystem::exists(root + "/manifest.json")) GTEST_SKIP() << "no generated pictures";
    ContentConfig c = ContentConfig::Load(std::string(PICTAVO_SOURCE_DIR) + "/assets/DataTables");
    for (int n = 1; n <= c.stageNum; ++n) {
        Atlas a;
        std::string error;
        ASSERT_TRUE(
            Atlas::Load(root + "/" + AtlasNames::AssetPath(AtlasNames::StageAtlas(n)), &a, &error))
            << error;
        ASSERT_NE(a.Find(AtlasNames::StageBg(n)), nullptr) << n;
        int patches = 0;
        for (const AtlasSprite& s : a.Sprites()) patches += s.picture.has_value();
        EXPECT_EQ(patches, c.StageDifferences(n)) << "stage " << n;
        for (int k = 1; k <= c.StageDifferences(n); ++k) {
            EXPECT_NE(a.Find(AtlasNames::StageFg(n, k)), nullptr) << n << "/" << k;
        }
    }
}

}  // namespace
