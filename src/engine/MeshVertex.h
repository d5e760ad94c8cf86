#pragma once
// The vertex a graphic's mesh is handed to mesh effects in: position, normal, tangent, an
// 8-bit colour and four texture-coordinate channels. Graphics draw texture channel 0
// (`uv0.x`, `uv0.y`: page coordinates, origin top-left); the others carry whatever a
// material needs (the text outline puts each glyph's texture box in `uv1`/`uv2`).

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct Vec3f {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Vec4f {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    static Color32 From(Color c);
    Color ToColor() const;
};

struct MeshVertex {
    Vec3f position;
    Vec3f normal{0.0f, 0.0f, -1.0f};
    Vec4f tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color;
    Vec4f uv0, uv1, uv2, uv3;
};

// A component that rewrites the mesh of the graphic on its node each time the graphic
// draws (outline, mirror, gradient). Effects run in the order of the node's components.
class MeshEffect {
public:
    virtual ~MeshEffect() = default;
    // Given the graphic's triangle list (three vertices per triangle), rewrite it.
    virtual void ModifyMesh(std::vector<MeshVertex>& vertices) = 0;
};

}  // namespace engine
