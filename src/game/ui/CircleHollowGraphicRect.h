#pragma once
// A hit area with a round hole: touches inside the rectangle are taken except within
// `Radius` of `Center`, given in the space of `CircleParent` (the own rectangle when
// unset). A point exactly on the circle falls through; a radius of 0 blocks everything.

#include "engine/Math.h"
#include "engine/NodeRef.h"
#include "game/ui/GraphicRect.h"

namespace game {

class CircleHollowGraphicRect : public GraphicRect {
public:
    engine::NodeRef CircleParent;
    engine::Vec2 Center;
    float Radius = 0.0f;

    bool RaycastContains(engine::Vec2 localPoint) const override;
};

}  // namespace game
