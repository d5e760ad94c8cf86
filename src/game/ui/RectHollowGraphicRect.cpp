/*
 * Settles a hit in two steps, the base class's test and then the hole's, carrying the point
 * through world space so the two nodes may differ in place and scale.
 */
#include "game/ui/RectHollowGraphicRect.h"

#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace game {

bool RectHollowGraphicRect::RaycastContains(engine::Vec2 localPoint) const {
    if (!GraphicRect::RaycastContains(localPoint)) return false;
    const engine::Node* hollow = Hollow.Get();
    if (!hollow || !hollow->ActiveInHierarchy()) return true;
    const engine::Vec2 world = Transform().LocalToWorld(localPoint);
    return !hollow->Transform().GetRect().Contains(hollow->Transform().WorldToLocal(world));
}

}  // namespace game
