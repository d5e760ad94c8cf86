#pragma once
#include <array>
#include <string>
#include <vector>

#include "picgen/ColourVision.h"
#include "picgen/Image.h"

namespace picgen {

// Decides whether a difference can be seen without telling hues apart: over the pixels it
// changes, the mean difference of CIE L* between the two pictures must reach a minimum
// when both are seen with protanopia, with deuteranopia, with tritanopia and in greyscale.
// A change that only swaps hues of the same lightness fails; removing, adding, moving or
// resizing an outlined object passes.
class VisionCheck {
public:
    // Smallest mean L* difference accepted in every view. A red/green swap at equal
    // lightness measures under 1 in greyscale; the generator's object changes measure
    // 20 and more, and a recolour that keeps the lightness falls below this.
    static constexpr double kMinLightness = 8.0;

    struct Options {
        int changedLevel = 24;  // a channel change above this makes a pixel part of the change
        double minLightness = kMinLightness;
    };
    struct Result {
        bool passed = false;
        long changedPixels = 0;
        std::array<double, ColourVision::kDeficient.size()> lightness{};  // per view, same order
        Vision weakest = Vision::Grey;  // the view with the smallest lightness difference
        double weakestLightness = 0.0;
    };

    // `before` and `after` are the same area of the two pictures, of equal size.
    static Result Check(const Image& before, const Image& after, const Options& options);
    static Result Check(const Image& before, const Image& after) {
        return Check(before, after, {});
    }
    // One warning per region of a photograph pair that fails, naming the region (numbered
    // from 1, its picture rectangle with the lower-left origin), the view and the measure.
    static std::vector<std::string> RegionWarnings(const Image& base, const Image& changed,
                                                   const std::vector<PixelRect>& regions,
                                                   const Options& options);
};

}  // namespace picgen
