/*
 * Turns the desktop command line into a GameOptions value. Parse walks the arguments once from
 * left to right, passing dates to ParseDate and server addresses to CheckServerUrl, and gives up
 * at the first bad argument with the reason in `error`. Settings that follow from others, such as
 * autoplay and the data folder, are settled only after the loop, so the order of the options does
 * not matter for them. The help text and the parser both ask DefaultDataDir, so the folder shown
 * is the one that would be used.
 */
#include "game/app/GameOptions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace game {

// Built on each call because the default data folder depends on the environment. The option names
// and the defaults 540x960 and 2 stages are written out by hand, so a change in Parse or in the
// struct has to be repeated here.
std::string GameOptions::Usage() {
    return "usage: pictavo [options]\n"
           "  --headless            run without a window (software rendering, no audio device)\n"
           "  --frames N            stop after N frames (headless or in a window)\n"
           "  --size WxH            window (or headless frame) size in pixels (default: the\n"
           "                        window's last size, else 540x960)\n"
           "  --data-dir DIR        keep settings, the download cache and logs in DIR\n"
           "                        (default: the user's data folder, " +
           DefaultDataDir().string() +
           ")\n"
           "  --resources DIR       the shipped resource tree (default: the built content)\n"
           "  --screenshot-dir DIR  write a PNG of every form that opens into DIR\n"
           "  --content-server URL  fetch the version documents and pictures from URL\n"
           "                        (http://, https:// or file://; default: the built content\n"
           "                        tree through file://; tools/serve prints one)\n"
           "  --shipped-only        play only what ships with the game: no version check, no\n"
           "                        downloads (the stages past the shipped ones stay locked)\n"
           "  --autoplay            play by itself (tutorial, a pinch, every difference at "
           "one-second\n"
           "                        steps), go on to the next stage, then home; exit 0 when every\n"
           "                        stage was won and home reached, 1 when a stage was lost\n"
           "  --autoplay-wrong N    with --autoplay: first make N wrong taps on empty picture "
           "parts\n"
           "  --autoplay-stages N   with --autoplay: stages to win before going home (default 2)\n"
           "  --autoplay-album N    play by itself the first N pictures of the first free album,\n"
           "                        in order from the album page (a new player wins the tutorial\n"
           "                        stage first), and end on the album; exit 0 when all were won\n"
           "  --ads MODE            none: no banners or interstitials, a rewarded action grants\n"
           "                        its reward after a short reward card (default); simulate:\n"
           "                        stand-in ad views, for developing the ad paths\n"
           "  --debug               developer mode: the developer panel opens at start, and F12\n"
           "                        opens it again (or brings it back when hidden)\n"
           "  --autoplay-daily N    play N days of the daily calendar by itself (today first,\n"
           "                        then earlier days, a month back when one is done), collect\n"
           "                        each cup won, then open the awards; exit 0 when all were won\n"
           "  --today YYYY-MM-DD    set the game clock's date (midday of that day)\n"
           "  --help                show this text\n";
}

// The length and dash positions are checked first because sscanf alone would take short fields
// such as 2024-1-5. The extra %c catches leftovers: "2024-02-1x" has the right shape but converts
// four fields instead of three and is refused.
std::optional<DateTime> GameOptions::ParseDate(const std::string& text, std::string& error) {
    int year = 0;
    int month = 0;
    int day = 0;
    char tail = '\0';
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) == 3;
    // The tests run left to right, so DaysInMonth is asked only about a month from 1 to 12.
    if (!shaped || year < 2000 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DateTime::DaysInMonth(year, month)) {
        error = "needs a calendar date YYYY-MM-DD, got '" + text + "'";
        return std::nullopt;
    }
    return DateTime(year, month, day);
}

// XDG_DATA_HOME wins over HOME, and a variable that is set but empty counts as unset. With
// HOME=/home/u alone the result is /home/u/.local/share/Pictavo; with neither, it is a folder
// under the current directory. The path is only computed here, not created.
std::filesystem::path GameOptions::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "Pictavo";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "Pictavo";
    }
    return std::filesystem::current_path() / "pictavo-data";
}

std::optional<std::string> GameOptions::CheckServerUrl(const std::string& url, std::string& error) {
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        error = "--content-server needs an http://, https:// or file:// address (" + why +
                "), got '" + url + "'";
        return std::nullopt;
    };
    // The unsigned type matters: where char is signed, UTF-8 bytes from 0x80 up would be negative
    // and be refused as control characters.
    for (const unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) return fail("no spaces or control characters");
    }
    // Every address of the server is this base followed by a path, so a query or a
    // fragment here would swallow the rest.
    if (url.find_first_of("?#") != std::string::npos) return fail("no query or fragment");
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return fail("no scheme");
    std::string scheme = url.substr(0, schemeEnd);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string rest = url.substr(schemeEnd + 3);
    if (scheme == "file") {
        if (rest.empty() || rest.front() != '/') return fail("file:// needs an absolute path");
    } else if (scheme == "http" || scheme == "https") {
        // Without a slash find gives npos and substr keeps the whole rest. The port stays in
        // `host`, so ":8080/a" is refused for its missing name, while an '@' later in the path is
        // allowed.
        const std::string host = rest.substr(0, rest.find('/'));
        if (host.empty() || host.front() == ':' || host.find('@') != std::string::npos)
            return fail("a host name, without user or password");
    } else {
        return fail("unsupported scheme '" + scheme + "'");
    }
    std::string out = scheme + "://" + rest;
    if (out.back() != '/') out += '/';
    return out;
}

