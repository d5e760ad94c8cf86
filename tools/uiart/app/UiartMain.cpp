// pictavo_uiart: draws the UI atlases from the sprite list.
//
//   pictavo_uiart [--list sprites.txt] --out DIR [--sheets DIR]
//
// Writes DIR/Assets/GameMain/QKResources/Modules/{Atlas}/Atlas/{Atlas}.atlas + .png for
// every atlas of the list; with --sheets also a contact sheet ui_{Atlas}.png per atlas.

#include <cstdio>
#include <string>
#include <vector>

#include "uiart/ContactSheet.h"
#include "uiart/SpriteList.h"
#include "uiart/UiArtBuilder.h"

// Options are parsed first and nothing is drawn until they are complete. Bad or missing options
// return 2, and a failed load, build or contact sheet returns 1 with the reason on stderr.
int main(int argc, char** argv) {
    std::string list = uiart::SpriteList::DefaultPath().string(), out, sheets;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value fails every branch below and ends at the usage
        // text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--list" && hasValue) {
            list = argv[++i];
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--sheets" && hasValue) {
            sheets = argv[++i];
        } else {
            std::fprintf(stderr, "usage: pictavo_uiart [--list FILE] --out DIR [--sheets DIR]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "pictavo_uiart: --out is required\n");
        return 2;
    }
    std::vector<uiart::SpriteSpec> specs;
    std::string error;
    if (!uiart::SpriteList::Load(list, specs, error)) {
        std::fprintf(stderr, "pictavo_uiart: %s\n", error.c_str());
        return 1;
    }
    // BuildAll hands its atlases back here, so the summary and the contact sheets use them without
    // building again.
    std::vector<uiart::UiAtlas> built;
    if (!uiart::UiArtBuilder::BuildAll(specs, out, &built, error)) {
        std::fprintf(stderr, "pictavo_uiart: %s\n", error.c_str());
        return 1;
    }
    for (const auto& atlas : built) {
        std::printf("%-8s %4zu sprites  %d x %d\n", atlas.Name().c_str(), atlas.Sprites().size(),
                    atlas.Width(), atlas.Height());
        if (sheets.empty()) continue;
        // This runs once per atlas, which is harmless because an existing directory is not an
        // error for create_directories.
        std::filesystem::create_directories(sheets);
        const auto png = std::filesystem::path(sheets) / ("ui_" + atlas.Name() + ".png");
        // The first failed sheet ends the run, and sheets written for earlier atlases stay on
        // disk.
        if (!uiart::ContactSheet::Write(atlas, png, error)) {
            std::fprintf(stderr, "pictavo_uiart: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
