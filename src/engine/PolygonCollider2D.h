#pragma once
// A 2D polygon area on a node, for hit tests of non-rectangular buttons. The points are in
// the node's own space (shifted by `offset`), in order around the outline; the polygon may
// be concave. It draws nothing and is not a raycast target itself.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class PolygonCollider2D : public Component {
public:
    std::vector<Vec2> points;
    Vec2 offset;

    // Whether a world (canvas) point lies inside the polygon (even-odd rule; a point on
    // an edge may fall either way).
    bool OverlapPoint(Vec2 worldPoint) const;
    // The same test in the node's own space.
    bool ContainsLocal(Vec2 localPoint) const;
};

}  // namespace engine
