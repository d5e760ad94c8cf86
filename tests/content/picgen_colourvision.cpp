// Colour-vision safety of the differences: the simulation, the lightness check, the
// generator's refusal of hue-only changes and every stage the build makes.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "picgen/Atlas.h"
#include "picgen/ColourVision.h"
#include "picgen/PictureGenerator.h"
#include "picgen/StageAtlasBuilder.h"
#include "picgen/VisionCheck.h"

namespace {

using namespace picgen;

struct Rgb {
    uint8_t r, g, b;
};

double L(Vision v, Rgb c) {
    const uint8_t px[4] = {c.r, c.g, c.b, 255};
    return ColourVision::Lightness(v, px);
}

// The green (r = b = 40) whose greyscale lightness is closest to `c`'s: a pure hue swap.
Rgb EqualLightnessGreen(Rgb c) {
    Rgb best{40, 0, 40};
    for (int g = 0; g < 256; ++g) {
        Rgb t{40, static_cast<uint8_t>(g), 40};
        if (std::abs(L(Vision::Grey, t) - L(Vision::Grey, c)) <
            std::abs(L(Vision::Grey, best) - L(Vision::Grey, c))) {
            best = t;
        }
    }
    return best;
}

// A small scene in the generator's style: a pale backdrop and an outlined disc filled
// with `fill`, or no disc at all.
Image Disc(Rgb backdrop, std::optional<Rgb> fill, double cx = 80) {
    Image img(160, 140);
    img.Fill(backdrop.r, backdrop.g, backdrop.b, 255);
    if (!fill) return img;
    cairo_surface_t* s = img.CreateSurface();
    cairo_t* cr = cairo_create(s);
    cairo_arc(cr, cx, 70, 45, 0, 6.2832);
    cairo_set_source_rgb(cr, fill->r / 255.0, fill->g / 255.0, fill->b / 255.0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.13, 0.1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_destroy(cr);
    Image out = Image::FromSurface(s);
    cairo_surface_destroy(s);
    return out;
}

TEST(ColourVision, NeutralsKeepTheirLightnessInEveryView) {
    // The matrices' rows sum to one: a grey is seen as the same grey by every dichromat,
    // so only the hue-bearing part of a picture changes in the simulation.
    const struct {
        Rgb c;
        double lStar;
    } cases[] = {{{0, 0, 0}, 0.0}, {{119, 119, 119}, 50.0}, {{255, 255, 255}, 100.0}};
    for (const auto& t : cases) {
        for (Vision v : ColourVision::kDeficient) {
            EXPECT_NEAR(L(v, t.c), t.lStar, 0.3) << ColourVision::ToString(v);
            const uint8_t px[4] = {t.c.r, t.c.g, t.c.b, 200};
            uint8_t out[4];
            ColourVision::Simulate(v, px, out);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], t.c.r, 1) << ColourVision::ToString(v);
            EXPECT_EQ(out[3], 200);
        }
    }
    // Colour pairs that differ plainly for a normal eye and collapse for one dichromat
    // (its confusion line) but not for another.
    const struct {
        Vision vision;
        Rgb a, b;
        bool confused;
    } pairs[] = {
        {Vision::Deuteranopia, {200, 60, 40}, {90, 140, 40}, true},
        {Vision::Protanopia, {200, 60, 40}, {80, 95, 40}, true},
        {Vision::Tritanopia, {200, 60, 40}, {90, 140, 40}, false},
    };
    for (const auto& t : pairs) {
        const uint8_t a[4] = {t.a.r, t.a.g, t.a.b, 255}, b[4] = {t.b.r, t.b.g, t.b.b, 255};
        uint8_t sa[4], sb[4];
        const auto distance = [&](Vision v) {
            ColourVision::Simulate(v, a, sa);
            ColourVision::Simulate(v, b, sb);
            return std::abs(sa[0] - sb[0]) + std::abs(sa[1] - sb[1]) + std::abs(sa[2] - sb[2]);
        };
        if (t.confused)
            EXPECT_LT(distance(t.vision), distance(Vision::Normal) / 5) << ColourVision::ToString(t.vision);
        else
            EXPECT_GT(distance(t.vision), distance(Vision::Normal) / 2) << ColourVision::ToString(t.vision);
    }
}

TEST(ColourVision, ViewNamesParse) {
    for (Vision v : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia,
                     Vision::Grey}) {
        EXPECT_EQ(ColourVision::Parse(ColourVision::ToString(v)), v);
    }
    EXPECT_EQ(ColourVision::Parse("greyscale"), Vision::Grey);
    EXPECT_EQ(ColourVision::Parse("Deuteranopia"), std::nullopt);
    EXPECT_EQ(ColourVision::Parse(""), std::nullopt);
}

TEST(VisionCheck, HueOnlyChangesAreRefusedObjectChangesPass) {
    const Rgb sky{205, 228, 240}, red{215, 50, 45};
    const Rgb green = EqualLightnessGreen(red);
    ASSERT_NEAR(L(Vision::Grey, green), L(Vision::Grey, red), 1.0);
    const struct {
        const char* name;
        Image before, after;
        bool passes;
    } cases[] = {
        {"red disc turned green of the same lightness", Disc(sky, red), Disc(sky, green), false},
        {"green disc turned red of the same lightness", Disc(sky, green), Disc(sky, red), false},
        {"red disc removed", Disc(sky, red), Disc(sky, std::nullopt), true},
        {"red disc added", Disc(sky, std::nullopt), Disc(sky, red), true},
        {"red disc moved", Disc(sky, red), Disc(sky, red, 100), true},
        {"red disc turned dark blue", Disc(sky, red), Disc(sky, Rgb{30, 40, 120}), true},
        {"nothing changed", Disc(sky, red), Disc(sky, red), false},
    };
    for (const auto& t : cases) {
        VisionCheck::Result r = VisionCheck::Check(t.before, t.after);
        EXPECT_EQ(r.passed, t.passes) << t.name << ": weakest " << ColourVision::ToString(r.weakest)
                                      << " " << r.weakestLightness;
    }
    // The swap is refused because greyscale shows nothing, whatever the dichromat views say.
    VisionCheck::Result swap = VisionCheck::Check(Disc(sky, red), Disc(sky, green));
    EXPECT_GT(swap.changedPixels, 4000);
    EXPECT_EQ(swap.weakest, Vision::Grey);
    EXPECT_LT(swap.weakestLightness, 1.5);
}

