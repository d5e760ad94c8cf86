#pragma once
// Engine internal: regions of textures resampled to the pixel size they are drawn at, with
// premultiplied alpha, for the software rasteriser. UI draws the same sprite at the same
// size frame after frame (icons, rows, glyphs), so the filtering work is done once and a
// frame only blends finished pixels. Entries are dropped when their texture changes or is
// freed, and the least recently used ones go when the cache outgrows its budget; a steady
// frame finds everything and allocates nothing.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/PixelBuffer.h"

namespace engine {

class ScaledImageCache {
public:
    // Which texels are stretched over how many pixels.
    struct Key {
        const void* texture = nullptr;
        int sx = 0, sy = 0, sw = 0, sh = 0;  // source rectangle, texels
        int dw = 0, dh = 0;                  // drawn size, pixels
        bool flipX = false, flipY = false, linear = true;
        bool operator==(const Key& o) const;
    };
    // Premultiplied RGBA bytes, dw x dh, rows top to bottom.
    struct Image {
        std::vector<std::uint8_t> rgba;
        bool opaque = false;  // every pixel has alpha 255
        std::uint64_t lastUse = 0;
    };

    // The resampled region, made from `texels` when it is not cached yet.
    const Image& Get(const Key& key, const PixelBuffer& texels);
    // Drops every region of a texture that changed or is going away.
    void Forget(const void* texture);
    std::size_t Bytes() const { return m_Bytes; }
    std::size_t Count() const { return m_Images.size(); }

    // Writes pixels [x0, x1) of row `row` of the resampled region into `out` (premultiplied
    // RGBA), without caching: for regions too large to keep.
    static void ResampleRow(const Key& key, const PixelBuffer& texels, int row, int x0, int x1,
                            std::uint8_t* out);

    // The budget follows the image drawn into: a frame's working set (a full-screen
    // background, the pictures, panels and glyphs) grows with its pixels, and a budget
    // below it would resample everything every frame. `targetPixels` is width x height.
    void SizeFor(std::size_t targetPixels);
    std::size_t BudgetBytes() const { return m_Budget; }
    // Regions up to this many pixels are cached; larger ones (a picture zoomed far in) are
    // sampled while drawing, only where they show.
    std::size_t MaxCachedPixels() const { return m_MaxPixels; }

    static constexpr std::size_t kMinCachedPixels = 1u << 20;
    static constexpr std::size_t kMinBudgetBytes = 16u << 20;
    // Budget in images of the target's size.
    static constexpr std::size_t kBudgetTargets = 8;

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    void Evict();

    std::unordered_map<Key, Image, KeyHash> m_Images;
    std::size_t m_Bytes = 0;
    std::uint64_t m_Clock = 0;
    std::size_t m_Budget = kMinBudgetBytes;
    std::size_t m_MaxPixels = kMinCachedPixels;
};

}  // namespace engine
