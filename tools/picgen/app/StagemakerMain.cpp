// pictavo_stagemaker: makes a stage atlas from two photographs, the original and the
// changed version, by finding the regions where they differ.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "picgen/AtlasNames.h"
#include "picgen/ContentConfig.h"
#include "picgen/RegionFinder.h"
#include "picgen/Scene.h"
#include "picgen/StageAtlasBuilder.h"
#include "picgen/VisionCheck.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: pictavo_stagemaker BASE.png CHANGED.png --id N --out DIR\n"
                 "         [--tables DIR] [--threshold 0-255] [--min-size PIXELS]\n");
    return 2;
}

}  // namespace

// Exits with 2 when the arguments or the two pictures cannot be used, and with 1 when the finished
// atlas cannot be saved. Warnings and notes leave the result at 0.
int main(int argc, char** argv) {
    std::string basePath, changedPath, outDir, tables;
    int id = 0;
    picgen::RegionFinder::Options options;
    // 0 stands for "not given"; the smallest patch then comes from the config.
    int minSize = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--id" && hasValue) {
            id = std::atoi(argv[++i]);
        } else if (a == "--out" && hasValue) {
            outDir = argv[++i];
        } else if (a == "--tables" && hasValue) {
            tables = argv[++i];
        } else if (a == "--threshold" && hasValue) {
            options.threshold = std::atoi(argv[++i]);
        } else if (a == "--min-size" && hasValue) {
            minSize = std::atoi(argv[++i]);
        } else if (a.rfind("--", 0) == 0) {
            // Tested before the plain paths, so a misspelt option, or one lacking its value, is
            // not mistaken for a picture file.
            return Usage();
        } else if (basePath.empty()) {
            // Order decides the roles: the first plain argument is the original, the second the
            // changed picture, and a third is refused.
            basePath = a;
        } else if (changedPath.empty()) {
            changedPath = a;
        } else {
            return Usage();
        }
    }
    // A missing id stays 0 and atoi turns text into 0, so the test for a positive id catches both.
    if (basePath.empty() || changedPath.empty() || outDir.empty() || id <= 0) return Usage();
    // Without --tables a default-built config supplies the smallest patch size.
    picgen::ContentConfig config =
        tables.empty() ? picgen::ContentConfig() : picgen::ContentConfig::Load(tables);
    options.minPatch = minSize > 0 ? minSize : config.MinPatchSize();

    picgen::Image base, changed;
    std::string error;
    if (!picgen::Image::LoadPng(basePath, &base, &error)) {
        std::fprintf(stderr, "pictavo_stagemaker: %s: %s\n", basePath.c_str(), error.c_str());
        return 2;
    }
    if (!picgen::Image::LoadPng(changedPath, &changed, &error)) {
        std::fprintf(stderr, "pictavo_stagemaker: %s: %s\n", changedPath.c_str(), error.c_str());
        return 2;
    }
    // Compared before scaling: once both pictures are resized to the scene size a mismatch would
    // no longer show, and the finder would report shifted content as differences.
    if (base.Width() != changed.Width() || base.Height() != changed.Height()) {
        std::fprintf(stderr,
                     "pictavo_stagemaker: the pictures differ in size (%dx%d and %dx%d); both "
                     "must be the same size\n",
                     base.Width(), base.Height(), changed.Width(), changed.Height());
        return 2;
    }
    const int W = picgen::Scene::kWidth, H = picgen::Scene::kHeight;
    if (base.Width() != W || base.Height() != H) {
        // The ratio test multiplies crosswise to stay in integers and allows 2 percent. For a 3:2
        // target taken as W = 3 and H = 2, a 1600x1000 picture gives |3200 - 3000| = 200, above
        // 3000 / 50 = 60, so the note is printed; 1500x1010 gives 30 and passes quietly.
        std::printf("scaling %dx%d to %dx%d%s\n", base.Width(), base.Height(), W, H,
                    std::abs(base.Width() * H - base.Height() * W) > base.Height() * W / 50
                        ? " (the aspect ratio changes; crop to 3:2 first to avoid stretching)"
                        : "");
        base = base.Resized(W, H);
        changed = changed.Resized(W, H);
    }
    // Both pictures become opaque, so from here on they can differ in colour only and no patch
    // carries transparency from its PNG into the atlas.
    for (picgen::Image* img : {&base, &changed}) {
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) img->Pixel(x, y)[3] = 255;
        }
    }
    std::vector<picgen::RegionFinder::Region> regions =
        picgen::RegionFinder::Find(base, changed, options);
    if (regions.empty()) {
        std::fprintf(stderr, "pictavo_stagemaker: no difference found between %s and %s\n",
                     basePath.c_str(), changedPath.c_str());
        return 2;
    }
    std::vector<picgen::Image> patches;
    std::vector<picgen::PixelRect> rects;
    std::vector<std::string> names;
    // rects, patches and names run in parallel: entry i of each describes the same region, and
    // Build receives them in that order. Names count from 1, so region 0 gets number 1.
    for (size_t i = 0; i < regions.size(); ++i) {
        rects.push_back(regions[i].rect);
        // Cut from the changed picture, while the original serves as the background; drawing the
        // patch at its rect therefore brings the change back.
        patches.push_back(changed.Crop(regions[i].rect));
        names.push_back(picgen::AtlasNames::StageFg(id, static_cast<int>(i) + 1));
    }
    picgen::Atlas atlas = picgen::StageAtlasBuilder::Build(base, patches, rects,
                                                           picgen::AtlasNames::StageBg(id), names);
    std::string name = picgen::AtlasNames::StageAtlas(id);
    if (!atlas.Save(outDir, name, &error)) {
        std::fprintf(stderr, "pictavo_stagemaker: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu regions (minimum edge %d px)\n", name.c_str(), regions.size(),
                options.minPatch);
    for (size_t i = 0; i < regions.size(); ++i) {
        // Printed in the picture frame, which is worked out from the region's rect and the picture
        // height, not in the pixel coordinates the finder used.
        picgen::PixelRect p = picgen::StageAtlasBuilder::ToPictureFrame(regions[i].rect, H);
        std::printf("  %2zu  picture [%d, %d, %d, %d]  %ld changed pixels\n", i + 1, p.x, p.y, p.w,
                    p.h, regions[i].changedPixels);
    }
    // Photographs are the author's to choose, so a difference seen only through hue is
    // reported, not refused.
    picgen::VisionCheck::Options vision;
    // Uses the finder's threshold, so both steps agree on how large a change has to be to count.
    vision.changedLevel = options.threshold;
    for (const std::string& w : picgen::VisionCheck::RegionWarnings(base, changed, rects, vision)) {
        std::printf("warning: %s\n", w.c_str());
    }
    int expected = config.StageDifferences(id);
    // Skipped without tables, since the expected count would then come from a default config and
    // not from StageInfo. A mismatch is only noted; the atlas is already written.
    if (!tables.empty() && expected != static_cast<int>(regions.size())) {
        std::printf("note: StageInfo asks %d differences for stage %d\n", expected, id);
    }
    std::printf("wrote %s/%s.atlas and %s.png\n", outDir.c_str(), name.c_str(), name.c_str());
    return 0;
}
