/*
 * Fills triangle lists into an RGBA image on the CPU, inside a clip rectangle. SetTarget has to
 * come first; Draw then walks the vertices, offering each group of six to DrawRect and falling
 * back to DrawTriangle for three at a time. Rectangles are blended a row at a time from a
 * resampled copy, taken from the cache or made on the spot when too large to keep. Other triangles
 * are tested pixel by pixel, with colour and texture coordinates weighted from the corners. Both
 * paths hand premultiplied colour to the same span blenders.
 */
#include "engine/SoftRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/BlitQuad.h"
#include "engine/PixelSpan.h"
#include "engine/TextureData.h"

namespace engine {
namespace {

// Does no bounds check, so callers clamp x and y first. Colour is multiplied by alpha before
// filtering, so that the hidden colour of transparent texels does not bleed into visible edges.
void Premultiplied(const PixelBuffer& t, int x, int y, int out[4]) {
    const std::uint8_t* p = t.rgba.data() + (static_cast<std::size_t>(y) * t.width + x) * 4;
    out[3] = p[3];
    for (int k = 0; k < 3; ++k) out[k] = PixelSpan::Mul255(p[k], p[3]);
}

// The filtered, premultiplied texel at texture coordinates (u, v), 0..1 across the image;
// the edges clamp.
void Sample(const PixelBuffer& t, bool linear, float u, float v, std::uint8_t out[4]) {
    const float x = u * static_cast<float>(t.width);
    const float y = v * static_cast<float>(t.height);
    if (!linear) {
        int p[4];
        // At u = 1 the floor gives the width itself, one past the last texel, so the clamp is
        // needed even for coordinates in range.
        Premultiplied(t, std::clamp(static_cast<int>(std::floor(x)), 0, t.width - 1),
                      std::clamp(static_cast<int>(std::floor(y)), 0, t.height - 1), p);
        for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(p[k]);
        return;
    }
    // Texel centres lie at half positions, hence the shift. For x = 2.25, fx is 1.75, so texel 1
    // gets a quarter and texel 2 three quarters (wx = 192). At x = 0 both neighbours clamp to
    // texel 0.
    const float fx = x - 0.5f, fy = y - 0.5f;
    const float bx = std::floor(fx), by = std::floor(fy);
    const int wx = static_cast<int>((fx - bx) * 256.0f);
    const int wy = static_cast<int>((fy - by) * 256.0f);
    const int x0 = std::clamp(static_cast<int>(bx), 0, t.width - 1);
    const int x1 = std::clamp(static_cast<int>(bx) + 1, 0, t.width - 1);
    const int y0 = std::clamp(static_cast<int>(by), 0, t.height - 1);
    const int y1 = std::clamp(static_cast<int>(by) + 1, 0, t.height - 1);
    int a[4], b[4], c[4], d[4];
    Premultiplied(t, x0, y0, a);
    Premultiplied(t, x1, y0, b);
    Premultiplied(t, x0, y1, c);
    Premultiplied(t, x1, y1, d);
    for (int k = 0; k < 4; ++k) {
        const int top = a[k] * (256 - wx) + b[k] * wx;
        const int bottom = c[k] * (256 - wx) + d[k] * wx;
        // The weights of each axis add up to 256, so the four together make 65536; adding half of
        // that before the shift rounds to nearest. The largest sum stays far inside an int.
        out[k] = static_cast<std::uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
    }
}

// Edge a -> b owns the pixel centres exactly on it when it runs down, or right along a
// horizontal line; the neighbouring triangle walks the shared edge the other way, so every
// centre on it is drawn once.
bool OwnsEdge(const SDL_FPoint& a, const SDL_FPoint& b) {
    const float dy = b.y - a.y;
    return dy > 0 || (dy == 0 && b.x > a.x);
}

std::uint8_t ToByte(float v) {
    // Clamping comes before the rounding half is added, so the top value is 255.5, which truncates
    // to 255 and cannot wrap.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

}  // namespace

void SoftRasterizer::SetTarget(const Target& target, int x0, int y0, int x1, int y1) {
    // The cache budget depends only on the image's dimensions, so switching to another buffer of
    // the same size leaves the cache as it is.
    if (target.width != m_Target.width || target.height != m_Target.height) {
        m_Cache.SizeFor(static_cast<std::size_t>(std::max(0, target.width)) *
                        static_cast<std::size_t>(std::max(0, target.height)));
    }
    // Only the pointer is kept, so the pixels must stay alive for as long as Draw is called on
    // them.
    m_Target = target;
    m_Clip.x0 = std::max(0, x0);
    m_Clip.y0 = std::max(0, y0);
    m_Clip.x1 = std::min(target.width, x1);
    m_Clip.y1 = std::min(target.height, y1);
}

void SoftRasterizer::Draw(const Texture::Data* texture, BlendMode blend, const SDL_Vertex* v,
                          int count) {
    // Cutting the clip to the image can leave it empty or inverted; nothing is drawn then.
    if (!m_Target.pixels || m_Clip.x0 >= m_Clip.x1 || m_Clip.y0 >= m_Clip.y1) return;
    if (texture && texture->pixels.Empty()) return;
    int i = 0;
    // After a lone triangle the match is tried again three vertices on, so of nine vertices a
    // triangle followed by a quad still gets the fast path. One or two left over at the end are
    // ignored.
    while (i + 3 <= count) {
        if (i + 6 <= count && DrawRect(texture, blend, v + i)) {
            i += 6;
            continue;
        }
        DrawTriangle(texture, blend, v + i);
        i += 3;
    }
}

bool SoftRasterizer::DrawRect(const Texture::Data* texture, BlendMode blend, const SDL_Vertex* v) {
    const PixelBuffer* texels = texture ? &texture->pixels : nullptr;
    BlitQuad q;
    // False means only that the shape does not fit. Once matched, the quad counts as handled even
    // if nothing of it is visible, or Draw would fill it again as two triangles.
    if (!BlitQuad::Match(v, texels != nullptr, texels ? texels->width : 0,
                         texels ? texels->height : 0, q)) {
        return false;
    }
    const SDL_Color c = v[0].color;
    // Placed like the SDL renderer's rectangle copies, corner truncated (which also keeps
    // glyphs on whole pixels); the far edge is truncated too rather than the size, so
    // rectangles that share an edge (the slices of a scaled panel) meet without a gap.
    const int x = static_cast<int>(std::floor(q.dst.x)), y = static_cast<int>(std::floor(q.dst.y));
    // A rectangle from 10.6 to 16.2 covers pixels 10 to 15, and a neighbour starting at 16.2
    // begins at 16. Truncating the width of 5.6 instead would leave column 15 empty.
    const int w = static_cast<int>(std::floor(q.dst.x + q.dst.w)) - x;
    const int h = static_cast<int>(std::floor(q.dst.y + q.dst.h)) - y;
    const int x0 = std::max(x, m_Clip.x0), x1 = std::min(x + w, m_Clip.x1);
    const int y0 = std::max(y, m_Clip.y0), y1 = std::min(y + h, m_Clip.y1);
    // Zero alpha makes the premultiplied colour zero, so neither blend mode would change a pixel.
    if (c.a == 0 || w <= 0 || h <= 0 || x0 >= x1 || y0 >= y1) return true;
    const int n = x1 - x0;
    auto row = [&](int py) {
        return m_Target.pixels + static_cast<std::ptrdiff_t>(py) * m_Target.pitch + x0 * 4;
    };
    if (!texels) {
        // The fill functions get the colour already multiplied by its alpha, matching the
        // premultiplied texels of the textured path.
        const std::uint8_t colour[4] = {static_cast<std::uint8_t>(PixelSpan::Mul255(c.r, c.a)),
                                        static_cast<std::uint8_t>(PixelSpan::Mul255(c.g, c.a)),
                                        static_cast<std::uint8_t>(PixelSpan::Mul255(c.b, c.a)),
                                        c.a};
        for (int py = y0; py < y1; ++py) {
            if (blend == BlendMode::Additive) {
                PixelSpan::FillAdd(row(py), colour, n);
            } else {
                PixelSpan::FillOver(row(py), colour, n);
            }
        }
        return true;
    }
    // The key holds the full drawn size but neither position nor clip, so an image that moves or
    // is partly hidden reuses one copy. The texture counts by address alone; changed pixels go
    // unnoticed until Forget is called.
    ScaledImageCache::Key key;
    key.texture = texture;
    key.sx = q.src.x;
    key.sy = q.src.y;
    key.sw = q.src.w;
    key.sh = q.src.h;
    key.dw = w;
    key.dh = h;
    key.flipX = q.flipX;
    key.flipY = q.flipY;
    key.linear = texture->filter == TextureFilter::Linear;
    const PixelSpan::Factors f = PixelSpan::Factors::FromColor(c.r, c.g, c.b, c.a);
    auto blendRow = [&](std::uint8_t* dst, const std::uint8_t* src, bool opaque) {
        if (blend == BlendMode::Additive) {
            PixelSpan::Add(dst, src, n, f);
        } else if (opaque && f.Identity()) {
            std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
        } else {
            PixelSpan::Over(dst, src, n, f);
        }
    };
    if (static_cast<std::size_t>(w) * h <= m_Cache.MaxCachedPixels()) {
        const ScaledImageCache::Image& image = m_Cache.Get(key, *texels);
        for (int py = y0; py < y1; ++py) {
            // Skips the rows and columns cut off by the clip: a rectangle at x = -5 with the clip
            // at 0 starts reading at column 5.
            const std::uint8_t* src =
                image.rgba.data() + (static_cast<std::size_t>(py - y) * w + (x0 - x)) * 4;
            blendRow(row(py), src, image.opaque);
        }
        return true;
    }
    // A region too large to keep (a picture zoomed far in) is filtered as it is drawn, and
    // only where it shows.
    if (m_Row.size() < static_cast<std::size_t>(n) * 4)
        m_Row.resize(static_cast<std::size_t>(n) * 4);
    for (int py = y0; py < y1; ++py) {
        ScaledImageCache::ResampleRow(key, *texels, py - y, x0 - x, x1 - x, m_Row.data());
        // Nothing tells whether this row is opaque, so it takes the full blend rather than the
        // copy.
        blendRow(row(py), m_Row.data(), false);
    }
    return true;
}

void SoftRasterizer::DrawTriangle(const Texture::Data* texture, BlendMode blend,
                                  const SDL_Vertex* tri) {
    const SDL_Vertex* a = &tri[0];
    const SDL_Vertex* b = &tri[1];
    const SDL_Vertex* c = &tri[2];
    // Twice the signed area of the triangle p, q, (x, y); the sign tells on which side of the edge
    // the point lies.
    auto edge = [](const SDL_FPoint& p, const SDL_FPoint& q, float x, float y) {
        return (x - p.x) * (q.y - p.y) - (y - p.y) * (q.x - p.x);
    };
    float area = edge(a->position, b->position, c->position.x, c->position.y);
    // Written as a negated comparison so that a NaN area, from a NaN position, is rejected along
    // with flat triangles.
    if (!(std::fabs(area) > 1e-6f)) return;
    if (area < 0) {
        // Swapping two corners flips the sign, so that inside means non-negative for all three
        // edges. The pointers are swapped, which keeps colour and texture coordinates with their
        // corner.
        std::swap(b, c);
        area = -area;
    }
    const float minX = std::min({a->position.x, b->position.x, c->position.x});
    const float maxX = std::max({a->position.x, b->position.x, c->position.x});
    const float minY = std::min({a->position.y, b->position.y, c->position.y});
    const float maxY = std::max({a->position.y, b->position.y, c->position.y});
    const int x0 = std::max(m_Clip.x0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(m_Clip.x1, static_cast<int>(std::ceil(maxX)) + 1);
    const int y0 = std::max(m_Clip.y0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(m_Clip.y1, static_cast<int>(std::ceil(maxY)) + 1);
    if (x0 >= x1 || y0 >= y1) return;

    // Ownership depends on the direction of the edge, so it has to be worked out after the swap.
    const bool own0 = OwnsEdge(b->position, c->position);
    const bool own1 = OwnsEdge(c->position, a->position);
    const bool own2 = OwnsEdge(a->position, b->position);
    const PixelBuffer* texels = texture ? &texture->pixels : nullptr;
    const bool linear = texture && texture->filter == TextureFilter::Linear;
    const float inv = 1.0f / area;
    for (int py = y0; py < y1; ++py) {
        const float cy = static_cast<float>(py) + 0.5f;
        std::uint8_t* dst = m_Target.pixels + static_cast<std::ptrdiff_t>(py) * m_Target.pitch;
        for (int px = x0; px < x1; ++px) {
            const float cx = static_cast<float>(px) + 0.5f;
            const float w0 = edge(b->position, c->position, cx, cy);
            const float w1 = edge(c->position, a->position, cx, cy);
            const float w2 = edge(a->position, b->position, cx, cy);
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            // A centre exactly on an edge belongs to just one of the two triangles sharing it;
            // otherwise translucent shapes would show a seam blended twice.
            if ((w0 == 0 && !own0) || (w1 == 0 && !own1) || (w2 == 0 && !own2)) continue;
            // The three values add up to the area, so dividing gives corner weights. With corners
            // (0,0), (0,4), (4,0) the centre (0.5, 0.5) yields 12, 2 and 2 of 16: 0.75, 0.125 and
            // 0.125.
            const float l0 = w0 * inv, l1 = w1 * inv, l2 = w2 * inv;
            auto mix = [&](float p, float q, float r) { return p * l0 + q * l1 + r * l2; };
            const PixelSpan::Factors f =
                PixelSpan::Factors::FromColor(ToByte(mix(a->color.r, b->color.r, c->color.r)),
                                              ToByte(mix(a->color.g, b->color.g, c->color.g)),
                                              ToByte(mix(a->color.b, b->color.b, c->color.b)),
                                              ToByte(mix(a->color.a, b->color.a, c->color.a)));
            // Opaque white leaves the vertex colour unchanged when there is no texture.
            std::uint8_t texel[4] = {255, 255, 255, 255};
            if (texels) {
                Sample(*texels, linear, mix(a->tex_coord.x, b->tex_coord.x, c->tex_coord.x),
                       mix(a->tex_coord.y, b->tex_coord.y, c->tex_coord.y), texel);
            }
            if (blend == BlendMode::Additive) {
                PixelSpan::Add(dst + px * 4, texel, 1, f);
            } else {
                PixelSpan::Over(dst + px * 4, texel, 1, f);
            }
        }
    }
}

}  // namespace engine
