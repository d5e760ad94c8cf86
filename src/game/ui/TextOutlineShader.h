#pragma once
// The shader behind TextOutline. Without programmable shading it draws what the outline
// shader shows, through the render context: for each glyph (a quad whose unexpanded
// texture box is in uv1/uv2), copies of the glyph's own texels in the outline colour at
// offsets up to the outline width all around, then every glyph on top in its own colour.
// Outlines of all glyphs go first so a neighbour's outline never covers a letter.

#include <vector>

#include "engine/Material.h"
#include "engine/RenderContext.h"

namespace game {

class TextOutlineShader : public engine::Shader {
public:
    static constexpr const char* kColorProperty = "_OutlineColor";
    static constexpr const char* kWidthProperty = "_OutlineWidth";

    TextOutlineShader();
    void Draw(engine::RenderContext& ctx, const engine::Texture& texture,
              const std::vector<engine::MeshVertex>& mesh,
              const engine::Material& material) const override;
};

}  // namespace game
