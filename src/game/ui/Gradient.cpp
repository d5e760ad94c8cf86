/*
 * Colours each vertex by its place in the node's rectangle: ModifyMesh asks GradientAt for a
 * fraction and blends the two colours with it, 1 giving `Color1` and 0 giving `Color2`.
 */
#include "game/ui/Gradient.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace game {
namespace {

constexpr float kDegToRad = 0.017453292f;

}  // namespace

engine::Vec2 Gradient::RotationDir(float angle) {
    const float a = angle * kDegToRad;
    return {std::cos(a), std::sin(a)};
}

// Divides by the width and height, so neither may be zero. With `dir` from RotationDir, the second
// mapped coordinate equals GradientAt's value before clamping.
Gradient::Matrix2x3 Gradient::LocalPositionMatrix(const engine::Rect& rect, engine::Vec2 dir) {
    const float c = dir.x;
    const float s = dir.y;
    const float x = rect.x;
    const float y = rect.y;
    const float w = rect.w;
    const float h = rect.h;
    Matrix2x3 m;
    m.m00 = c / w;
    m.m01 = s / h;
    m.m02 = -(c * (x / w + 0.5f) - s * (y / h + 0.5f) - 0.5f);
    m.m10 = s / w;
    m.m11 = c / h;
    m.m12 = -(s * (x / w + 0.5f) + c * (y / h + 0.5f) - 0.5f);
    return m;
}

float Gradient::GradientAt(const engine::Rect& rect, engine::Vec2 p) const {
    if (rect.w == 0.0f || rect.h == 0.0f) return 0.0f;
    const float a = Angle * kDegToRad;
    const float u = (p.x - rect.x) / rect.w - 0.5f;
    const float v = (p.y - rect.y) / rect.h - 0.5f;
    // At -90 degrees the sine is -1 and the cosine about 0, so the left edge (u = -0.5) gives 1
    // and the right edge gives 0.
    return engine::Clamp01(std::sin(a) * u + std::cos(a) * v + 0.5f);
}

void Gradient::ModifyMesh(std::vector<engine::MeshVertex>& vertices) {
    const engine::Rect rect = Transform().GetRect();
    if (rect.w == 0.0f || rect.h == 0.0f) return;
    for (engine::MeshVertex& v : vertices) {
        const float t = GradientAt(rect, {v.position.x, v.position.y});
        const engine::Color g{Color2.r + (Color1.r - Color2.r) * t, Color2.g + (Color1.g - Color2.g) * t,
                              Color2.b + (Color1.b - Color2.b) * t, Color2.a + (Color1.a - Color2.a) * t};
        v.color = engine::Color32::From(v.color.ToColor() * g);
    }
}

}  // namespace game
