#pragma once
// Engine internal: the image a Texture handle shares, and the renderer copy of it.

#include <cstddef>
#include <cstdint>

#include "engine/PixelBuffer.h"
#include "engine/Texture.h"

struct SDL_Texture;

namespace engine {

class RenderBackend;

struct Texture::Data {
    PixelBuffer pixels;
    TextureFilter filter = TextureFilter::Linear;
    // The uploaded copy, owned by `backend`, which clears it when it goes away first.
    SDL_Texture* gpu = nullptr;
    RenderBackend* backend = nullptr;
    bool dirty = true;
    // Counts pixel and filter changes, so a frame can tell a changed image from the same one.
    std::uint32_t version = 0;

    Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data();
    // Replaces the pixels, keeping the process's count of texture bytes right.
    void SetPixels(PixelBuffer next);

private:
    std::size_t m_CountedBytes = 0;
};

}  // namespace engine
