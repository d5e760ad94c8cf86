#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/app/Autoplay.h"
#include "game/app/GameApplication.h"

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
        if (game.GetAutoplay() != nullptr) {
            m_TapToResult = game.GetAutoplay()->DecidedTime() - game.GetAutoplay()->LastTapTime();
        }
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
};

TEST_F(AutoplayTest, PlaysTheTutorialStageToTheWinAndStoresTheCrown) {
    EXPECT_EQ(Play(0), 0);
    const auto record = PlayerRecord();
    EXPECT_EQ(record["FinishGuide"], nlohmann::json::array({true}));
    ASSERT_FALSE(record["StageList"].empty());
    EXPECT_EQ(record["StageList"][0]["StageId"], 1);
    EXPECT_GE(record["StageList"][0]["StarNum"].get<int>(), 1);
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
