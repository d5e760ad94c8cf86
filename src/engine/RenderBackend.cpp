/*
 * Draws batches of pixel-space triangles by one of three routes: the own rasteriser writing into a
 * headless image, rectangle copies plus leftover triangles on SDL's software renderer, or plain
 * SDL geometry. A texture has to pass Prepare before DrawBatch uses it, and DrawBatch picks the
 * route again and leaves the shared vertex buffer empty. Each texture carries its own upload state
 * (gpu, backend, dirty), while this class lists the textures registered with it so that the state
 * can be reset when either side goes away. While a signature is open, batches and clips are hashed
 * as well, and batches may be hashed without being drawn.
 */
#include "engine/RenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/BlitQuad.h"
#include "engine/Log.h"
#include "engine/TextureData.h"

namespace engine {

RenderBackend::RenderBackend(SDL_Renderer* renderer, SDL_Surface* target)
    : m_Renderer(renderer), m_Target(target) {
    m_Batch.reserve(4096);
    SDL_RendererInfo info{};
    // If the query fails, m_Software stays false, so the target is dropped below and batches go
    // out as SDL geometry.
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        m_Software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    // The rasteriser writes RGBA bytes; any other image stays with SDL.
    if (m_Target && (!m_Software || m_Target->format->format != SDL_PIXELFORMAT_RGBA32)) {
        m_Target = nullptr;
    }
}

// Resets every registered texture so that another backend can upload it afresh. The renderer must
// still exist here, because SDL frees a renderer's textures along with it.
RenderBackend::~RenderBackend() {
    for (Texture::Data* d : m_Uploaded) {
        if (d->gpu) SDL_DestroyTexture(d->gpu);
        d->gpu = nullptr;
        d->backend = nullptr;
        d->dirty = true;
    }
}

SDL_Texture* RenderBackend::Upload(Texture::Data& data) {
    // A texture has room for one gpu pointer, so it belongs to one backend at a time. The previous
    // owner's Release also sets dirty, which forces the upload below.
    if (data.backend && data.backend != this) data.backend->Release(data);
    const PixelBuffer& px = data.pixels;
    if (data.gpu && !data.dirty) return data.gpu;
    int w = 0;
    int h = 0;
    // A copy of unchanged size is kept and only its pixels are overwritten; a 64 x 64 copy whose
    // pixels are now 128 x 64 is destroyed and created anew.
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
        Register(data);
    }
    // Must happen here: dirty is cleared below, so Prepare would no longer notice that the
    // rasteriser's cached pixels are out of date.
    m_Raster.Forget(&data);
    SDL_UpdateTexture(data.gpu, nullptr, px.rgba.data(), px.width * 4);
    SDL_SetTextureScaleMode(data.gpu, data.filter == TextureFilter::Nearest ? SDL_ScaleModeNearest
                                                                            : SDL_ScaleModeLinear);
    data.dirty = false;
    return data.gpu;
}

// The early return keeps a texture in the list once. The list does not own its entries, so a
// texture has to be released before it is freed.
void RenderBackend::Register(Texture::Data& data) {
    if (data.backend == this) return;
    m_Uploaded.push_back(&data);
    data.backend = this;
}

bool RenderBackend::UsesSoftRasterizer() const {
    // The current render target can change between batches, so this is asked anew for each one
    // instead of being stored.
    return m_Target && m_SoftEnabled && SDL_GetRenderTarget(m_Renderer) == nullptr;
}

bool RenderBackend::Prepare(Texture::Data& data) {
    if (!UsesSoftRasterizer()) return Upload(data) != nullptr;
    if (data.backend && data.backend != this) data.backend->Release(data);
    // Registered even without a renderer copy, so a freed texture's cached pixels go with
    // it.
    Register(data);
    if (data.dirty) {
        // The renderer copy (if any) is stale now; SDL draws upload it again.
        m_Raster.Forget(&data);
        // With dirty cleared, Upload would hand back the stale copy; a null gpu is what makes it
        // create a new one.
        if (data.gpu) SDL_DestroyTexture(data.gpu);
        data.gpu = nullptr;
        data.dirty = false;
    }
    return !data.pixels.Empty();
}

void RenderBackend::Release(Texture::Data& data) {
    if (data.backend != this) return;
    m_Raster.Forget(&data);
    if (data.gpu) SDL_DestroyTexture(data.gpu);
    data.gpu = nullptr;
    data.backend = nullptr;
    data.dirty = true;
    std::erase(m_Uploaded, &data);
}

