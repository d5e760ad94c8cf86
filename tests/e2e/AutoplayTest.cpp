#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Image.h"
#include "engine/Node.h"
#include "game/app/Autoplay.h"
#include "game/app/GameApplication.h"
#include "game/gameplay/GameService.h"
#include "game/home/ThemeAtlasForm.h"
#include "game/home/ThemeBtn.h"
#include "game/ui/UIExtension.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Runs the game as `pictavo --headless --autoplay [--autoplay-wrong N] [--autoplay-album N]`
// on a fresh data folder and reads back the player record the run left on disk.
class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("pictavo-autoplay-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    int Play(int wrongTaps, int albumPictures = 0) {
        GameOptions options;
        options.headless = true;
        options.autoplay = true;
        options.autoplayWrong = wrongTaps;
        options.autoplayAlbum = albumPictures;
        options.dataDir = m_Dir;
        options.contentDir = PICTAVO_CONTENT_DIR;
        GameApplication game(options);
        EXPECT_TRUE(game.Init());
        const int code = game.Run();
        if (const Autoplay* autoplay = game.GetAutoplay(); autoplay != nullptr) {
            m_TapToResult = autoplay->DecidedTime() - autoplay->LastTapTime();
            m_StagesWon = autoplay->StagesWon();
            m_ReachedHome = autoplay->ReachedHome();
            m_ReachedAlbum = autoplay->ReachedAlbum();
            m_AlbumWon = autoplay->AlbumPicturesWon();
        }
        // The album the run ended on: which picture cells show a crown.
        m_CrownedCells.clear();
        if (auto* album =
                dynamic_cast<ThemeAtlasForm*>(UIExtension::GetUIForm(UIFormId::ThemeAtlasForm))) {
            for (ThemeBtn* cell : album->GetNode().GetComponentsInChildren<ThemeBtn>(false)) {
                if (cell->CrownImg()->GetNode().ActiveSelf())
                    m_CrownedCells.push_back(cell->StageId());
            }
            std::sort(m_CrownedCells.begin(), m_CrownedCells.end());
        }
        m_WonOnHome = GameService::Instance().WonStageIdList;
        return code;
    }

    nlohmann::json PlayerRecord() const {
        std::ifstream in(m_Dir / "settings.json");
        std::stringstream text;
        text << in.rdbuf();
        const auto settings = nlohmann::json::parse(text.str());
        const auto& values = settings.contains("values") ? settings["values"] : settings;
        return nlohmann::json::parse(values.at("PlayerData").get<std::string>());
    }

    fs::path m_Dir;
    double m_TapToResult = 0.0;
    int m_StagesWon = 0;
    bool m_ReachedHome = false;
    bool m_ReachedAlbum = false;
    int m_AlbumWon = 0;
    std::vector<int> m_CrownedCells;
    std::vector<int> m_WonOnHome;
};

TEST_F(AutoplayTest, WinsTheTutorialAndTheNextStageThenLandsHomeWithBothWon) {
    EXPECT_EQ(Play(0), 0);
    EXPECT_EQ(m_StagesWon, 2);
    EXPECT_TRUE(m_ReachedHome);
    // The home list the run ended on was built from the record it left.
    EXPECT_EQ(m_WonOnHome, (std::vector<int>{1, 2}));
    const auto record = PlayerRecord();
    EXPECT_EQ(record["FinishGuide"], nlohmann::json::array({true}));
    ASSERT_GE(record["StageList"].size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(record["StageList"][i]["StageId"], i + 1);
        EXPECT_GE(record["StageList"][i]["StarNum"].get<int>(), 1);
    }
}

// A second run on the same data starts as a returning player on the home screen, which it
// leaves by the first unsolved stage.
TEST_F(AutoplayTest, AReturningPlayerStartsFromHomeWithTheFirstUnsolvedStage) {
    ASSERT_EQ(Play(0), 0);
    EXPECT_EQ(Play(0), 0);
    EXPECT_TRUE(m_ReachedHome);
    EXPECT_EQ(m_WonOnHome, (std::vector<int>{1, 2, 3, 4}));
}

// A second game in the same process on another data folder is a new player: it reads its
// own record, not the one the first game left in memory.
TEST_F(AutoplayTest, ASecondRunInTheProcessReadsItsOwnRecord) {
    ASSERT_EQ(Play(0), 0);
    const fs::path first = m_Dir;
    m_Dir = first.string() + "-other";
    fs::remove_all(m_Dir);
    EXPECT_EQ(Play(0), 0);
    EXPECT_EQ(m_WonOnHome, (std::vector<int>{1, 2}));
    EXPECT_EQ(PlayerRecord()["StageList"].size(), 2u);
    fs::remove_all(m_Dir);
    m_Dir = first;
}

// A new player wins the tutorial, goes to the albums and plays the first three pictures of
// the first free album in order, ending on the album with their crowns.
TEST_F(AutoplayTest, AnAlbumRunPlaysTheFirstPicturesOfTheFirstFreeAlbum) {
    EXPECT_EQ(Play(0, 3), 0);
    EXPECT_EQ(m_StagesWon, 1);
    EXPECT_EQ(m_AlbumWon, 3);
    EXPECT_TRUE(m_ReachedAlbum);
    EXPECT_EQ(m_CrownedCells, (std::vector<int>{0, 1, 2}));
    const auto record = PlayerRecord();
    const auto& themes = record["ThemeUserList"];
    const auto album = std::find_if(themes.begin(), themes.end(),
                                    [](const nlohmann::json& t) { return t["ThemeId"] == 0; });
    ASSERT_NE(album, themes.end());
    EXPECT_GE((*album)["PlayedLvNum"].get<int>(), 2);
    ASSERT_EQ((*album)["LvCrownNum"].size(), 3u);
    for (const auto& crowns : (*album)["LvCrownNum"]) EXPECT_GE(crowns.get<int>(), 1);
}

TEST_F(AutoplayTest, ThreeWrongTapsLoseTheStageAfterTheTapLockWithNoCrown) {
    EXPECT_EQ(Play(3), 1);
    // The tap lock of 0.6666667 s, plus the frame the tap is read in and the frame the
    // request is delivered in.
    EXPECT_GE(m_TapToResult, 0.66);
    EXPECT_LE(m_TapToResult, 0.6666667 + 3.0 / 60.0 + 1e-6);
    const auto record = PlayerRecord();
    ASSERT_FALSE(record["StageList"].empty());
    EXPECT_EQ(record["StageList"][0]["StarNum"], 0);
}

}  // namespace
}  // namespace game
