/*
 * Builds a matrix from scale, rotation and translation, and inverts one through its determinant,
 * linear part first because the new translation is computed from it.
 */
#include "engine/Matrix2D.h"

#include <cmath>

namespace engine {

Matrix2D Matrix2D::TRS(Vec2 t, float degrees, Vec2 s) {
    // Skips the trigonometry so that b and c are exactly 0 and IsAxisAligned holds.
    if (degrees == 0.0f) return {s.x, 0, 0, s.y, t.x, t.y};
    const float rad = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Matrix2D Matrix2D::Inverse() const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
    const float inv = 1.0f / det;
    Matrix2D r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

}  // namespace engine
