/*
 * Tests the rectangle first, then the distance from the hole's centre, compared in squares to
 * avoid a root.
 */
#include "game/ui/CircleHollowGraphicRect.h"

#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace game {

bool CircleHollowGraphicRect::RaycastContains(engine::Vec2 localPoint) const {
    if (!GraphicRect::RaycastContains(localPoint)) return false;
    if (Radius <= 0.0f) return true;
    engine::Vec2 p = localPoint;
    if (const engine::Node* parent = CircleParent.Get()) {
        // Goes through world space, since the hole's node may be placed or scaled differently.
        p = parent->Transform().WorldToLocal(Transform().LocalToWorld(localPoint));
    }
    const engine::Vec2 d = p - Center;
    return d.x * d.x + d.y * d.y > Radius * Radius;
}

}  // namespace game
