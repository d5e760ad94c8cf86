#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GameOptions.h"

namespace game {
namespace {

TEST(GameOptionsTest, ReadsTheCommandLine) {
    std::string error;
    const auto options = GameOptions::Parse(
        {"--headless", "--size", "768x1024", "--autoplay-stages", "3", "--data-dir", "/tmp/d"},
        error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->width, 768);
    EXPECT_EQ(options->height, 1024);
    // Asking for stages is asking for the game to play them.
    EXPECT_TRUE(options->autoplay);
    EXPECT_EQ(options->autoplayStages, 3);
    EXPECT_EQ(options->dataDir, "/tmp/d");
}

TEST(GameOptionsTest, RefusesBadValuesWithAMessage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "768"},          {"--size", "768x1024x2"},
        {"--size", "10x10"},        {"--size", "768x1024px"},
        {"--autoplay-stages", "0"}, {"--autoplay-wrong", "-1"},
        {"--frames", "many"},       {"--frames"},
        {"--no-such-option"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(GameOptions::Parse(args, error).has_value()) << args.front();
        EXPECT_FALSE(error.empty()) << args.front();
    }
}

}  // namespace
}  // namespace game
