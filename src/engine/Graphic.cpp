/*
 * Sends a triangle list to the context by one of two routes. With neither effects nor material the
 * vertices go out unchanged; otherwise they become mesh vertices, pass through the effects in
 * component order, and reach a material. The effect list is refilled before it is read, so raw
 * pointers left from an earlier draw are not used.
 */
#include "engine/Graphic.h"

#include "engine/Node.h"

namespace engine {
namespace {

void ToMesh(const Vertex* vertices, std::size_t count, std::vector<MeshVertex>& out) {
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        MeshVertex& m = out[i];
        // The output vector is reused between draws, so a full reset clears whatever an effect
        // wrote to the other fields last time.
        m = MeshVertex{};
        m.position = {v.position.x, v.position.y, 0.0f};
        m.color = Color32::From(v.color);
        m.uv0 = {v.uv.x, v.uv.y, 0.0f, 0.0f};
    }
}

}  // namespace

bool Graphic::CollectEffects(std::vector<MeshEffect*>& out) const {
    out.clear();
    for (const auto& c : GetNode().Components()) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (auto* effect = dynamic_cast<MeshEffect*>(c.get())) out.push_back(effect);
    }
    return !out.empty();
}

void Graphic::ModifiedMesh(const Vertex* vertices, std::size_t count,
                           std::vector<MeshVertex>& out) const {
    ToMesh(vertices, count, out);
    // A local list keeps this const query from touching the buffers DrawMesh reuses.
    std::vector<MeshEffect*> effects;
    CollectEffects(effects);
    for (MeshEffect* effect : effects) effect->ModifyMesh(out);
}

void Graphic::DrawMesh(RenderContext& ctx, const Texture& texture, const Vertex* vertices,
                       std::size_t count) {
    const bool effects = CollectEffects(m_Effects);
    if (!effects && !m_Material) {
        ctx.DrawTriangles(texture, vertices, count);
        return;
    }
    ToMesh(vertices, count, m_Mesh);
    for (MeshEffect* effect : m_Effects) effect->ModifyMesh(m_Mesh);
    if (m_Material) {
        m_Material->Draw(ctx, texture, m_Mesh);
    } else {
        static const Material kDefault(Shader::Default());
        kDefault.Draw(ctx, texture, m_Mesh);
    }
}

}  // namespace engine
