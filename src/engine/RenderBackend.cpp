#include "engine/RenderBackend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/TextureData.h"

namespace engine {
namespace {

struct BlitQuad {
    SDL_FRect dst;
    SDL_Rect src;
    SDL_RendererFlip flip;
};

bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Two triangles covering an axis-aligned rectangle with one colour, and (textured) texture
// coordinates that map the rectangle's edges to whole texels without rotation.
bool MatchBlitQuad(SDL_Texture* texture, const SDL_Vertex* v, int tw, int th, BlitQuad& out) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int k = 0; k < 6; ++k) {
        if (!SameColor(v[k].color, v[0].color)) return false;
        x0 = std::min(x0, v[k].position.x);
        x1 = std::max(x1, v[k].position.x);
        y0 = std::min(y0, v[k].position.y);
        y1 = std::max(y1, v[k].position.y);
    }
    // Every vertex on a corner; corner index = (right ? 1 : 0) + (bottom ? 2 : 0).
    int corners[6];
    for (int k = 0; k < 6; ++k) {
        const bool left = Near(v[k].position.x, x0), right = Near(v[k].position.x, x1);
        const bool top = Near(v[k].position.y, y0), bottom = Near(v[k].position.y, y1);
        if ((!left && !right) || (!top && !bottom)) return false;
        corners[k] = (right && !left ? 1 : 0) + (bottom && !top ? 2 : 0);
    }
    // Each triangle has three distinct corners and together they have all four, so they
    // are the two halves of the rectangle.
    unsigned seenA = 0, seenB = 0;
    for (int k = 0; k < 3; ++k) seenA |= 1u << corners[k];
    for (int k = 3; k < 6; ++k) seenB |= 1u << corners[k];
    if (__builtin_popcount(seenA) != 3 || __builtin_popcount(seenB) != 3 ||
        (seenA | seenB) != 15u) {
        return false;
    }
    out.dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    out.flip = SDL_FLIP_NONE;
    if (!texture) return true;
    // u depends on x only and v on y only.
    float u[2] = {-1, -1}, w[2] = {-1, -1};
    for (int k = 0; k < 6; ++k) {
        const int cx = corners[k] & 1, cy = corners[k] >> 1;
        if (u[cx] < 0) u[cx] = v[k].tex_coord.x;
        if (w[cy] < 0) w[cy] = v[k].tex_coord.y;
        if (!Near(u[cx], v[k].tex_coord.x) || !Near(w[cy], v[k].tex_coord.y)) return false;
    }
    const float sx0 = std::min(u[0], u[1]) * tw, sx1 = std::max(u[0], u[1]) * tw;
    const float sy0 = std::min(w[0], w[1]) * th, sy1 = std::max(w[0], w[1]) * th;
    // Fractional texel edges (a partly filled bar) stay triangles: a blit would round them.
    for (float e : {sx0, sx1, sy0, sy1}) {
        if (std::fabs(e - std::round(e)) > 0.01f) return false;
    }
    out.src =
        SDL_Rect{static_cast<int>(std::round(sx0)), static_cast<int>(std::round(sy0)),
                 static_cast<int>(std::round(sx1 - sx0)), static_cast<int>(std::round(sy1 - sy0))};
    if (out.src.w <= 0 || out.src.h <= 0) return false;
    int flip = SDL_FLIP_NONE;
    if (u[1] < u[0]) flip |= SDL_FLIP_HORIZONTAL;
    if (w[1] < w[0]) flip |= SDL_FLIP_VERTICAL;
    out.flip = static_cast<SDL_RendererFlip>(flip);
    return true;
}

bool IsBlitQuad(SDL_Texture* texture, const SDL_Vertex* v, int tw, int th) {
    BlitQuad q;
    return MatchBlitQuad(texture, v, tw, th, q);
}

}  // namespace

