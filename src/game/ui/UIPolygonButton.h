#pragma once
// An invisible button area shaped by a polygon: it draws nothing and takes a touch only
// inside the polygon collider `Polygon` (by default the one on its own node, looked up on
// first use), so concave or slanted buttons take exactly their shape.

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/NodeRef.h"

namespace engine {
class PolygonCollider2D;
}

namespace game {

class UIPolygonButton : public engine::Image {
public:
    // The collider the hit test uses: the one on `areaPolygon`'s node, else the own node's.
    engine::PolygonCollider2D* Polygon() const;
    // The node whose collider shapes the button (kept as a handle, so a destroyed node
    // falls back to the own one).
    void SetPolygon(engine::Node& colliderNode) { areaPolygon = colliderNode.Ref(); }

    void Draw(engine::RenderContext& ctx) override { (void)ctx; }
    bool RaycastContains(engine::Vec2 localPoint) const override;

private:
    engine::NodeRef areaPolygon;
};

}  // namespace game
