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

    static constexpr int kPageSize = 512;

    // The pages every size of one face draws its glyphs into: a face used at a dozen sizes
    // fills a page or two instead of starting a page per size. A page's pixels live in its
    // texture only; glyphs are drawn straight into the texture's buffer.
    class Pages {
    public:
        // Finds room for a w x h bitmap; false when it is larger than a page.
        bool Place(int w, int h, int& page, int& x, int& y);
        // The page's pixels to draw into; the next draw uploads them.
        PixelBuffer& Edit(int page) {
            return *m_Pages[static_cast<std::size_t>(page)].texture.EditPixels();
        }
        const Texture& PageTexture(int page) const {
            return m_Pages[static_cast<std::size_t>(page)].texture;
        }
        int Count() const { return static_cast<int>(m_Pages.size()); }

    private:
        struct Page {
            Texture texture = Texture::FromPixels(PixelBuffer(kPageSize, kPageSize));
            int shelfX = 1;
            int shelfY = 1;
            int shelfHeight = 0;
        };
        std::vector<Page> m_Pages;
    };

    GlyphCache(FontFace& face, int pixelSize, Pages& pages);

    const Glyph& Get(char32_t codepoint);
    // The page texture; glyphs added since the last draw are uploaded with the next one.
    const Texture& PageTexture(int page) const { return m_Pages.PageTexture(page); }
    int PageCount() const { return m_Pages.Count(); }

private:
    Glyph Render(char32_t codepoint);

    FontFace& m_Face;
    int m_Size;
    Pages& m_Pages;
    std::unordered_map<char32_t, Glyph> m_Glyphs;
};

}  // namespace engine
