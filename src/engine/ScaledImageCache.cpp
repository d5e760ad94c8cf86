/*
 * Resamples texture regions to their drawn size and keeps the premultiplied results in a hash map.
 * A lookup stamps its entry with a rising clock; a miss makes room first, then fills the new image
 * row by row with the sampler that also serves callers who bypass the cache. The byte total must
 * equal the sum of the stored images, so removals subtract what insertion added.
 */
#include "engine/ScaledImageCache.h"

#include <algorithm>

namespace engine {
namespace {

struct Premul {
    int r, g, b, a;
};

// Alpha is multiplied in before filtering, so a transparent texel adds no hidden colour to a
// blend. Colour 200 at alpha 128 gives 25727 / 255 = 100. Coordinates are not checked here;
// callers clamp them first.
Premul Texel(const PixelBuffer& t, int x, int y) {
    const std::uint8_t* p = t.rgba.data() + (static_cast<std::size_t>(y) * t.width + x) * 4;
    const int a = p[3];
    return {(p[0] * a + 127) / 255, (p[1] * a + 127) / 255, (p[2] * a + 127) / 255, a};
}

// One axis of the mapping from drawn pixels to texels: the pixel centre i + 0.5 of a
// region `dst` pixels long lands on texel coordinate `start + (i + 0.5) * src / dst`.
// Positions are 16.16 fixed point of the left texel, so the weight is the low 16 bits; the
// step is worked out once so a pixel costs a multiplication, not a division.
class Axis {
public:
    Axis(int start, int src, int dst, bool flip)
        : m_Start(static_cast<std::int64_t>(start) << 16),
          m_Step((static_cast<std::int64_t>(src) << 32) / dst),
          m_Last(dst - 1),
          m_Flip(flip) {}
    // Left texel of the bilinear pair.
    std::int64_t Linear(int i) const { return m_Start + Centre(i) - 32768; }
    // Texel under the pixel centre.
    std::int64_t Nearest(int i) const { return m_Start + Centre(i); }

private:
    // The factor 2 * i + 1 is twice the pixel centre, so shifting by 17 halves it and drops 16 of
    // the 32 fraction bits. With 4 texels over 8 pixels the step is 0.5 and pixel 0 lands on
    // 16384, a quarter texel.
    std::int64_t Centre(int i) const {
        if (m_Flip) i = m_Last - i;
        return (static_cast<std::int64_t>(2 * i + 1) * m_Step) >> 17;
    }
    std::int64_t m_Start;
    std::int64_t m_Step;  // texels per pixel, 32.32
    int m_Last;
    bool m_Flip;
};

int ClampTexel(std::int64_t fixed, int lo, int hi) {
    // The shift rounds down below zero too: -16384 becomes texel -1, which then clamps to lo.
    const std::int64_t t = fixed >> 16;
    return static_cast<int>(std::clamp<std::int64_t>(t, lo, hi));
}

}  // namespace

bool ScaledImageCache::Key::operator==(const Key& o) const {
    return texture == o.texture && sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh &&
           dw == o.dw && dh == o.dh && flipX == o.flipX && flipY == o.flipY && linear == o.linear;
}

std::size_t ScaledImageCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = reinterpret_cast<std::uintptr_t>(k.texture);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh}) {
        h ^= static_cast<std::size_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    // Shifts bind tighter than the bitwise or, so the flags occupy bits 0, 1 and 2.
    return h ^ (static_cast<std::size_t>(k.flipX) | k.flipY << 1 | k.linear << 2);
}

