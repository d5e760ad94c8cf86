// pictavo_gallery: shows every engine widget on one screen, or the framework widgets.
//   --page NAME         "engine" (default) or "framework"
//   --headless          no window (dummy video driver, software renderer)
//   --screenshot FILE   write a PNG after the frames have run, then exit
//   --frames N          frames to run before the screenshot (default 45)
//   --templates DIR     where gallery.prefab lives (default: the source tree's assets)

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Screenshot.h"
#include "gallery/FrameworkGalleryScene.h"
#include "gallery/GalleryScene.h"

#ifndef PICTAVO_GALLERY_TEMPLATES
#define PICTAVO_GALLERY_TEMPLATES "assets/templates"
#endif

namespace {

struct Options {
    bool headless = false;
    std::string screenshot;
    int frames = 45;
    std::string templates = PICTAVO_GALLERY_TEMPLATES;
    std::string page = "engine";
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            o.frames = std::atoi(argv[++i]);
            if (o.frames < 1) return false;
        } else if (arg == "--page" && hasValue) {
            o.page = argv[++i];
            if (o.page != "engine" && o.page != "framework") return false;
        } else if (arg == "--templates" && hasValue) {
            o.templates = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: pictavo_gallery [--page engine|framework] [--headless] "
                     "[--screenshot FILE] [--frames N] [--templates DIR]\n");
        return 2;
    }
    if (options.headless) setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::AppConfig config;
    config.title = "Pictavo widget gallery";
    config.headless = options.headless;
    config.audio = !options.headless;
    config.clearColor = engine::Color::FromBytes(0x2D, 0x2A, 0x32);
    engine::App app(config);
    if (!app.Ok()) return 1;
    gallery::GalleryScene scene(app, options.templates);
    gallery::FrameworkGalleryScene framework(app, options.templates);
    std::string error;
    const bool built =
        options.page == "framework" ? framework.Build(error) : scene.Build(error);
    if (!built) {
        std::fprintf(stderr, "pictavo_gallery: %s\n", error.c_str());
        return 1;
    }
    if (options.screenshot.empty() && !options.headless) return app.Run();
    app.StepFrames(options.frames);
    if (!options.screenshot.empty() && !engine::Screenshot::SaveFrame(options.screenshot)) {
        std::fprintf(stderr, "pictavo_gallery: could not write %s\n", options.screenshot.c_str());
        return 1;
    }
    return 0;
}
