#pragma once
// One font file (or one face of a collection) held in memory, opened at every pixel size a
// text asks for. Glyph metrics are cached per size so that measuring a string costs no
// rasterising. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GlyphCache.h"

struct _TTF_Font;

namespace engine {

class FontFace {
public:
    struct GlyphMetrics {
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        int advance = 0;
    };
    // Line metrics of one pixel size, in pixels (descent is positive, below the baseline).
    struct LineMetrics {
        int ascent = 0;
        int descent = 0;
        int lineSkip = 0;
    };

    // Reads the file and checks that face `faceIndex` opens; null with `error` set otherwise.
    static std::unique_ptr<FontFace> Load(const std::string& path, int faceIndex,
                                          std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Path() const { return m_Path; }
    const std::string& FamilyName() const { return m_Family; }
    bool HasGlyph(char32_t codepoint) const;

    // The face opened at `pixelSize` (clamped to 1..512); null only when the file fails to
    // open at that size, which is logged once.
    _TTF_Font* Sized(int pixelSize);
    const GlyphMetrics& Metrics(char32_t codepoint, int pixelSize);
    LineMetrics Lines(int pixelSize);
    // Kerning between two glyphs of this face at a size, in pixels.
    int Kerning(char32_t left, char32_t right, int pixelSize);

    static int ClampSize(int pixelSize);

    // The rendered glyphs of this face at `pixelSize`.
    GlyphCache& Glyphs(int pixelSize);

private:
    FontFace() = default;
    _TTF_Font* Open(int pixelSize) const;

    struct SizedFace {
        _TTF_Font* font = nullptr;
        std::unordered_map<char32_t, GlyphMetrics> metrics;
        bool kerning = false;
    };

    std::string m_Path;
    std::string m_Family;
    int m_FaceIndex = 0;
    std::vector<std::uint8_t> m_Bytes;  // the open fonts read from this buffer
    _TTF_Font* m_Probe = nullptr;       // one small handle for glyph coverage queries
    std::map<int, SizedFace> m_Sizes;
    GlyphCache::Pages m_GlyphPages;  // shared by the caches below, which go first
    std::map<int, std::unique_ptr<GlyphCache>> m_GlyphCaches;
};

}  // namespace engine