void RenderBackend::DrawBatch(Texture::Data* data, BlendMode blend) {
    if (m_Batch.empty()) return;
    if (m_Signing) {
        // The address tells textures apart and the version tells changed pixels at the same
        // address. Signing comes before the route is chosen, so every route is covered.
        const std::uintptr_t id = reinterpret_cast<std::uintptr_t>(data);
        const std::uint32_t state[2] = {data ? data->version : 0u,
                                        static_cast<std::uint32_t>(blend)};
        Sign(&id, sizeof id);
        Sign(state, sizeof state);
        // SDL_Vertex is 20 bytes without padding, so no stray bytes enter the hash.
        Sign(m_Batch.data(), m_Batch.size() * sizeof(SDL_Vertex));
        if (m_DrawNothing) {
            m_Batch.clear();
            return;
        }
    }
    if (UsesSoftRasterizer()) {
        DrawBatchSoft(data, blend);
        m_Batch.clear();
        return;
    }
    SDL_Texture* texture = data ? data->gpu : nullptr;
    // A textured batch without a renderer copy is dropped, since a null texture would draw it as
    // plain coloured triangles.
    if (data && !texture) {
        m_Batch.clear();
        return;
    }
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

void RenderBackend::DrawBatchSoft(Texture::Data* data, BlendMode blend) {
    // What SDL has queued (the clear) lands in the image before the rasteriser draws on it.
    SDL_RenderFlush(m_Renderer);
    // The clip is passed as edges, not as a size: x 10 with width 20 becomes 10 to 30. Without a
    // clip the edges are those of the whole image.
    int x0 = 0, y0 = 0, x1 = m_Target->w, y1 = m_Target->h;
    if (SDL_RenderIsClipEnabled(m_Renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(m_Renderer, &clip);
        x0 = clip.x;
        y0 = clip.y;
        x1 = clip.x + clip.w;
        y1 = clip.y + clip.h;
    }
    const bool lock = SDL_MUSTLOCK(m_Target);
    if (lock && SDL_LockSurface(m_Target) != 0) return;
    m_Raster.SetTarget(
        {static_cast<std::uint8_t*>(m_Target->pixels), m_Target->w, m_Target->h, m_Target->pitch},
        x0, y0, x1, y1);
    m_Raster.Draw(data, blend, m_Batch.data(), static_cast<int>(m_Batch.size()));
    if (lock) SDL_UnlockSurface(m_Target);
}

void RenderBackend::DrawGeometry(SDL_Texture* texture, const SDL_Vertex* v, int count) {
    if (count > 0) SDL_RenderGeometry(m_Renderer, texture, v, count, nullptr, 0);
}

// Walks the batch while [pending, i) holds triangles still to be drawn. With a triangle, a quad
// and a triangle (12 vertices), i = 0 fails, i = 3 matches, 0 to 3 go out as geometry, 3 to 9 as a
// copy, and 9 to 12 follow after the loop.
void RenderBackend::DrawBatchAsBlits(SDL_Texture* texture) {
    m_TextureW = m_TextureH = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &m_TextureW, &m_TextureH);
    const int count = static_cast<int>(m_Batch.size());
    int pending = 0;  // first vertex not drawn yet
    int i = 0;
    while (i + 6 <= count) {
        // Order matters: the triangles before a blit are drawn before it.
        BlitQuad q;
        if (!BlitQuad::Match(&m_Batch[i], texture != nullptr, m_TextureW, m_TextureH, q)) {
            // Moves on by one triangle, not six vertices, because a quad may start at any
            // triangle.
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
        // The copies leave the last quad's tint on the texture, where it would colour later copies
        // made elsewhere.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

// Relies on m_TextureW and m_TextureH, which DrawBatchAsBlits sets for the current texture.
bool RenderBackend::DrawQuadAsBlit(SDL_Texture* texture, const SDL_Vertex* v) {
    BlitQuad q;
    if (!BlitQuad::Match(v, texture != nullptr, m_TextureW, m_TextureH, q)) return false;
    const SDL_Color c = v[0].color;
    // An empty or fully transparent quad counts as drawn, since neither blend mode would change a
    // pixel.
    if (q.dst.w <= 0 || q.dst.h <= 0 || c.a == 0) return true;
    if (!texture) {
        SDL_SetRenderDrawColor(m_Renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(m_Renderer, &q.dst);
        return true;
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    int flip = SDL_FLIP_NONE;
    if (q.flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (q.flipY) flip |= SDL_FLIP_VERTICAL;
    SDL_RenderCopyExF(m_Renderer, texture, &q.src, &q.dst, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    return true;
}

void RenderBackend::BeginSignature(bool drawNothing) {
    m_Signing = true;
    m_DrawNothing = drawNothing;
    // A fixed start value, so that equal frames end with equal signatures.
    m_Signature = 0x9e3779b97f4a7c15ull;
}

// Batches still waiting in the buffer are not part of the result, so flush before calling this.
std::uint64_t RenderBackend::EndSignature() {
    m_Signing = false;
    m_DrawNothing = false;
    return m_Signature;
}

void RenderBackend::Sign(const void* bytes, std::size_t size) {
    if (!m_Signing) return;
    // Eight bytes per step with a multiply-rotate mix: fast enough to run on every batch
    // of a frame, and any changed byte changes the result.
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::uint64_t h = m_Signature ^ size;
    auto mix = [&h](std::uint64_t word) {
        h ^= word * 0x9ddfea08eb382d69ull;
        h = (h << 29 | h >> 35) * 0xff51afd7ed558ccdull;
    };
    for (; size >= 8; size -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        mix(word);
    }
    // The last 1 to 7 bytes are padded with zeros and tagged with their number in the top byte.
    // Three vertices are 60 bytes: seven full words, then a tail of 4.
    if (size > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, size);
        mix(word ^ (static_cast<std::uint64_t>(size) << 56));
    }
    m_Signature = h;
}

void RenderBackend::SetClip(const Rect* worldRect) {
    if (m_Signing) {
        const float none[4] = {-1, -1, -1, -1};
        static_assert(sizeof none == sizeof(Rect));
        Sign(worldRect ? static_cast<const void*>(worldRect) : none, sizeof none);
    }
    if (!worldRect) {
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        return;
    }
    // The y flip can swap the corners, so they are sorted again: at scale 1 on a 1920 pixel high
    // target, y 100 to 300 maps to 1820 and 1620.
    const Vec2 a = m_CanvasToPixels.Apply(worldRect->Min());
    const Vec2 b = m_CanvasToPixels.Apply(worldRect->Max());
    // Edges are rounded, not the size, so clips that share an edge still meet: 10.4 to 20.6
    // becomes 10 to 21, width 11.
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
