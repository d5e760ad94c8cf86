#pragma once
// An outline around the glyphs of the text on its node, drawn by the outline shader
// ("UI/TextOutline"): every glyph quad grows by `OutlineWidth` on each side with its
// texture coordinates grown in proportion, and carries its unexpanded texture box in
// uv1/uv2 so the shader samples only its own glyph. Texts with the same colour and width
// share one material.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/MeshVertex.h"

namespace engine {
class Graphic;
}

namespace game {

class TextOutline : public engine::Component, public engine::MeshEffect {
public:
    static constexpr const char* kShaderName = "UI/TextOutline";

    engine::Color OutlineColor = engine::Color::White();
    int OutlineWidth = 0;
    // The material whose shader draws the outline; the built-in outline shader when unset.
    std::shared_ptr<engine::Material> OutlineMat;

    // Sets the colour and applies it (parameters, mesh rebuild).
    void ChangeColor(engine::Color color);
    // The same from an HTML colour ("#RRGGBB", "#RRGGBBAA", "#RGB", or a colour name);
    // false and nothing changed when the text is not a colour.
    bool ChangeColor(const std::string& html);
    // Applies the width (parameters, mesh rebuild).
    void SetOutlineWidth(int width);

    // The material the text draws with now (null: the default).
    const std::shared_ptr<engine::Material>& CurrentMaterial() const { return mOutlineMat; }
    // Materials shared by all outlined texts, by colour and width.
    static std::size_t SharedMaterialCount() { return m_outlineMatDic.size(); }
    // The cache key of a colour and width.
    static std::string Key(engine::Color color, int width);

    // Grows every whole triangle of `vertices` by `width` (see the class comment).
    static void ProcessTriangles(std::vector<engine::MeshVertex>& vertices, float width);
    void ModifyMesh(std::vector<engine::MeshVertex>& vertices) override;

    // Registers the outline shader with the engine (safe to call more than once).
    static void RegisterShader();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Graphic* TargetGraphic() const;
    void SetParams();

    std::shared_ptr<engine::Material> mOutlineMat;
    std::string m_MaterialKey;
    static std::vector<engine::MeshVertex> m_VetexList;
    static std::map<std::string, std::shared_ptr<engine::Material>> m_outlineMatDic;
};

}  // namespace game
