#include "game/ui/TextOutlineShader.h"

#include <cmath>

namespace game {
namespace {

using engine::MeshVertex;
using engine::Vec2;

struct Affine {
    // p = a + m · (q - q0): maps one set of 2D coordinates of a triangle to another.
    Vec2 q0, a, col0, col1;
    bool Solve(Vec2 qa, Vec2 qb, Vec2 qc, Vec2 pa, Vec2 pb, Vec2 pc) {
        const Vec2 dq1 = qb - qa;
        const Vec2 dq2 = qc - qa;
        const float det = dq1.x * dq2.y - dq1.y * dq2.x;
        if (std::abs(det) < 1e-12f) return false;
        const Vec2 dp1 = pb - pa;
        const Vec2 dp2 = pc - pa;
        // Columns of m: the change of p per unit of q.x and of q.y.
        col0 = (dp1 * dq2.y - dp2 * dq1.y) * (1.0f / det);
        col1 = (dp2 * dq1.x - dp1 * dq2.x) * (1.0f / det);
        q0 = qa;
        a = pa;
        return true;
    }
    Vec2 operator()(Vec2 q) const {
        const Vec2 d = q - q0;
        return a + col0 * d.x + col1 * d.y;
    }
};

Vec2 Pos(const MeshVertex& v) { return {v.position.x, v.position.y}; }
Vec2 Uv(const MeshVertex& v) { return {v.uv0.x, v.uv0.y}; }

bool SameBox(const MeshVertex& a, const MeshVertex& b) {
    return a.uv1.x == b.uv1.x && a.uv1.y == b.uv1.y && a.uv2.x == b.uv2.x && a.uv2.y == b.uv2.y;
}

void AddQuad(std::vector<engine::Vertex>& out, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1,
             const engine::Color (&corner)[4]) {
    // Corners: lower-left, lower-right, upper-right, upper-left; the texture box's v runs
    // the other way when the glyph's texture is stored top-down, which the map takes care of.
    const engine::Vertex ll{{p0.x, p0.y}, corner[0], {uv0.x, uv0.y}};
    const engine::Vertex lr{{p1.x, p0.y}, corner[1], {uv1.x, uv0.y}};
    const engine::Vertex ur{{p1.x, p1.y}, corner[2], {uv1.x, uv1.y}};
    const engine::Vertex ul{{p0.x, p1.y}, corner[3], {uv0.x, uv1.y}};
    out.insert(out.end(), {ll, lr, ur, ll, ur, ul});
}

}  // namespace

TextOutlineShader::TextOutlineShader() : engine::Shader("UI/TextOutline") {}

void TextOutlineShader::Draw(engine::RenderContext& ctx, const engine::Texture& texture,
                             const std::vector<MeshVertex>& mesh,
                             const engine::Material& material) const {
    static std::vector<engine::Vertex> outline;  // drawing runs on the main thread only
    static std::vector<engine::Vertex> fill;
    outline.clear();
    fill.clear();
    const engine::Color outlineColor = material.GetColor(kColorProperty, engine::Color::White());
    const float width = material.GetFloat(kWidthProperty, 0.0f);
    // Rings of offsets: one at the full width, another halfway for wide outlines so the
    // copies leave no gaps.
    const int directions = width <= 2.0f ? 8 : 16;
    const float radii[] = {width, width * 0.5f};
    const int rings = width > 2.0f ? 2 : (width > 0.0f ? 1 : 0);

    for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
        const MeshVertex& A = mesh[i];
        const MeshVertex& B = mesh[i + 1];
        const MeshVertex& C = mesh[i + 2];
        // The second triangle of a glyph quad was handled with the first.
        if (i >= 3 && SameBox(A, mesh[i - 3])) continue;
        Affine uvToPos;
        const Vec2 boxMin{A.uv1.x, A.uv1.y};
        const Vec2 boxMax{A.uv2.x, A.uv2.y};
        const bool glyph = boxMax.x > boxMin.x && boxMax.y > boxMin.y &&
                           uvToPos.Solve(Uv(A), Uv(B), Uv(C), Pos(A), Pos(B), Pos(C));
        if (!glyph) {
            // Not an outlined glyph: drawn as it is.
            for (const MeshVertex* v : {&A, &B, &C}) {
                fill.push_back({Pos(*v), v->color.ToColor(), Uv(*v)});
            }
            continue;
        }
        const Vec2 q0 = uvToPos(boxMin);
        const Vec2 q1 = uvToPos(boxMax);
        const Vec2 p0{std::min(q0.x, q1.x), std::min(q0.y, q1.y)};
        const Vec2 p1{std::max(q0.x, q1.x), std::max(q0.y, q1.y)};
        // Texture coordinates at the inner corners, whichever way the box runs.
        Affine posToUv;
        posToUv.Solve(Pos(A), Pos(B), Pos(C), Uv(A), Uv(B), Uv(C));
        const Vec2 t0 = posToUv(p0);
        const Vec2 t1 = posToUv(p1);
        // Vertex colours (a gradient, the text's alpha) follow position linearly.
        engine::Color corner[4];
        const Vec2 at[4] = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}};
        const Vec2 pa = Pos(A);
        const Vec2 d1 = Pos(B) - pa;
        const Vec2 d2 = Pos(C) - pa;
        const float det = d1.x * d2.y - d1.y * d2.x;
        const engine::Color ca = A.color.ToColor();
        const engine::Color cb = B.color.ToColor();
        const engine::Color cc = C.color.ToColor();
        for (int k = 0; k < 4; ++k) {
            const Vec2 d = at[k] - pa;
            const float u = det != 0.0f ? (d.x * d2.y - d.y * d2.x) / det : 0.0f;
            const float v = det != 0.0f ? (d1.x * d.y - d1.y * d.x) / det : 0.0f;
            const auto mix = [&](float x, float y, float z) {
                return engine::Clamp01(x + (y - x) * u + (z - x) * v);
            };
            corner[k] = {mix(ca.r, cb.r, cc.r), mix(ca.g, cb.g, cc.g), mix(ca.b, cb.b, cc.b),
                         mix(ca.a, cb.a, cc.a)};
        }
        AddQuad(fill, p0, p1, t0, t1, corner);
        const float alpha = (corner[0].a + corner[1].a + corner[2].a + corner[3].a) * 0.25f;
        engine::Color ring = outlineColor;
        ring.a *= alpha;
        const engine::Color ringCorners[4] = {ring, ring, ring, ring};
        for (int r = 0; r < rings; ++r) {
            for (int k = 0; k < directions; ++k) {
                const float angle = 6.2831853f * static_cast<float>(k) / directions;
                const Vec2 o{std::cos(angle) * radii[r], std::sin(angle) * radii[r]};
                AddQuad(outline, p0 + o, p1 + o, t0, t1, ringCorners);
            }
        }
    }
    if (!outline.empty()) ctx.DrawTriangles(texture, outline);
    if (!fill.empty()) ctx.DrawTriangles(texture, fill);
}

}  // namespace game
