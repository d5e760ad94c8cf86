#pragma once
// The rendered glyphs of one face at one pixel size, packed into shared textures (white
// with coverage in alpha, tinted when drawn). A glyph is rendered the first time it is
// asked for; unchanged text then costs no rasterising and no allocation. Main thread only.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/PixelBuffer.h"
#include "engine/Texture.h"

namespace engine {

class FontFace;

class GlyphCache {
public:
    struct Glyph {
        int page = -1;  // -1: nothing to draw (spaces, missing bitmaps)
        Rect uv;        // on the page, 0..1, origin top-left
        Vec2 offset;    // bitmap's lower-left corner from the pen on the baseline, pixels
        Vec2 size;      // bitmap size, pixels
    };

    GlyphCache(FontFace& face, int pixelSize);

    const Glyph& Get(char32_t codepoint);
    // The page texture; glyphs added since the last draw are uploaded with the next one.
    const Texture& PageTexture(int page);
    int PageCount() const { return static_cast<int>(m_Pages.size()); }

    static constexpr int kPageSize = 512;

private:
    // A page's pixels live in its texture only: glyphs are drawn into the texture's buffer.
    struct Page {
        Texture texture = Texture::FromPixels(PixelBuffer(kPageSize, kPageSize));
        int shelfX = 1;
        int shelfY = 1;
        int shelfHeight = 0;
    };
    Glyph Render(char32_t codepoint);
    bool Place(int w, int h, int& page, int& x, int& y);

    FontFace& m_Face;
    int m_Size;
    std::unordered_map<char32_t, Glyph> m_Glyphs;
    std::vector<Page> m_Pages;
};

}  // namespace engine
