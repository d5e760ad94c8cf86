// Pictavo: the desktop entry point.

#include <cstdio>
#include <string>
#include <vector>

#include "game/app/GameApplication.h"
#include "game/app/GameOptions.h"

// Exit codes: 2 for arguments that don't parse, with the reason and usage on stderr; 1 when Init
// fails; 0 after help; otherwise whatever Run returns.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = game::GameOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "pictavo: %s\n%s", error.c_str(), game::GameOptions::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", game::GameOptions::Usage().c_str());
        return 0;
    }
    // Built only after the help check, so asking for usage starts nothing.
    game::GameApplication application(*options);
    if (!application.Init()) return 1;
    return application.Run();
}