RenderBackend::RenderBackend(SDL_Renderer* renderer) : m_Renderer(renderer) {
    m_Batch.reserve(4096);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        m_Software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

RenderBackend::~RenderBackend() {
    for (Texture::Data* d : m_Uploaded) {
        if (d->gpu) SDL_DestroyTexture(d->gpu);
        d->gpu = nullptr;
        d->backend = nullptr;
        d->dirty = true;
    }
}

SDL_Texture* RenderBackend::Upload(Texture::Data& data) {
    if (data.backend && data.backend != this) data.backend->Release(data);
    const PixelBuffer& px = data.pixels;
    if (data.gpu && !data.dirty) return data.gpu;
    int w = 0;
    int h = 0;
    if (data.gpu) SDL_QueryTexture(data.gpu, nullptr, nullptr, &w, &h);
    if (data.gpu && (w != px.width || h != px.height)) {
        SDL_DestroyTexture(data.gpu);
        data.gpu = nullptr;
    }
    if (!data.gpu) {
        data.gpu = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     px.width, px.height);
        if (!data.gpu) {
            Log::Error(std::string("Cannot create texture: ") + SDL_GetError());
            return nullptr;
        }
        if (data.backend != this) m_Uploaded.push_back(&data);
        data.backend = this;
    }
    SDL_UpdateTexture(data.gpu, nullptr, px.rgba.data(), px.width * 4);
    SDL_SetTextureScaleMode(data.gpu, data.filter == TextureFilter::Nearest ? SDL_ScaleModeNearest
                                                                            : SDL_ScaleModeLinear);
    data.dirty = false;
    return data.gpu;
}

void RenderBackend::Release(Texture::Data& data) {
    if (data.backend != this) return;
    if (data.gpu) SDL_DestroyTexture(data.gpu);
    data.gpu = nullptr;
    data.backend = nullptr;
    data.dirty = true;
    std::erase(m_Uploaded, &data);
}

void RenderBackend::DrawBatch(SDL_Texture* texture, BlendMode blend) {
    if (m_Batch.empty()) return;
    const SDL_BlendMode mode =
        blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(m_Renderer, mode);
    }
    if (m_Software) {
        DrawBatchAsBlits(texture);
    } else {
        DrawGeometry(texture, m_Batch.data(), static_cast<int>(m_Batch.size()));
    }
    m_Batch.clear();
}

void RenderBackend::DrawGeometry(SDL_Texture* texture, const SDL_Vertex* v, int count) {
    if (count > 0) SDL_RenderGeometry(m_Renderer, texture, v, count, nullptr, 0);
}

void RenderBackend::DrawBatchAsBlits(SDL_Texture* texture) {
    m_TextureW = m_TextureH = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &m_TextureW, &m_TextureH);
    const int count = static_cast<int>(m_Batch.size());
    int pending = 0;  // first vertex not drawn yet
    int i = 0;
    while (i + 6 <= count) {
        // Order matters: the triangles before a blit are drawn before it.
        if (!IsBlitQuad(texture, &m_Batch[i], m_TextureW, m_TextureH)) {
            i += 3;
            continue;
        }
        DrawGeometry(texture, m_Batch.data() + pending, i - pending);
        DrawQuadAsBlit(texture, &m_Batch[i]);
        i += 6;
        pending = i;
    }
    DrawGeometry(texture, m_Batch.data() + pending, count - pending);
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

bool RenderBackend::DrawQuadAsBlit(SDL_Texture* texture, const SDL_Vertex* v) {
    BlitQuad q;
    if (!MatchBlitQuad(texture, v, m_TextureW, m_TextureH, q)) return false;
    const SDL_Color c = v[0].color;
    if (q.dst.w <= 0 || q.dst.h <= 0 || c.a == 0) return true;
    if (!texture) {
        SDL_SetRenderDrawColor(m_Renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(m_Renderer, &q.dst);
        return true;
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyExF(m_Renderer, texture, &q.src, &q.dst, 0.0, nullptr, q.flip);
    return true;
}

void RenderBackend::SetClip(const Rect* worldRect) {
    if (!worldRect) {
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        return;
    }
    const Vec2 a = m_CanvasToPixels.Apply(worldRect->Min());
    const Vec2 b = m_CanvasToPixels.Apply(worldRect->Max());
    const float x0 = std::round(std::min(a.x, b.x));
    const float y0 = std::round(std::min(a.y, b.y));
    const float x1 = std::round(std::max(a.x, b.x));
    const float y1 = std::round(std::max(a.y, b.y));
    SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
               static_cast<int>(y1 - y0)};
    // SDL treats an empty clip rectangle as "no clip"; a clip that hides everything is a
    // one-pixel rectangle off the target instead.
    if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(m_Renderer, &r);
}

SDL_Point RenderBackend::OutputSize() const {
    SDL_Point p{0, 0};
    SDL_GetRendererOutputSize(m_Renderer, &p.x, &p.y);
    return p;
}

}  // namespace engine
