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
    // A desktop shows no ads unless asked to simulate them.
    EXPECT_EQ(options->ads, DesktopAds::None);
    // The developer panel needs asking for.
    EXPECT_FALSE(options->debug);
    EXPECT_TRUE(GameOptions::Parse({"--debug"}, error)->debug);
    EXPECT_EQ(GameOptions::Parse({"--ads", "simulate"}, error)->ads, DesktopAds::Simulate);
    EXPECT_EQ(GameOptions::Parse({"--ads", "none"}, error)->ads, DesktopAds::None);
}

TEST(GameOptionsTest, RefusesBadValuesWithAMessage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "768"},          {"--size", "768x1024x2"},
        {"--size", "10x10"},        {"--size", "768x1024px"},
        {"--autoplay-stages", "0"}, {"--autoplay-wrong", "-1"},
        {"--frames", "many"},       {"--frames"},
        {"--no-such-option"},       {"--ads", "banner"},
        {"--ads"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(GameOptions::Parse(args, error).has_value()) << args.front();
        EXPECT_FALSE(error.empty()) << args.front();
    }
}

TEST(GameOptionsTest, ContentServerTakesOnlyUsableAddresses) {
    struct Case {
        const char* url;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
        {"HTTPS://cdn.example.com/pictavo/", "https://cdn.example.com/pictavo/"},
        {"file:///srv/pictavo/server", "file:///srv/pictavo/server/"},
        {"ftp://example.com/", nullptr},
        {"127.0.0.1:8080", nullptr},
        {"http:///nohost", nullptr},
        {"http://user:secret@example.com/", nullptr},
        {"file://relative/path", nullptr},
        {"http://example.com/a b/", nullptr},
        {"http://example.com/?x=1", nullptr},
        {"http://example.com/\n", nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = GameOptions::Parse({"--content-server", c.url}, error);
        if (c.expected == nullptr) {
            EXPECT_FALSE(options.has_value()) << c.url;
            EXPECT_NE(error.find("--content-server"), std::string::npos) << c.url;
        } else {
            ASSERT_TRUE(options.has_value()) << c.url << ": " << error;
            EXPECT_EQ(options->contentServer, c.expected);
        }
    }
}

}  // namespace
}  // namespace game
