/*
 * Places rectangles in input order without sorting, so result index i belongs to input i.
 */
#include "picgen/AtlasPacker.h"

#include <algorithm>

namespace picgen {

AtlasPacker::Result AtlasPacker::Pack(const std::vector<Size>& sizes, int minWidth, int padding) {
    Result result;
    int width = minWidth;
    for (const Size& s : sizes) width = std::max(width, s.w);
    // Rounds up to a multiple of four: 1025 becomes 1028, 1024 stays.
    width = (width + 3) / 4 * 4;
    int x = 0, y = 0, rowHeight = 0;
    for (const Size& s : sizes) {
        if (x > 0 && x + s.w > width) {
            y += rowHeight + padding;
            x = 0;
            rowHeight = 0;
        }
        result.rects.push_back({x, y, s.w, s.h});
        x += s.w + padding;
        rowHeight = std::max(rowHeight, s.h);
    }
    result.width = width;
    // The trailing row has no padding below it; an empty list still yields height 4.
    result.height = std::max(4, (y + rowHeight + 3) / 4 * 4);
    return result;
}

}  // namespace picgen
