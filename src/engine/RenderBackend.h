#pragma once
// Engine internal: the SDL renderer behind RenderContext. Owns the uploaded copies of
// textures, the vertex buffer that batches are built in, and the mapping from canvas
// units to the pixels of the current target. Given the off-screen image a headless
// software renderer draws into, it draws the frame into that image with its own
// rasteriser (several times faster than SDL's triangles and scaled copies) and keeps SDL
// for windows and off-screen target textures.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Matrix2D.h"
#include "engine/RenderContext.h"
#include "engine/SoftRasterizer.h"
#include "engine/Texture.h"

namespace engine {

class RenderBackend {
public:
    // `target` is the image a headless software renderer draws into, or null.
    explicit RenderBackend(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    SDL_Renderer* Renderer() const { return m_Renderer; }

    // The renderer copy of a texture, uploaded when new or changed; null on failure.
    SDL_Texture* Upload(Texture::Data& data);
    // Drops the renderer copy (the texture is being freed).
    void Release(Texture::Data& data);
    // Makes a texture drawable by whichever path draws now; false when it cannot be.
    bool Prepare(Texture::Data& data);

    // True while batches go to the own rasteriser: a headless image is the current target.
    bool UsesSoftRasterizer() const;
    // Tests turn the own rasteriser off to compare with what SDL draws.
    void SetSoftRasterizerEnabled(bool on) { m_SoftEnabled = on; }
    const SoftRasterizer& Rasterizer() const { return m_Raster; }

    // Canvas units -> pixels of the current target (y flips).
    const Matrix2D& CanvasToPixels() const { return m_CanvasToPixels; }
    void SetCanvasToPixels(const Matrix2D& m) { m_CanvasToPixels = m; }

    // The vertices of the batch being built.
    std::vector<SDL_Vertex>& Batch() { return m_Batch; }
    // Draws the batch and clears it (keeping its capacity).
    void DrawBatch(Texture::Data* texture, BlendMode blend);
    // Clip in world units, or none.
    void SetClip(const Rect* worldRect);

    // Render target size in pixels.
    SDL_Point OutputSize() const;

    // A fingerprint of what a frame draws (every batch's texture and its version, blend,
    // vertices, and the clips), so a window can tell a frame that looks like the last one
    // from one that changed. With `drawNothing` the batches are only fingerprinted, not
    // sent to the renderer.
    void BeginSignature(bool drawNothing);
    // Ends the fingerprinting and returns the frame's fingerprint.
    std::uint64_t EndSignature();
    // Folds extra state that changes the picture (clear colour, view mapping) into it.
    void Sign(const void* bytes, std::size_t size);
    bool DrawsNothing() const { return m_DrawNothing; }

private:
    // The software renderer rasterises triangles slowly but blits rectangles fast, so there
    // a batch is split into rectangle copies and the remaining triangles.
    void DrawBatchAsBlits(SDL_Texture* texture);
    // Draws six vertices as one rectangle copy when they are two triangles of an
    // axis-aligned, evenly coloured and unrotated quad; false (nothing drawn) otherwise.
    bool DrawQuadAsBlit(SDL_Texture* texture, const SDL_Vertex* v);
    void DrawGeometry(SDL_Texture* texture, const SDL_Vertex* v, int count);
    void DrawBatchSoft(Texture::Data* texture, BlendMode blend);
    void Register(Texture::Data& data);

    SDL_Renderer* m_Renderer;
    SDL_Surface* m_Target;
    bool m_Software = false;
    bool m_SoftEnabled = true;
    SoftRasterizer m_Raster;
    int m_TextureW = 0;
    int m_TextureH = 0;
    Matrix2D m_CanvasToPixels;
    std::vector<SDL_Vertex> m_Batch;
    std::vector<Texture::Data*> m_Uploaded;
    bool m_Signing = false;
    bool m_DrawNothing = false;
    std::uint64_t m_Signature = 0;
};

}  // namespace engine
