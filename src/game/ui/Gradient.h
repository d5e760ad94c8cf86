#pragma once
// Tints the mesh of the graphic on its node with a two-colour gradient across its
// rectangle at an angle: −90 degrees runs from `Color1` on the left to `Color2` on the
// right, 0 degrees from `Color1` at the top to `Color2` at the bottom. Each vertex keeps
// its own colour multiplied by the gradient's colour at its place.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/MeshVertex.h"

namespace game {

class Gradient : public engine::Component, public engine::MeshEffect {
public:
    struct Matrix2x3 {
        float m00 = 1, m01 = 0, m02 = 0, m10 = 0, m11 = 1, m12 = 0;
        engine::Vec2 operator*(engine::Vec2 p) const {
            return {m00 * p.x - m01 * p.y + m02, m10 * p.x + m11 * p.y + m12};
        }
    };

    engine::Color Color1 = engine::Color::White();
    engine::Color Color2 = engine::Color::White();
    float Angle = -90.0f;

    // (cos a, sin a) of an angle in degrees.
    static engine::Vec2 RotationDir(float angle);
    // Maps a point of `rect` so that the second coordinate runs 0..1 along the gradient.
    static Matrix2x3 LocalPositionMatrix(const engine::Rect& rect, engine::Vec2 dir);
    // Where a point of `rect` lies along the gradient, 0 (Color1) to 1 (Color2), clamped.
    float GradientAt(const engine::Rect& rect, engine::Vec2 p) const;

    void ModifyMesh(std::vector<engine::MeshVertex>& vertices) override;
};

}  // namespace game
