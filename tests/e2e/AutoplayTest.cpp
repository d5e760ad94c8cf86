#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/app/Autoplay.h"
#include "game/app/GameApplication.h"
#include "game/gameplay/GameService.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Runs the game as `pictavo --headless --autoplay [--autoplay-wrong N]` on a fresh data
// folder and reads back the player record the run left on disk.
class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("pictavo-autoplay-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    int Play(int wrongTaps) {
        GameOptions options;
        options.headless = true;
        options.autoplay = true;
        options.autoplayWrong = wrongTaps;
        options.dataDir = m_Dir;
        options.contentDir = PICTAVO_CONTENT_DIR;
        GameApplication game(options);
        EXPECT_TRUE(game.Init());
        const int code = game.Run();
        if (const Autoplay* autoplay = game.GetAutoplay(); autoplay != nullptr) {
            m_TapToResult = autoplay->DecidedTime() - autoplay->LastTapTime();
            m_StagesWon = autoplay->StagesWon();
            m_ReachedHome = autoplay->ReachedHome();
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
