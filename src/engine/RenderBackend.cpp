#include "engine/RenderBackend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/TextureData.h"

namespace engine {

RenderBackend::RenderBackend(SDL_Renderer* renderer) : m_Renderer(renderer) {
    m_Batch.reserve(4096);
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
    SDL_RenderGeometry(m_Renderer, texture, m_Batch.data(), static_cast<int>(m_Batch.size()),
                       nullptr, 0);
    m_Batch.clear();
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
