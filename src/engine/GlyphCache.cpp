#include "engine/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/FontFace.h"

namespace engine {

GlyphCache::GlyphCache(FontFace& face, int pixelSize, Pages& pages)
    : m_Face(face), m_Size(FontFace::ClampSize(pixelSize)), m_Pages(pages) {}

const GlyphCache::Glyph& GlyphCache::Get(char32_t codepoint) {
    auto it = m_Glyphs.find(codepoint);
    if (it != m_Glyphs.end()) return it->second;
    return m_Glyphs.emplace(codepoint, Render(codepoint)).first->second;
}

bool GlyphCache::Pages::Place(int w, int h, int& page, int& x, int& y) {
    if (w + 2 > kPageSize || h + 2 > kPageSize) return false;
    // Shelf packing: a shelf takes glyphs of about one height, so a page shared by sizes
    // wastes some room above the shorter ones.
    for (std::size_t i = 0; i < m_Pages.size(); ++i) {
        Page& p = m_Pages[i];
        if (p.shelfX + w + 1 > kPageSize) {
            p.shelfY += p.shelfHeight + 1;
            p.shelfX = 1;
            p.shelfHeight = 0;
        }
        if (p.shelfY + h + 1 > kPageSize) continue;
        page = static_cast<int>(i);
        x = p.shelfX;
        y = p.shelfY;
        p.shelfX += w + 1;
        p.shelfHeight = std::max(p.shelfHeight, h);
        return true;
    }
    m_Pages.emplace_back();
    return Place(w, h, page, x, y);
}

GlyphCache::Glyph GlyphCache::Render(char32_t codepoint) {
    Glyph glyph;
    TTF_Font* font = m_Face.Sized(m_Size);
    if (font == nullptr) return glyph;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codepoint),
                                                      SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return glyph;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr) return glyph;

    // Trim to the covered pixels so the pages hold only ink.
    SDL_LockSurface(surface);
    const auto* base = static_cast<const std::uint8_t*>(surface->pixels);
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        const std::uint8_t* row = base + surface->pitch * y;
        for (int x = 0; x < surface->w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    int page = 0, px = 0, py = 0;
    const int w = x1 - x0 + 1;
    const int h = y1 - y0 + 1;
    if (x1 >= 0 && m_Pages.Place(w, h, page, px, py)) {
        // Drawn straight into the texture's pixels, which the next draw uploads.
        PixelBuffer& pixels = m_Pages.Edit(page);
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* src = base + surface->pitch * (y0 + y) + x0 * 4;
            for (int x = 0; x < w; ++x) {
                std::uint8_t* dst = pixels.rgba.data() +
                                    (static_cast<std::size_t>(py + y) * kPageSize + px + x) * 4;
                dst[0] = dst[1] = dst[2] = 255;
                dst[3] = src[x * 4 + 3];
            }
        }
        // The surface's origin sits left of the pen by the glyph's negative bearing, and its
        // top row is the ascent above the baseline.
        const FontFace::GlyphMetrics& m = m_Face.Metrics(codepoint, m_Size);
        const int originX = std::min(0, m.minX);
        const int ascent = TTF_FontAscent(font);
        glyph.page = page;
        const float inv = 1.0f / static_cast<float>(kPageSize);
        glyph.uv = {px * inv, py * inv, w * inv, h * inv};
        glyph.size = {static_cast<float>(w), static_cast<float>(h)};
        glyph.offset = {static_cast<float>(originX + x0), static_cast<float>(ascent - (y1 + 1))};
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return glyph;
}

}  // namespace engine
