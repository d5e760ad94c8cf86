/*
 * Outlines a graphic by enlarging every whole triangle of its mesh and giving it a material that
 * carries the outline's colour and width. SetParams chooses the material, while ModifyMesh makes
 * the geometry, so a change of settings needs both a new material and a mesh rebuild. Materials
 * are shared through a static map by all outlines with equal settings.
 */
#include "game/ui/TextOutline.h"

#include <cmath>
#include <cstdio>

#include "engine/Graphic.h"
#include "engine/Node.h"
#include "framework/ColorUtility.h"
#include "game/ui/TextOutlineShader.h"

namespace game {

// One scratch buffer serves all outlines, so ModifyMesh must not run on two threads at once.
std::vector<engine::MeshVertex> TextOutline::m_VetexList;
std::map<std::string, std::shared_ptr<engine::Material>> TextOutline::m_outlineMatDic;

namespace {

using engine::MeshVertex;
using engine::Vec2;

// e divided by its length, or zero for an edge of (almost) no length.
Vec2 Unit(Vec2 e) {
    const float length = std::sqrt(e.x * e.x + e.y * e.y);
    return length <= 0.00001f ? Vec2{0, 0} : e * (1.0f / length);
}

float Length(Vec2 e) { return std::sqrt(e.x * e.x + e.y * e.y); }

}  // namespace

void TextOutline::RegisterShader() {
    if (!engine::Shader::Find(kShaderName)) {
        engine::Shader::Register(std::make_shared<TextOutlineShader>());
    }
}

// Red with width 2 gives "RGBA(1.000, 0.000, 0.000, 1.000)|2". Channels are rounded to three
// decimals, so 0.5001 and 0.5004 produce the same key and share one material.
std::string TextOutline::Key(engine::Color c, int width) {
    char text[96];
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)|%d", c.r, c.g, c.b, c.a, width);
    return text;
}

engine::Graphic* TextOutline::TargetGraphic() const {
    return GetNode().GetComponent<engine::Graphic>();
}

void TextOutline::OnEnable() {
    // Shader channels need nothing here: every mesh vertex carries all four texture
    // channels. Then the parameters and a mesh rebuild.
    SetParams();
    if (engine::Graphic* g = TargetGraphic()) g->SetVerticesDirty();
}

void TextOutline::OnDisable() {
    if (engine::Graphic* g = TargetGraphic()) {
        g->SetMaterial(nullptr);
        // The rebuild is needed to get rid of the enlarged triangles; removing the material alone
        // would leave them in the mesh.
        g->SetVerticesDirty();
    }
}

void TextOutline::ChangeColor(engine::Color color) {
    OutlineColor = color;
    SetParams();
    if (engine::Graphic* g = TargetGraphic()) g->SetVerticesDirty();
}

bool TextOutline::ChangeColor(const std::string& html) {
    const auto colour = framework::ColorUtility::TryParseHtmlString(html);
    // Text that cannot be parsed leaves the current colour, material and mesh untouched.
    if (!colour) return false;
    ChangeColor(*colour);
    return true;
}

void TextOutline::SetOutlineWidth(int width) {
    OutlineWidth = width;
    SetParams();
    if (engine::Graphic* g = TargetGraphic()) g->SetVerticesDirty();
}

void TextOutline::SetParams() {
    engine::Graphic* graphic = TargetGraphic();
    if (!graphic) return;
    // Without an outline the graphic gets no custom material, and the early return leaves the
    // cache alone.
    if (OutlineWidth == 0 || !IsActiveAndEnabled()) {
        graphic->SetMaterial(nullptr);
        return;
    }
    // A text whose colour or width changed takes the material of its new settings.
    const std::string key = Key(OutlineColor, OutlineWidth);
    if (key != m_MaterialKey) {
        // Drops the old material instead of recolouring it, since other outlines may share it.
        // Without the reset, a key not yet in the map would keep using the old settings.
        mOutlineMat.reset();
        m_MaterialKey = key;
    }
    if (const auto it = m_outlineMatDic.find(key); it != m_outlineMatDic.end()) {
        mOutlineMat = it->second;
    }
    if (!mOutlineMat) {
        RegisterShader();
        auto shader = OutlineMat ? OutlineMat->GetShader() : engine::Shader::Find(kShaderName);
        mOutlineMat = std::make_shared<engine::Material>(shader);
        mOutlineMat->SetColor(TextOutlineShader::kColorProperty, OutlineColor);
        mOutlineMat->SetFloat(TextOutlineShader::kWidthProperty, static_cast<float>(OutlineWidth));
        m_outlineMatDic[key] = mOutlineMat;
    }
    graphic->SetMaterial(mOutlineMat);
}

