/*
 * Reflects a graphic's vertices, keeping their number and order. ModifyMesh works out the
 * rectangle's centre in local space, ApplyFlip does the arithmetic on a cached copy, and the copy
 * is then written back.
 */
#include "game/ui/Flip.h"

#include "engine/Graphic.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace game {

void Flip::SetFlipType(EFlipType type) {
    m_FlipType = type;
    if (auto* graphic = GetNode().GetComponent<engine::Graphic>()) graphic->SetVerticesDirty();
}

void Flip::ApplyFlip(std::vector<engine::MeshVertex>& cache, engine::Vec2 pivot) const {
    const bool horizontal =
        m_FlipType == EFlipType::Horizontal || m_FlipType == EFlipType::HorizontalAndVertical;
    const bool vertical =
        m_FlipType == EFlipType::Vertical || m_FlipType == EFlipType::HorizontalAndVertical;
    for (engine::MeshVertex& v : cache) {
        // The reflection is twice the centre minus the coordinate: about a centre of 50, an x of
        // -50 becomes 150 and 50 stays put.
        if (horizontal) v.position.x = 2.0f * pivot.x - v.position.x;
        if (vertical) v.position.y = 2.0f * pivot.y - v.position.y;
    }
}

void Flip::ModifyMesh(std::vector<engine::MeshVertex>& vertices) {
    vertexCache.assign(vertices.begin(), vertices.end());
    const engine::Rect r = Transform().GetRect();
    ApplyFlip(vertexCache, {r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    vertices.assign(vertexCache.begin(), vertexCache.end());
    vertexCache.clear();
}

}  // namespace game
