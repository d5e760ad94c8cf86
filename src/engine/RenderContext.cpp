/*
 * Gathers vertices in the backend's buffer and sends them off when the texture, blend mode or clip
 * changes. Draw calls go through BeginBatch, which settles the texture, and then Emit, which
 * converts each vertex to target pixels at once, so the transform and alpha may change within a
 * batch. The mapping to pixels must be set before drawing, and the last batch waits until someone
 * calls Flush.
 */
#include "engine/RenderContext.h"

#include <algorithm>

#include "engine/RenderBackend.h"
#include "engine/TextureData.h"

namespace engine {
namespace {

Uint8 ToByte(float v) {
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5, then 128.
    return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

RenderContext::RenderContext(RenderBackend& backend) : m_Backend(backend) {
    m_Clips.reserve(16);
}

void RenderContext::SetBlend(BlendMode mode) {
    if (mode == m_Blend) return;
    // Flush reads m_Blend, so the waiting vertices must go out before it changes.
    Flush();
    m_Blend = mode;
}

bool RenderContext::BeginBatch(const Texture& texture) {
    Texture::Data* data = texture.GetData();
    // Vertices waiting on a dirty texture are drawn first, because Prepare replaces what they
    // would be drawn from. The new texture is stored after Flush, which clears both members.
    if (data != m_BatchTexture || (data && data->dirty)) {
        Flush();
        m_BatchTexture = data;
        m_BatchTextureHandle = texture;
    }
    if (data && !m_Backend.Prepare(*data)) return false;
    return true;
}

void RenderContext::Emit(const Vertex& v) {
    const Vec2 world = m_Transform.Apply(v.position);
    const Vec2 px = m_Backend.CanvasToPixels().Apply(world);
    SDL_Vertex out;
    out.position = SDL_FPoint{px.x, px.y};
    // Only alpha takes the group fade: 0.8 in a group at 0.5 becomes 0.4, stored as 102.
    out.color = SDL_Color{ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b),
                          ToByte(v.color.a * m_Alpha)};
    out.tex_coord = SDL_FPoint{v.uv.x, v.uv.y};
    m_Backend.Batch().push_back(out);
}

void RenderContext::DrawTriangles(const Texture& texture, const Vertex* vertices,
                                  std::size_t count) {
    // Fully faded draws leave before BeginBatch, so they do not break up the current batch.
    if (!vertices || count < 3 || m_Alpha <= 0.0f) return;
    if (!BeginBatch(texture)) return;
    // Leftover vertices are ignored: of 8, the first 6 are used.
    const std::size_t usable = count - count % 3;
    for (std::size_t i = 0; i < usable; ++i) Emit(vertices[i]);
}

void RenderContext::DrawIndexed(const Texture& texture, const Vertex* vertices,
                                std::size_t vertexCount, const std::uint16_t* indices,
                                std::size_t indexCount) {
    if (!vertices || !indices || indexCount < 3 || m_Alpha <= 0.0f) return;
    if (!BeginBatch(texture)) return;
    const std::size_t usable = indexCount - indexCount % 3;
    for (std::size_t i = 0; i < usable; i += 3) {
        // A triangle with an index out of range is dropped whole, never half-drawn.
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount ||
            indices[i + 2] >= vertexCount) {
            continue;
        }
        Emit(vertices[indices[i]]);
        Emit(vertices[indices[i + 1]]);
        Emit(vertices[indices[i + 2]]);
    }
}

void RenderContext::DrawQuad(const Texture& texture, const Rect& rect, const Rect& uv,
                             Color color) {
    // Own space is y up while texture rows run downwards: the top edge takes uv.y.
    const Vertex bl{{rect.XMin(), rect.YMin()}, color, {uv.x, uv.y + uv.h}};
    const Vertex tl{{rect.XMin(), rect.YMax()}, color, {uv.x, uv.y}};
    const Vertex tr{{rect.XMax(), rect.YMax()}, color, {uv.x + uv.w, uv.y}};
    const Vertex br{{rect.XMax(), rect.YMin()}, color, {uv.x + uv.w, uv.y + uv.h}};
    const Vertex quad[6] = {bl, tl, tr, bl, tr, br};
    DrawTriangles(texture, quad, 6);
}

void RenderContext::FillRect(const Rect& rect, Color color) {
    DrawQuad(Texture{}, rect, Rect{0, 0, 1, 1}, color);
}

void RenderContext::PushClipRect(const Rect& worldRect) {
    // The waiting vertices belong to the previous clip.
    Flush();
    Rect r = worldRect;
    if (!m_Clips.empty()) {
        const Rect& c = m_Clips.back();
        const float x0 = std::max(r.XMin(), c.XMin());
        const float y0 = std::max(r.YMin(), c.YMin());
        const float x1 = std::min(r.XMax(), c.XMax());
        const float y1 = std::min(r.YMax(), c.YMax());
        // Disjoint clips get a zero extent: 150 to 200 inside 0 to 100 gives x1 - x0 = -50,
        // clamped to 0, which the backend turns into a clip that hides everything.
        r = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    m_Clips.push_back(r);
    m_Backend.SetClip(&m_Clips.back());
}

void RenderContext::PopClipRect() {
    if (m_Clips.empty()) return;
    Flush();
    m_Clips.pop_back();
    m_Backend.SetClip(m_Clips.empty() ? nullptr : &m_Clips.back());
}

void RenderContext::Flush() {
    auto& batch = m_Backend.Batch();
    if (batch.empty()) return;
    // Counts batches; one that the backend splits into several copies still adds one.
    ++m_DrawCalls;
    m_VerticesDrawn += batch.size();
    m_Backend.DrawBatch(m_BatchTexture, m_Blend);
    // The handle kept the texture alive until its batch was drawn; holding it longer would
    // keep a texture nobody uses (and what is cached of it) past the frame.
    m_BatchTexture = nullptr;
    m_BatchTextureHandle = Texture{};
}

void RenderContext::ResetStats() {
    m_DrawCalls = 0;
    m_VerticesDrawn = 0;
}

}  // namespace engine