void TextOutline::ProcessTriangles(std::vector<MeshVertex>& vertices, float w) {
    const std::size_t count = vertices.size();
    // Triples are separate triangles, and the test i + 3 <= count leaves one or two leftover
    // vertices unchanged.
    for (std::size_t i = 0; i + 3 <= count; i += 3) {
        MeshVertex* v[3] = {&vertices[i], &vertices[i + 1], &vertices[i + 2]};
        // Position and texture bounds are collected before any vertex moves, because the centre
        // and the limits stored in uv1 and uv2 must describe the original triangle.
        float minX = v[0]->position.x, maxX = minX, minY = v[0]->position.y, maxY = minY;
        float minU = v[0]->uv0.x, maxU = minU, minV = v[0]->uv0.y, maxV = minV;
        for (const MeshVertex* p : v) {
            minX = std::min(minX, p->position.x);
            maxX = std::max(maxX, p->position.x);
            minY = std::min(minY, p->position.y);
            maxY = std::max(maxY, p->position.y);
            minU = std::min(minU, p->uv0.x);
            maxU = std::max(maxU, p->uv0.x);
            minV = std::min(minV, p->uv0.y);
            maxV = std::max(maxV, p->uv0.y);
        }
        const Vec2 centre{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
        const Vec2 e1{v[1]->position.x - v[0]->position.x, v[1]->position.y - v[0]->position.y};
        const Vec2 e2{v[2]->position.x - v[1]->position.x, v[2]->position.y - v[1]->position.y};
        const Vec2 d1{v[1]->uv0.x - v[0]->uv0.x, v[1]->uv0.y - v[0]->uv0.y};
        const Vec2 d2{v[2]->uv0.x - v[1]->uv0.x, v[2]->uv0.y - v[1]->uv0.y};
        // Of the first two edges, the one with the larger x share of its direction is treated as
        // horizontal. For (0,0), (0,10), (10,10) the shares are 0 and 1, so the second edge is
        // horizontal and the first vertical.
        const bool firstIsHorizontal = std::abs(Unit(e1).x) > std::abs(Unit(e2).x);
        const Vec2 eH = firstIsHorizontal ? e1 : e2;
        const Vec2 dH = firstIsHorizontal ? d1 : d2;
        const Vec2 eV = firstIsHorizontal ? e2 : e1;
        const Vec2 dV = firstIsHorizontal ? d2 : d1;
        // An edge of no length gives no texture step (instead of a division by zero).
        const float lengthH = Length(eH);
        const float lengthV = Length(eV);
        // Texture change per unit of length along the edge: 10 units spanning 0 to 1 in u give a
        // step of 0.1.
        const Vec2 stepH = lengthH > 0.00001f ? dH * (1.0f / lengthH) : Vec2{0, 0};
        const Vec2 stepV = lengthV > 0.00001f ? dV * (1.0f / lengthV) : Vec2{0, 0};
        // The sign cancels the edge's direction. An edge running left has a negative step for
        // rising u, and multiplying by -1 makes a move to the right increase u again.
        const float sH = eH.x > 0 ? 1.0f : -1.0f;
        const float sV = eV.y > 0 ? 1.0f : -1.0f;
        for (MeshVertex* p : v) {
            // Each vertex moves away from the centre of the bounds. With w = 2, the corner (0,0)
            // of a 10 by 10 triangle goes to (-2,-2) and its texture coordinate from (0,0) to
            // (-0.2,-0.2), so the original image keeps its scale.
            const float ox = p->position.x > centre.x ? w : -w;
            const float oy = p->position.y > centre.y ? w : -w;
            p->position.x += ox;
            p->position.y += oy;
            p->uv0.x += stepH.x * ox * sH + stepV.x * oy * sV;
            p->uv0.y += stepH.y * ox * sH + stepV.y * oy * sV;
            p->uv0.z = 0.0f;
            p->uv0.w = 0.0f;
            // The original texture bounds go to all three vertices, so they stay constant across
            // the triangle and mark where the unenlarged glyph area ends.
            p->uv1 = {minU, minV, 0.0f, 0.0f};
            p->uv2 = {maxU, maxV, 0.0f, 0.0f};
        }
    }
}

void TextOutline::ModifyMesh(std::vector<MeshVertex>& vertices) {
    // Assigning into the static buffer reuses its capacity, and the result is then copied back
    // into the caller's vector.
    m_VetexList.assign(vertices.begin(), vertices.end());
    ProcessTriangles(m_VetexList, static_cast<float>(OutlineWidth));
    vertices.assign(m_VetexList.begin(), m_VetexList.end());
}

}  // namespace game