TEST(VisionCheck, PhotographRegionWarningsNameTheFailingRegion) {
    const Rgb sky{205, 228, 240}, red{215, 50, 45};
    Image base(1000, 666), changed(1000, 666);
    base.Fill(sky.r, sky.g, sky.b, 255);
    base.Paste(Disc(sky, red), 100, 100);
    base.Paste(Disc(sky, red), 600, 300);
    changed = base;
    changed.Paste(Disc(sky, EqualLightnessGreen(red)), 100, 100);  // hue only
    changed.Paste(Disc(sky, std::nullopt), 600, 300);              // removed
    VisionCheck::Options opt;
    opt.changedLevel = 40;
    std::vector<std::string> w = VisionCheck::RegionWarnings(
        base, changed, {{100, 100, 160, 140}, {600, 300, 160, 140}}, opt);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].rfind("region 1 (picture [100, 426, 160, 140]) is hard to see with grey", 0), 0u)
        << w[0];
}

// The generator's own output: with the check every difference passes; without it the same
// seeds give hue-only recolours, so the check is what keeps them out.
TEST(PicgenColourVision, GeneratorRefusesHueOnlyDifferences) {
    int refusedWithoutCheck = 0;
    for (int s = 0; s < 2 * kSceneKindCount; ++s) {
        SceneKind kind = static_cast<SceneKind>(s % kSceneKindCount);
        PictureGenerator::Options opt;
        opt.differences = 7;
        GeneratedPicture safe = PictureGenerator::Generate(kind, 1000 + s, opt);
        ASSERT_EQ(safe.differences.size(), 7u);
        for (size_t i = 0; i < safe.differences.size(); ++i) {
            VisionCheck::Result r =
                VisionCheck::Check(safe.base.Crop(safe.differences[i].rect), safe.patches[i]);
            EXPECT_TRUE(r.passed) << ToString(kind) << " seed " << 1000 + s << " difference " << i
                                  << " " << ToString(safe.differences[i].kind) << " "
                                  << ColourVision::ToString(r.weakest) << " " << r.weakestLightness;
            EXPECT_GE(safe.differences[i].lightness, VisionCheck::kMinLightness);
        }
        opt.minLightness = 0;
        GeneratedPicture loose = PictureGenerator::Generate(kind, 1000 + s, opt);
        for (size_t i = 0; i < loose.differences.size(); ++i) {
            refusedWithoutCheck +=
                !VisionCheck::Check(loose.base.Crop(loose.differences[i].rect), loose.patches[i])
                     .passed;
        }
    }
    EXPECT_GT(refusedWithoutCheck, 0);
}

// Every picture atlas the build generated (stages, daily pictures, album pictures): each
// patch against the base under it.
TEST(PicgenColourVision, EveryBuiltDifferencePassesTheCheck) {
    std::string root = std::string(PICTAVO_CONTENT_DIR) + "/gen/pictures";
    std::ifstream file(root + "/manifest.json");
    if (!file) GTEST_SKIP() << "no generated pictures";
    nlohmann::json manifest = nlohmann::json::parse(file);
    std::vector<std::string> paths;
    for (const auto& a : manifest.at("atlases")) {
        if (a.contains("differences"))
            paths.push_back(root + "/" + a.at("path").get<std::string>());
    }
    ASSERT_GT(paths.size(), 0u);
    std::vector<std::string> failures;
    std::mutex mutex;
    size_t next = 0, differences = 0;
    auto worker = [&] {
        for (;;) {
            std::string path;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (next == paths.size()) return;
                path = paths[next++];
            }
            Atlas atlas;
            std::string error;
            std::vector<std::string> found;
            size_t checked = 0;
            if (!Atlas::Load(path, &atlas, &error)) {
                found.push_back(error);
            } else {
                const AtlasSprite* bg = nullptr;
                for (const AtlasSprite& s : atlas.Sprites()) {
                    if (!s.picture && !bg) bg = &s;
                }
                Image base = bg ? atlas.SpriteImage(*bg) : Image();
                for (const AtlasSprite& s : atlas.Sprites()) {
                    if (!s.picture || !bg) continue;
                    PixelRect r = StageAtlasBuilder::FromPictureFrame(*s.picture, base.Height());
                    VisionCheck::Result seen =
                        VisionCheck::Check(base.Crop(r), atlas.SpriteImage(s));
                    ++checked;
                    if (!seen.passed) {
                        found.push_back(s.name + ": " + ColourVision::ToString(seen.weakest) + " " +
                                        std::to_string(seen.weakestLightness));
                    }
                }
                if (!bg) found.push_back(path + ": no base picture");
            }
            std::lock_guard<std::mutex> lock(mutex);
            differences += checked;
            failures.insert(failures.end(), found.begin(), found.end());
        }
    };
    std::vector<std::thread> pool;
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    EXPECT_GE(differences, paths.size() * 5);
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

}  // namespace
