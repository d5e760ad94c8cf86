#pragma once
// A hit area with a rectangular hole: touches inside the rectangle are taken except where
// they fall on the `Hollow` node's rectangle, which lets them through to what lies below
// (a tutorial overlay that leaves one button reachable). A hidden or missing hole blocks
// the whole rectangle.

#include "engine/NodeRef.h"
#include "game/ui/GraphicRect.h"

namespace game {

class RectHollowGraphicRect : public GraphicRect {
public:
    engine::NodeRef Hollow;

    bool RaycastContains(engine::Vec2 localPoint) const override;
};

}  // namespace game
