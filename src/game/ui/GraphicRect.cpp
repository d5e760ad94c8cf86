/*
 * Accepts a pointer hit when the local point lies inside the node's rectangle.
 */
#include "game/ui/GraphicRect.h"

#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace game {

bool GraphicRect::RaycastContains(engine::Vec2 localPoint) const {
    return Transform().GetRect().Contains(localPoint);
}

}  // namespace game
