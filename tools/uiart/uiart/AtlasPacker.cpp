/*
 * Lays sprites out in rows called shelves. Pack sorts indices rather than sizes, so each place
 * lands at its sprite's original position in the result. ChooseWidth offers a page width
 * beforehand from the total area.
 */
#include "uiart/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace uiart {

AtlasPacker::Result AtlasPacker::Pack(const std::vector<Size>& sizes, int pageWidth, int gap) {
    Result result;
    result.places.resize(sizes.size());
    // Widening first guarantees that a sprite starting a shelf fits.
    for (const auto& s : sizes) pageWidth = std::max(pageWidth, s.w + 2 * gap);
    result.width = pageWidth;
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties keep the list order, so the same list always packs the same way.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].h != sizes[b].h) return sizes[a].h > sizes[b].h;
        return sizes[a].w > sizes[b].w;
    });
    int x = gap, y = gap, shelf = 0;
    for (size_t i : order) {
        const Size& s = sizes[i];
        if (x + s.w + gap > pageWidth) {
            y += shelf + gap;
            x = gap;
            shelf = 0;
        }
        result.places[i] = {x, y};
        x += s.w + gap;
        shelf = std::max(shelf, s.h);
    }
    // With y 2, shelf 30 and gap 2, the used height 34 becomes 36.
    result.height = ((y + shelf + gap) + 3) / 4 * 4;
    return result;
}

int AtlasPacker::ChooseWidth(const std::vector<Size>& sizes, int gap) {
    long area = 0;
    for (const auto& s : sizes) area += static_cast<long>(s.w + gap) * (s.h + gap);
    for (int width : {512, 1024}) {
        // A quarter is added for space lost on shelves, so 512 serves areas up to 209715.
        if (area * 5 / 4 <= static_cast<long>(width) * width) return width;
    }
    return 2048;
}

}  // namespace uiart
