#pragma once
// A 2D affine transform (rotation, scale, shear and translation) used to place nodes:
// maps a point p to (a*p.x + c*p.y + tx, b*p.x + d*p.y + ty).

#include "engine/Math.h"

namespace engine {

struct Matrix2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Matrix2D Identity() { return {}; }
    static Matrix2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Translate by `t`, then rotate by `degrees` (counter-clockwise, y up), then scale by `s`,
    // read right to left: scale first.
    static Matrix2D TRS(Vec2 t, float degrees, Vec2 s);

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The linear part only: for directions and sizes.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    // The inverse; a degenerate transform (zero scale) inverts to one that maps everything
    // to a point far away, so hit tests on collapsed nodes never succeed.
    Matrix2D Inverse() const;
    // True when the transform keeps axis-aligned rectangles axis-aligned.
    bool IsAxisAligned() const { return b == 0.0f && c == 0.0f; }

    // this * o: apply o first, then this.
    constexpr Matrix2D operator*(const Matrix2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr bool operator==(const Matrix2D&) const = default;
};

}  // namespace engine
