/*
 * Does integer arithmetic on half-open pixel ranges: x and y belong to the rectangle, while
 * Right() and Bottom() are the first column and row past it. A zero or negative size is allowed
 * and means empty, which Area, Union and Intersect take into account.
 */
#pragma once
#include <algorithm>

namespace picgen {

// An integer rectangle in image pixels, origin at the top-left corner, y downwards (the
// orientation of PNG files and of the drawing surface).
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool Empty() const { return w <= 0 || h <= 0; }
    long Area() const { return Empty() ? 0 : static_cast<long>(w) * h; }
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    // Rectangles that merely touch do not overlap: x 0, w 10 ends at 10, and a neighbour starting
    // at 10 fails o.x < Right().
    bool Overlaps(const PixelRect& o) const {
        return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
    }
    bool Inside(const PixelRect& outer) const {
        return x >= outer.x && y >= outer.y && Right() <= outer.Right() &&
               Bottom() <= outer.Bottom();
    }
    // A negative `by` shrinks the rectangle and can leave it empty.
    PixelRect Expanded(int by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
    PixelRect Intersect(const PixelRect& o) const {
        int l = std::max(x, o.x), t = std::max(y, o.y);
        int r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        // Disjoint inputs get size 0 rather than a negative size.
        return {l, t, std::max(0, r - l), std::max(0, b - t)};
    }
    PixelRect Union(const PixelRect& o) const {
        // An empty side is skipped, so its position cannot stretch the result.
        if (Empty()) return o;
        if (o.Empty()) return *this;
        int l = std::min(x, o.x), t = std::min(y, o.y);
        int r = std::max(Right(), o.Right()), b = std::max(Bottom(), o.Bottom());
        return {l, t, r - l, b - t};
    }
    double CenterX() const { return x + w * 0.5; }
    double CenterY() const { return y + h * 0.5; }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace picgen
