#pragma once
#include <cstdint>
#include <string>

#include "picgen/GeneratedPicture.h"
#include "picgen/VisionCheck.h"

namespace picgen {

// Makes a stage picture with its differences. Every difference changes one whole object
// visibly, also to a colour-blind player; the rectangles lie inside the picture, are at least
// `minPatch` pixels on each edge, keep a margin from each other and are spread over the picture.
// The same kind, seed and counts always give the same pixels.
class PictureGenerator {
public:
    struct Options {
        int differences = 7;
        int minPatch = 123;
        int margin = 8;         // pixels kept free between two rectangles
        double minDelta = 9.0;  // weakest mean colour change accepted inside a rectangle
        // Weakest mean lightness change accepted in each colour-vision view (VisionCheck);
        // 0 accepts changes seen only through hue.
        double minLightness = VisionCheck::kMinLightness;
    };

    static GeneratedPicture Generate(SceneKind kind, uint64_t seed, const Options& options);
};

}  // namespace picgen
