#pragma once
// The desktop command line of the game.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/DesktopAds.h"
#include "game/util/DateTime.h"

namespace game {

struct GameOptions {
    bool headless = false;
    // Headless runs stop after this many frames (0: until the game quits by itself).
    int frames = 0;
    std::filesystem::path dataDir;
    std::filesystem::path resourceDir;
    std::filesystem::path contentDir;
    std::filesystem::path screenshotDir;
    bool help = false;
    // Window (or headless frame) size in pixels; the design canvas scales into it.
    int width = 540;
    int height = 960;
    // --size was given: the window takes it rather than the size it had last time.
    bool sizeGiven = false;
    // The game plays by itself: stages in order, then home, and exits.
    bool autoplay = false;
    // With autoplay: wrong taps made first.
    int autoplayWrong = 0;
    // With autoplay: stages won before it goes home.
    int autoplayStages = 2;
    // With autoplay: pictures of the first free album to play in order (0: none).
    int autoplayAlbum = 0;
    // Autoplay of the daily calendar: days to play (0: none).
    int autoplayDaily = 0;
    // The game clock's date (midday of that day, UTC+8) instead of the device's.
    std::optional<DateTime> today;
    // Base address of the content server (CommonUrl and CommoTestUrl), ending in '/';
    // empty: the configured one.
    std::string contentServer;
    // No ads (rewards after the game's own reward card) or the simulated ad views.
    DesktopAds ads = DesktopAds::None;
    // Only the shipped tree: no version check and no downloads.
    bool shippedOnly = false;
    // Sets the configuration's debug flag: the developer panel opens at start and on F12.
    bool debug = false;

    // Parses argv; nullopt with `error` set for an unknown option or a missing value.
    static std::optional<GameOptions> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static std::string Usage();
    // Checks a content-server address: http://HOST[:PORT]/PATH, https://… or file:///PATH,
    // without spaces, query or fragment. Returns it ending in '/', or nullopt with `error`.
    static std::optional<std::string> CheckServerUrl(const std::string& url, std::string& error);
    // Reads a calendar date "YYYY-MM-DD" (years 2000 to 9999); nullopt with `error`.
    static std::optional<DateTime> ParseDate(const std::string& text, std::string& error);
    // The per-user data folder of the platform (~/.local/share/Pictavo on Linux).
    static std::filesystem::path DefaultDataDir();
};

}  // namespace game