// `args` must not contain the program name, because the first element is already read as an
// option. When a valued option is repeated, the last one wins.
std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    GameOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it as an
        // option. The value is taken as it stands, even with a leading dash: "--frames -1" gets as
        // far as the number check and is refused there.
        const auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--shipped-only") {
            options.shippedOnly = true;
        } else if (arg == "--debug") {
            options.debug = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--today") {
            const auto v = value(arg.c_str());
            if (!v) return std::nullopt;
            options.today = ParseDate(*v, error);
            if (!options.today) {
                error = "--today: " + error;
                return std::nullopt;
            }
        } else if (arg == "--frames" || arg == "--autoplay-wrong" || arg == "--autoplay-stages" ||
                   arg == "--autoplay-album" || arg == "--autoplay-daily") {
            const auto v = value(arg.c_str());
            if (!v) return std::nullopt;
            char* end = nullptr;
            const long n = std::strtol(v->c_str(), &end, 10);
            // Refuses text without digits, trailing characters as in "12x", and negatives. The
            // upper limit keeps the cast to int exact, and strtol's clamped result for an
            // overflowing number falls outside it too.
            if (end == v->c_str() || *end != '\0' || n < 0 || n > 1'000'000'000) {
                error = arg + " needs a whole number, got '" + *v + "'";
                return std::nullopt;
            }
            // Zero stays valid for --frames and --autoplay-wrong. In the assignment below,
            // --autoplay-stages is the fallback branch, so a new counted option needs a branch of
            // its own or it would overwrite that field.
            if ((arg == "--autoplay-stages" || arg == "--autoplay-album" ||
                 arg == "--autoplay-daily") &&
                n < 1) {
                error = arg + " needs at least 1";
                return std::nullopt;
            }
            (arg == "--frames"           ? options.frames
             : arg == "--autoplay-wrong" ? options.autoplayWrong
             : arg == "--autoplay-album" ? options.autoplayAlbum
             : arg == "--autoplay-daily" ? options.autoplayDaily
                                         : options.autoplayStages) = static_cast<int>(n);
        } else if (arg == "--content-server") {
            const auto v = value(arg.c_str());
            if (!v) return std::nullopt;
            const auto url = CheckServerUrl(*v, error);
            if (!url) return std::nullopt;
            options.contentServer = *url;
        } else if (arg == "--ads") {
            const auto v = value(arg.c_str());
            if (!v) return std::nullopt;
            const auto ads = ParseDesktopAds(*v);
            if (!ads) {
                error = "--ads needs none or simulate, got '" + *v + "'";
                return std::nullopt;
            }
            options.ads = *ads;
        } else if (arg == "--size") {
            const auto v = value(arg.c_str());
            if (!v) return std::nullopt;
            int w = 0;
            int h = 0;
            char tail = '\0';
            // Exactly two conversions are wanted: "800x600" gives 2, while "800x600px" also fills
            // `tail`, gives 3 and is refused.
            if (std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 ||
                w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT between 64 and 8192 pixels, got '" + *v + "'";
                return std::nullopt;
            }
            options.width = w;
            options.height = h;
            // A separate flag is needed because an explicit 540x960 looks the same as the
            // defaults.
            options.sizeGiven = true;
        } else if (arg == "--data-dir" || arg == "--resources" || arg == "--screenshot-dir") {
            const auto v = value(arg.c_str());
            if (!v) return std::nullopt;
            if (arg == "--data-dir") options.dataDir = *v;
            if (arg == "--resources") options.resourceDir = *v;
            if (arg == "--screenshot-dir") options.screenshotDir = *v;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // A count above zero switches autoplay on by itself; "--autoplay-wrong 0" does not.
    if (options.autoplayWrong > 0 || options.autoplayDaily > 0) options.autoplay = true;
    // The stage count defaults to 2, so its value cannot tell whether the option was given; the
    // raw arguments are searched instead.
    if (std::find(args.begin(), args.end(), "--autoplay-stages") != args.end())
        options.autoplay = true;
    if (options.autoplayAlbum > 0) options.autoplay = true;
    // Other paths that were not given go back empty, and contentDir has no option here, so the
    // caller must fill them.
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    return options;
}

}  // namespace game
