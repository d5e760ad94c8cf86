/*
 * Turns two equally sized images into a short list of rectangles around their differences. Find
 * builds a 0/1 mask of changed pixels, closes and dilates it, and lets Components box each
 * connected blob. Small blobs are dropped before merging, so specks cannot add up to a region. The
 * surviving boxes are then padded, merged, grown to the minimum size and sorted.
 */
#include "picgen/RegionFinder.h"

#include <algorithm>
#include <cstdlib>

namespace picgen {

namespace {

using Mask = std::vector<uint8_t>;

// Square dilation by `r` as two one-dimensional passes with running counts.
Mask Dilate(const Mask& m, int w, int h, int r) {
    if (r <= 0) return m;
    Mask tmp(m.size(), 0), out(m.size(), 0);
    for (int y = 0; y < h; ++y) {
        int count = 0;
        // Preloads the first r cells; the loop adds the cell at x + r and drops the one at x - r -
        // 1, so the count covers x - r to x + r. With r = 3, x = 0 sees cells 0 to 3. The sums
        // need mask values of 0 or 1.
        for (int x = 0; x < std::min(r, w); ++x) count += m[y * w + x];
        for (int x = 0; x < w; ++x) {
            if (x + r < w) count += m[y * w + x + r];
            if (x - r - 1 >= 0) count -= m[y * w + x - r - 1];
            tmp[y * w + x] = count > 0;
        }
    }
    for (int x = 0; x < w; ++x) {
        int count = 0;
        for (int y = 0; y < std::min(r, h); ++y) count += tmp[y * w + x];
        for (int y = 0; y < h; ++y) {
            if (y + r < h) count += tmp[(y + r) * w + x];
            if (y - r - 1 >= 0) count -= tmp[(y - r - 1) * w + x];
            out[y * w + x] = count > 0;
        }
    }
    return out;
}

// Eroding is dilating the complement and inverting again. Pixels outside the image do not count as
// background, so a blob touching the border is not eaten away from that side.
Mask Erode(const Mask& m, int w, int h, int r) {
    Mask inv(m.size());
    for (size_t i = 0; i < m.size(); ++i) inv[i] = !m[i];
    Mask d = Dilate(inv, w, h, r);
    for (size_t i = 0; i < d.size(); ++i) d[i] = !d[i];
    return d;
}

std::vector<RegionFinder::Region> Components(const Mask& grown, const Mask& raw, int w, int h) {
    std::vector<RegionFinder::Region> regions;
    std::vector<int> label(grown.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!grown[start] || label[start]) continue;
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        long changed = 0;
        stack.push_back(start);
        // Marking a pixel when it is pushed, not when it is popped, keeps it from entering the
        // stack twice.
        label[start] = 1;
        while (!stack.empty()) {
            int p = stack.back();
            stack.pop_back();
            int px = p % w, py = p / w;
            x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px),
            y1 = std::max(y1, py);
            // Counts raw changes, so pixels added by closing and dilation do not help a speck past
            // minPixels.
            changed += raw[p];
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = px + dx, ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    int q = ny * w + nx;
                    if (grown[q] && !label[q]) {
                        label[q] = 1;
                        stack.push_back(q);
                    }
                }
            }
        }
        regions.push_back({{x0, y0, x1 - x0 + 1, y1 - y0 + 1}, changed});
    }
    return regions;
}

PixelRect Grow(PixelRect r, int minSize, int w, int h) {
    if (r.w < minSize) {
        // Widens around the centre: w 50 with minSize 123 moves x left by 73 / 2 = 36.
        r.x -= (minSize - r.w) / 2;
        r.w = minSize;
    }
    if (r.h < minSize) {
        r.y -= (minSize - r.h) / 2;
        r.h = minSize;
    }
    // The size is capped first, so the upper bounds given to clamp cannot be negative. In an image
    // smaller than minSize the result is smaller too.
    r.w = std::min(r.w, w);
    r.h = std::min(r.h, h);
    r.x = std::clamp(r.x, 0, w - r.w);
    r.y = std::clamp(r.y, 0, h - r.h);
    return r;
}

// Joins regions whose rectangles come within `distance` of each other, until none do.
void Merge(std::vector<RegionFinder::Region>& regions, int distance) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < regions.size() && !merged; ++i) {
            for (size_t j = i + 1; j < regions.size(); ++j) {
                // With distance 16 a gap of 15 pixels joins and a gap of 16 does not; with 0 the
                // rectangles must really overlap.
                if (!regions[i].rect.Expanded(distance).Overlaps(regions[j].rect)) continue;
                regions[i].rect = regions[i].rect.Union(regions[j].rect);
                regions[i].changedPixels += regions[j].changedPixels;
                regions.erase(regions.begin() + static_cast<long>(j));
                merged = true;
                // The search starts over, because the larger union may now reach a region already
                // passed.
                break;
            }
        }
    }
}

}  // namespace

std::vector<RegionFinder::Region> RegionFinder::Find(const Image& base, const Image& changed,
                                                     const Options& o) {
    int w = base.Width(), h = base.Height();
    // Mismatched sizes give the same empty list as identical images.
    if (w != changed.Width() || h != changed.Height() || base.Empty()) return {};
    Mask raw(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* a = base.Pixel(x, y);
            const uint8_t* b = changed.Pixel(x, y);
            int d = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2]),
                              std::abs(a[3] - b[3])});
            // The largest channel difference decides, alpha included, and the threshold itself
            // does not count: at 40, a difference of 41 is the first change.
            raw[static_cast<size_t>(y) * w + x] = d > o.threshold;
        }
    }
    Mask closed = Erode(Dilate(raw, w, h, o.closeRadius), w, h, o.closeRadius);
    for (size_t i = 0; i < raw.size(); ++i) closed[i] = closed[i] || raw[i];
    Mask grown = Dilate(closed, w, h, o.dilateRadius);
    std::vector<Region> regions = Components(grown, raw, w, h);
    regions.erase(std::remove_if(regions.begin(), regions.end(),
                                 [&](const Region& r) { return r.changedPixels < o.minPixels; }),
                  regions.end());
    // The dilation widened every box; take it back before padding.
    for (Region& r : regions) {
        // With the defaults each side moves by -6 + 4 = -2 pixels.
        r.rect = r.rect.Expanded(-o.dilateRadius + o.pad);
        r.rect = r.rect.Intersect(base.Bounds());
    }
    Merge(regions, o.mergeDistance);
    // Growing to the minimum size can make neighbours meet; merge and grow until stable.
    for (int round = 0; round < 8; ++round) {
        for (Region& r : regions) r.rect = Grow(r.rect, o.minPatch, w, h);
        size_t before = regions.size();
        Merge(regions, 0);
        if (regions.size() == before) break;
    }
    std::sort(regions.begin(), regions.end(), [](const Region& a, const Region& b) {
        return a.rect.x != b.rect.x ? a.rect.x < b.rect.x : a.rect.y < b.rect.y;
    });
    return regions;
}

}  // namespace picgen
