// pictavo_preview: draws a stage atlas as the two pictures one above the other with every
// difference outlined and numbered, for checking content at a glance; `--vision` shows the
// pictures as a player with a colour-vision deficiency sees them.

#include <cstdio>
#include <optional>
#include <string>

#include "picgen/Atlas.h"
#include "picgen/ColourVision.h"
#include "picgen/PreviewRenderer.h"

// Exits with 2 for a command line it cannot use and with 1 when loading, drawing or saving fails.
int main(int argc, char** argv) {
    std::string atlasPath, outPath;
    // 0 keeps the sheet at the size the renderer gave it.
    int width = 0;
    picgen::Vision vision = picgen::Vision::Normal;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The follower test is part of the condition, so "--out" as the last argument matches no
        // option branch and falls through to the final else.
        if (a == "--out" && i + 1 < argc) {
            outPath = argv[++i];
        } else if (a == "--width" && i + 1 < argc) {
            width = std::atoi(argv[++i]);
        } else if (a == "--vision" && i + 1 < argc) {
            // After the increment argv[i] is the value itself, which is why the error message can
            // print argv[i].
            std::optional<picgen::Vision> v = picgen::ColourVision::Parse(argv[++i]);
            if (!v) {
                std::fprintf(stderr,
                             "pictavo_preview: unknown vision \"%s\"; use normal, protanopia, "
                             "deuteranopia, tritanopia or grey\n",
                             argv[i]);
                return 2;
            }
            vision = *v;
        } else if (atlasPath.empty() && a.rfind("--", 0) != 0) {
            // rfind with position 0 can match only at the start, so the test above is a prefix
            // test: the first argument without "--" becomes the atlas.
            atlasPath = a;
        } else {
            // An unknown option or a second path lands here. Emptying the path makes the check
            // after the loop print the usage text.
            atlasPath.clear();
            break;
        }
    }
    if (atlasPath.empty() || outPath.empty()) {
        std::fprintf(stderr,
                     "usage: pictavo_preview ATLAS.atlas --out FILE.png [--width PIXELS]\n"
                     "         [--vision normal|protanopia|deuteranopia|tritanopia|grey]\n");
        return 2;
    }
    picgen::Atlas atlas;
    std::string error;
    if (!picgen::Atlas::Load(atlasPath, &atlas, &error)) {
        std::fprintf(stderr, "pictavo_preview: %s\n", error.c_str());
        return 1;
    }
    picgen::Image sheet;
    if (!picgen::PreviewRenderer::Render(atlas, vision, &sheet, &error)) {
        std::fprintf(stderr, "pictavo_preview: %s: %s\n", atlasPath.c_str(), error.c_str());
        return 1;
    }
    // Shrinks but never enlarges. The height follows in whole pixels: a 1200x1700 sheet at width
    // 600 becomes 1700 * 600 / 1200 = 850 high.
    if (width > 0 && width < sheet.Width()) {
        sheet = sheet.Resized(width, sheet.Height() * width / sheet.Width());
    }
    if (!sheet.SavePng(outPath, &error)) {
        std::fprintf(stderr, "pictavo_preview: %s: %s\n", outPath.c_str(), error.c_str());
        return 1;
    }
    // One sprite is taken as the background and the rest as differences. The empty case is split
    // off because size() is unsigned and 0 - 1 would wrap to a huge count.
    size_t patches = atlas.Sprites().empty() ? 0 : atlas.Sprites().size() - 1;
    std::printf("pictavo_preview: %s, %zu differences, %s vision -> %s\n", atlasPath.c_str(),
                patches, picgen::ColourVision::ToString(vision), outPath.c_str());
    return 0;
}
