#pragma once
#include <string>
#include <vector>

#include "picgen/Image.h"

namespace picgen {

// Finds where two versions of a photograph differ: a per-pixel colour difference above a
// noise threshold, closed and dilated so that the parts of one change join up, split into
// connected regions, nearby regions merged, specks dropped, and each region grown to the
// minimum tap size without running into another.
class RegionFinder {
public:
    struct Options {
        int threshold = 40;      // per-channel difference that counts as changed (0..255)
        int closeRadius = 3;     // fills pin holes and thin gaps inside one change
        int dilateRadius = 6;    // joins parts of one change that lie close together
        int mergeDistance = 16;  // regions nearer than this become one
        int minPixels = 40;      // smaller regions are noise
        int minPatch = 123;      // smallest rectangle edge, in pixels
        int pad = 4;             // room left around a change
    };
    struct Region {
        PixelRect rect;  // image pixels, top-left origin
        long changedPixels = 0;
    };

    static std::vector<Region> Find(const Image& base, const Image& changed,
                                    const Options& options);
};

}  // namespace picgen