void ScaledImageCache::ResampleRow(const Key& k, const PixelBuffer& t, int row, int x0, int x1,
                                   std::uint8_t* out) {
    // Clamping to the region instead of the whole texture keeps texels next to it from bleeding
    // into its edges.
    const int minX = k.sx, maxX = k.sx + k.sw - 1;
    const int minY = k.sy, maxY = k.sy + k.sh - 1;
    const Axis ax(k.sx, k.sw, k.dw, k.flipX);
    const Axis ay(k.sy, k.sh, k.dh, k.flipY);
    if (!k.linear) {
        const int ty = ClampTexel(ay.Nearest(row), minY, maxY);
        for (int i = x0; i < x1; ++i, out += 4) {
            const int tx = ClampTexel(ax.Nearest(i), minX, maxX);
            const Premul p = Texel(t, tx, ty);
            out[0] = static_cast<std::uint8_t>(p.r);
            out[1] = static_cast<std::uint8_t>(p.g);
            out[2] = static_cast<std::uint8_t>(p.b);
            out[3] = static_cast<std::uint8_t>(p.a);
        }
        return;
    }
    const std::int64_t fy = ay.Linear(row);
    const int y0 = ClampTexel(fy, minY, maxY);
    // 65536 is one texel in 16.16. Past the region's edge both rows clamp to the same texel, so
    // the weight between them stops mattering.
    const int y1 = ClampTexel(fy + 65536, minY, maxY);
    const int wy = static_cast<int>((fy & 0xffff) >> 8);  // 0..255 of the lower row
    for (int i = x0; i < x1; ++i, out += 4) {
        const std::int64_t fx = ax.Linear(i);
        const int tx0 = ClampTexel(fx, minX, maxX);
        const int tx1 = ClampTexel(fx + 65536, minX, maxX);
        const int wx = static_cast<int>((fx & 0xffff) >> 8);
        const Premul a = Texel(t, tx0, y0), b = Texel(t, tx1, y0);
        const Premul c = Texel(t, tx0, y1), d = Texel(t, tx1, y1);
        auto mix = [&](int pa, int pb, int pc, int pd) {
            // Each pair of weights sums to 256 and the total to 65536, so adding half of that
            // rounds, and four inputs of 255 still give 255.
            const int top = pa * (256 - wx) + pb * wx;
            const int bottom = pc * (256 - wx) + pd * wx;
            return static_cast<std::uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
        };
        out[0] = mix(a.r, b.r, c.r, d.r);
        out[1] = mix(a.g, b.g, c.g, d.g);
        out[2] = mix(a.b, b.b, c.b, d.b);
        out[3] = mix(a.a, b.a, c.a, d.a);
    }
}

const ScaledImageCache::Image& ScaledImageCache::Get(const Key& key, const PixelBuffer& texels) {
    ++m_Clock;
    auto it = m_Images.find(key);
    if (it != m_Images.end()) {
        it->second.lastUse = m_Clock;
        return it->second;
    }
    const std::size_t bytes = static_cast<std::size_t>(key.dw) * key.dh * 4;
    if (m_Bytes + bytes > m_Budget) Evict();
    // Inserting after the eviction keeps the new image from being dropped by it. Evict runs once
    // here, so the total may still pass the budget. The returned reference lasts until a later
    // call erases the entry.
    Image& image = m_Images[key];
    image.rgba.resize(bytes);
    image.lastUse = m_Clock;
    for (int row = 0; row < key.dh; ++row) {
        ResampleRow(key, texels, row, 0, key.dw,
                    image.rgba.data() + static_cast<std::size_t>(row) * key.dw * 4);
    }
    image.opaque = true;
    for (std::size_t i = 3; i < bytes; i += 4) {
        if (image.rgba[i] != 255) {
            image.opaque = false;
            break;
        }
    }
    m_Bytes += bytes;
    return image;
}

void ScaledImageCache::SizeFor(std::size_t targetPixels) {
    m_MaxPixels = std::max(kMinCachedPixels, targetPixels);
    m_Budget = std::max(kMinBudgetBytes, targetPixels * 4 * kBudgetTargets);
    while (m_Bytes > m_Budget && !m_Images.empty()) Evict();
}

void ScaledImageCache::Forget(const void* texture) {
    std::erase_if(m_Images, [&](const auto& entry) {
        if (entry.first.texture != texture) return false;
        m_Bytes -= entry.second.rgba.size();
        return true;
    });
}

// Drops the older half of what is cached (by last use), which keeps what the current
// frames draw.
void ScaledImageCache::Evict() {
    std::vector<std::uint64_t> uses;
    uses.reserve(m_Images.size());
    for (const auto& entry : m_Images) uses.push_back(entry.second.lastUse);
    if (uses.empty()) return;
    auto middle = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    // With stamps 1 to 5 the threshold is 3, so three entries go and two stay. A single entry is
    // its own threshold and goes as well, which is why the loop in SizeFor ends.
    const std::uint64_t threshold = *middle;
    std::erase_if(m_Images, [&](const auto& entry) {
        if (entry.second.lastUse > threshold) return false;
        m_Bytes -= entry.second.rgba.size();
        return true;
    });
}

}  // namespace engine
