#pragma once
#include <vector>

namespace uiart {

// Places rectangles on a page with shelf packing: tallest first, left to right, a gap
// between neighbours so filtering never bleeds one sprite into another.
class AtlasPacker {
public:
    struct Size {
        int w = 0;
        int h = 0;
    };
    struct Place {
        int x = 0;
        int y = 0;
    };
    struct Result {
        int width = 0;
        int height = 0;
        std::vector<Place> places;  // in the order of the sizes given
    };

    // Packs `sizes` onto a page `pageWidth` wide (widened to the widest sprite when needed);
    // the page height is what the shelves use, rounded up to a multiple of 4.
    static Result Pack(const std::vector<Size>& sizes, int pageWidth, int gap);
    // A page width that keeps the page roughly square: 512, 1024 or 2048.
    static int ChooseWidth(const std::vector<Size>& sizes, int gap);
};

}  // namespace uiart
