#pragma once
// Engine internal: the SDL renderer behind RenderContext. Owns the uploaded copies of
// textures, the vertex buffer that batches are built in, and the mapping from canvas
// units to the pixels of the current target.

#include <SDL.h>

#include <vector>

#include "engine/Matrix2D.h"
#include "engine/RenderContext.h"
#include "engine/Texture.h"

namespace engine {

class RenderBackend {
public:
    explicit RenderBackend(SDL_Renderer* renderer);
    ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    SDL_Renderer* Renderer() const { return m_Renderer; }

    // The renderer copy of a texture, uploaded when new or changed; null on failure.
    SDL_Texture* Upload(Texture::Data& data);
    // Drops the renderer copy (the texture is being freed).
    void Release(Texture::Data& data);

    // Canvas units -> pixels of the current target (y flips).
    const Matrix2D& CanvasToPixels() const { return m_CanvasToPixels; }
    void SetCanvasToPixels(const Matrix2D& m) { m_CanvasToPixels = m; }

    // The vertices of the batch being built.
    std::vector<SDL_Vertex>& Batch() { return m_Batch; }
    // Draws the batch and clears it (keeping its capacity).
    void DrawBatch(SDL_Texture* texture, BlendMode blend);
    // Clip in world units, or none.
    void SetClip(const Rect* worldRect);

    // Render target size in pixels.
    SDL_Point OutputSize() const;

private:
    // The software renderer rasterises triangles slowly but blits rectangles fast, so there
    // a batch is split into rectangle copies and the remaining triangles.
    void DrawBatchAsBlits(SDL_Texture* texture);
    // Draws six vertices as one rectangle copy when they are two triangles of an
    // axis-aligned, evenly coloured and unrotated quad; false (nothing drawn) otherwise.
    bool DrawQuadAsBlit(SDL_Texture* texture, const SDL_Vertex* v);
    void DrawGeometry(SDL_Texture* texture, const SDL_Vertex* v, int count);

    SDL_Renderer* m_Renderer;
    bool m_Software = false;
    int m_TextureW = 0;
    int m_TextureH = 0;
    Matrix2D m_CanvasToPixels;
    std::vector<SDL_Vertex> m_Batch;
    std::vector<Texture::Data*> m_Uploaded;
};

}  // namespace engine
