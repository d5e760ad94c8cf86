/*
 * Measures how visible a change stays when colours are seen with a colour vision deficiency or in
 * grey. Check finds the changed pixels, averages their lightness change for each view and judges
 * by the weakest view. RegionWarnings runs Check on matching crops of two pictures and words a
 * message for each failure.
 */
#include "picgen/VisionCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "picgen/StageAtlasBuilder.h"

namespace picgen {

VisionCheck::Result VisionCheck::Check(const Image& before, const Image& after,
                                       const Options& options) {
    Result result;
    const int w = std::min(before.Width(), after.Width());
    const int h = std::min(before.Height(), after.Height());
    std::array<double, ColourVision::kDeficient.size()> sums{};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* a = before.Pixel(x, y);
            const uint8_t* b = after.Pixel(x, y);
            int d = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
            // The largest of the three channel changes decides. With the default level, a change
            // of 24 is ignored and 25 counts.
            if (d <= options.changedLevel) continue;
            ++result.changedPixels;
            for (size_t v = 0; v < sums.size(); ++v) {
                Vision vision = ColourVision::kDeficient[v];
                // Absolute values keep lighter and darker pixels from cancelling out.
                sums[v] += std::abs(ColourVision::Lightness(vision, a) -
                                    ColourVision::Lightness(vision, b));
            }
        }
    }
    result.weakestLightness = std::numeric_limits<double>::max();
    for (size_t v = 0; v < sums.size(); ++v) {
        // Dividing by the changed pixels, not the whole area, keeps a small change in a large
        // region from being diluted.
        result.lightness[v] = result.changedPixels > 0 ? sums[v] / result.changedPixels : 0.0;
        // On a tie the earlier view in kDeficient stays the weakest.
        if (result.lightness[v] < result.weakestLightness) {
            result.weakestLightness = result.lightness[v];
            result.weakest = ColourVision::kDeficient[v];
        }
    }
    // Identical pictures fail, since there is no change to see.
    result.passed = result.changedPixels > 0 && result.weakestLightness >= options.minLightness;
    return result;
}

std::vector<std::string> VisionCheck::RegionWarnings(const Image& base, const Image& changed,
                                                     const std::vector<PixelRect>& regions,
                                                     const Options& options) {
    std::vector<std::string> warnings;
    for (size_t i = 0; i < regions.size(); ++i) {
        Result seen = Check(base.Crop(regions[i]), changed.Crop(regions[i]), options);
        if (seen.passed) continue;
        // The crop uses image pixels, but the message gives the rectangle with y up.
        PixelRect p = StageAtlasBuilder::ToPictureFrame(regions[i], base.Height());
        char line[256];
        std::snprintf(line, sizeof line,
                      "region %zu (picture [%d, %d, %d, %d]) is hard to see with %s: mean "
                      "lightness change %.1f, under %.1f; change its brightness, not only its hue",
                      i + 1, p.x, p.y, p.w, p.h, ColourVision::ToString(seen.weakest),
                      seen.weakestLightness, options.minLightness);
        warnings.push_back(line);
    }
    return warnings;
}

}  // namespace picgen
