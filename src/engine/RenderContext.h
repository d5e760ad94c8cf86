#pragma once
// What components draw through: textured or plain triangles with vertex colours, in the
// node's own space (the context's transform is the world matrix of the node being drawn),
// clipped to the current clip rectangle and faded by the accumulated group alpha. Draws
// with the same texture, blend and clip are batched into one renderer call; the buffers are
// reused so a steady frame allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Matrix2D.h"
#include "engine/Texture.h"

namespace engine {

enum class BlendMode : std::uint8_t { Alpha, Additive };

// One corner of a triangle: position in the drawing node's own space, colour, and texture
// coordinates of the page (origin top-left, 0..1).
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

class RenderBackend;

class RenderContext {
public:
    explicit RenderContext(RenderBackend& backend);
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Triangle list (three vertices per triangle). `texture` may be empty for plain colour.
    void DrawTriangles(const Texture& texture, const Vertex* vertices, std::size_t count);
    void DrawTriangles(const Texture& texture, const std::vector<Vertex>& vertices) {
        DrawTriangles(texture, vertices.data(), vertices.size());
    }
    // Indexed triangles.
    void DrawIndexed(const Texture& texture, const Vertex* vertices, std::size_t vertexCount,
                     const std::uint16_t* indices, std::size_t indexCount);
    // A rectangle in own space with a texture region (uv: top-left u, v and extent).
    void DrawQuad(const Texture& texture, const Rect& rect, const Rect& uv, Color color);
    // A plain filled rectangle in own space.
    void FillRect(const Rect& rect, Color color);

    // Clip rectangles in world (canvas) units; each push intersects with the current one.
    void PushClipRect(const Rect& worldRect);
    void PopClipRect();
    bool HasClip() const { return !m_Clips.empty(); }
    const Rect& ClipRect() const { return m_Clips.back(); }

    // Own space of the node being drawn -> world.
    const Matrix2D& TransformMatrix() const { return m_Transform; }
    void SetTransform(const Matrix2D& m) { m_Transform = m; }

    // The group alpha accumulated down the tree; every vertex alpha is multiplied by it.
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }

    BlendMode Blend() const { return m_Blend; }
    void SetBlend(BlendMode mode);

    // Sends what is batched to the renderer.
    void Flush();
    // Renderer calls made since the last ResetStats (for benchmarks and tests).
    int DrawCalls() const { return m_DrawCalls; }
    std::size_t VerticesDrawn() const { return m_VerticesDrawn; }
    void ResetStats();

private:
    bool BeginBatch(const Texture& texture);
    void Emit(const Vertex& v);

    RenderBackend& m_Backend;
    Matrix2D m_Transform;
    float m_Alpha = 1.0f;
    BlendMode m_Blend = BlendMode::Alpha;
    std::vector<Rect> m_Clips;
    Texture::Data* m_BatchTexture = nullptr;
    Texture m_BatchTextureHandle;
    int m_DrawCalls = 0;
    std::size_t m_VerticesDrawn = 0;
};

}  // namespace engine
