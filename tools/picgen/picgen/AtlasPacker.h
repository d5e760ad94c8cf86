#pragma once
#include <vector>

#include "picgen/PixelRect.h"

namespace picgen {

// Shelf packer for atlas pages: rectangles are placed left to right in rows, a new row
// when the current one is full. The page is as wide as the widest input rounded up to a
// multiple of four (at least `minWidth`) and exactly as high as needed.
class AtlasPacker {
public:
    struct Size {
        int w = 0;
        int h = 0;
    };
    struct Result {
        std::vector<PixelRect> rects;
        int width = 0;
        int height = 0;
    };

    static Result Pack(const std::vector<Size>& sizes, int minWidth = 1024, int padding = 2);
};

}  // namespace picgen
