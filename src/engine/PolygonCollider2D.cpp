/*
 * Tests points against a polygon by counting how many edges a ray towards positive x crosses; an
 * odd count means inside.
 */
#include "engine/PolygonCollider2D.h"

#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace engine {

bool PolygonCollider2D::OverlapPoint(Vec2 worldPoint) const {
    if (!IsActiveAndEnabled()) return false;
    return ContainsLocal(Transform().WorldToLocal(worldPoint));
}

bool PolygonCollider2D::ContainsLocal(Vec2 p) const {
    const std::size_t n = points.size();
    if (n < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = points[i] + offset;
        const Vec2 b = points[j] + offset;
        // Horizontal edges fail this test, so the division below never meets a zero height, and a
        // vertex shared by two edges is not counted twice.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

}  // namespace engine
