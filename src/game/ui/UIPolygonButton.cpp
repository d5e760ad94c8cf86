/*
 * Tests a touch against a polygon collider instead of the image's rectangle, looking the collider
 * up again for each test.
 */
#include "game/ui/UIPolygonButton.h"

#include "engine/Node.h"
#include "engine/PolygonCollider2D.h"
#include "engine/RectTransform.h"

namespace game {

engine::PolygonCollider2D* UIPolygonButton::Polygon() const {
    if (engine::Node* node = areaPolygon.Get()) {
        if (auto* collider = node->GetComponent<engine::PolygonCollider2D>()) return collider;
    }
    return GetNode().GetComponent<engine::PolygonCollider2D>();
}

bool UIPolygonButton::RaycastContains(engine::Vec2 localPoint) const {
    const engine::PolygonCollider2D* polygon = Polygon();
    // The collider may sit on another node, so the point is compared in world space; without a
    // collider nothing hits.
    return polygon && polygon->OverlapPoint(Transform().LocalToWorld(localPoint));
}

}  // namespace game
