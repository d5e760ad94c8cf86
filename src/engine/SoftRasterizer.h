#pragma once
// Engine internal: draws batches of triangles straight into a 32-bit RGBA image, for
// headless runs (tests, tools, screenshots of the frame). It draws what the SDL renderer
// draws, only faster: quads that are axis-aligned rectangles become rectangle blends from
// resampled copies cached per drawn size, other triangles are filled with interpolated
// colour and filtered texels. Pixel centres decide coverage; blending is premultiplied
// "over" (or additive) into a target whose alpha accumulates as with SDL's blend mode.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/RenderContext.h"
#include "engine/ScaledImageCache.h"

namespace engine {

class SoftRasterizer {
public:
    struct Target {
        std::uint8_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;  // bytes per row
    };

    // The image drawn into and the rectangle of it that may change (pixels, x0 y0 inclusive,
    // x1 y1 exclusive; it is cut to the image).
    void SetTarget(const Target& target, int x0, int y0, int x1, int y1);
    // Draws a triangle list in target pixels; `texture` null draws vertex colours only.
    void Draw(const Texture::Data* texture, BlendMode blend, const SDL_Vertex* v, int count);
    // Drops what is cached of a texture that changed or is going away.
    void Forget(const void* texture) { m_Cache.Forget(texture); }
    const ScaledImageCache& Cache() const { return m_Cache; }

private:
    struct Clip {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // An axis-aligned quad of one colour; false when `v` is not one (nothing drawn).
    bool DrawRect(const Texture::Data* texture, BlendMode blend, const SDL_Vertex* v);
    void DrawTriangle(const Texture::Data* texture, BlendMode blend, const SDL_Vertex* v);

    Target m_Target;
    Clip m_Clip;
    ScaledImageCache m_Cache;
    std::vector<std::uint8_t> m_Row;  // scratch for regions sampled while drawing
};

}  // namespace engine
