// Finding the changed regions of a photograph pair.

#include <gtest/gtest.h>

#include "picgen/RegionFinder.h"

namespace {

using namespace picgen;

// A noisy gradient "photograph", so the finder has to see past small changes.
Image Photo() {
    Image img(1000, 666);
    for (int y = 0; y < 666; ++y) {
        for (int x = 0; x < 1000; ++x) {
            uint8_t* p = img.Pixel(x, y);
            int noise = static_cast<int>((x * 7919u + y * 104729u) % 11) - 5;
            p[0] = static_cast<uint8_t>(60 + x / 8 + noise);
            p[1] = static_cast<uint8_t>(90 + y / 6 + noise);
            p[2] = static_cast<uint8_t>(140 + noise);
            p[3] = 255;
        }
    }
    return img;
}

void Blot(Image& img, int x, int y, int w, int h) {
    for (int yy = y; yy < y + h; ++yy) {
        for (int xx = x; xx < x + w; ++xx) {
            uint8_t* p = img.Pixel(xx, yy);
            p[0] = 240, p[1] = 40, p[2] = 40;
        }
    }
}

TEST(StagemakerRegions, FindsEachKnownChangeGrownToTheMinimum) {
    Image base = Photo();
    Image changed = base;
    Blot(changed, 100, 100, 40, 30);    // small: grows to the minimum
    Blot(changed, 600, 300, 180, 140);  // large: keeps its size plus padding
    Blot(changed, 400, 560, 20, 20);
    Blot(changed, 424, 560, 20, 20);  // close to the previous one: merged with it
    RegionFinder::Options opt;
    std::vector<RegionFinder::Region> regions = RegionFinder::Find(base, changed, opt);
    ASSERT_EQ(regions.size(), 3u);
    const PixelRect known[] = {{100, 100, 40, 30}, {400, 560, 44, 20}, {600, 300, 180, 140}};
    for (size_t i = 0; i < 3; ++i) {
        const PixelRect& r = regions[i].rect;
        EXPECT_TRUE(known[i].Inside(r)) << i;
        EXPECT_GE(r.w, opt.minPatch);
        EXPECT_GE(r.h, opt.minPatch);
        EXPECT_TRUE(r.Inside({0, 0, 1000, 666}));
        EXPECT_LE(r.w, std::max(opt.minPatch, known[i].w + 2 * opt.pad + 2)) << i;
    }
    EXPECT_FALSE(regions[0].rect.Overlaps(regions[1].rect));
}

TEST(StagemakerRegions, RefusesIdenticalPicturesAndDifferentSizes) {
    Image base = Photo();
    EXPECT_TRUE(RegionFinder::Find(base, base, {}).empty());
    Image noisy = base;
    noisy.Pixel(500, 300)[0] ^= 0x80;  // one stray pixel is noise, not a difference
    EXPECT_TRUE(RegionFinder::Find(base, noisy, {}).empty());
    EXPECT_TRUE(RegionFinder::Find(base, base.Resized(500, 333), {}).empty());
}

}  // namespace
