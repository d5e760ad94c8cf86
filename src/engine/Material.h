#pragma once
// How a graphic's mesh becomes pixels. A material is a shader plus named colour and number
// properties ("_OutlineColor", "_OutlineWidth"); the shader draws the mesh through the
// render context, so whatever it does looks the same in a window and headless. Shaders are
// registered by name; "UI/Default" draws the triangles as they are.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/MeshVertex.h"
#include "engine/Texture.h"

namespace engine {

class Material;
class RenderContext;

class Shader {
public:
    explicit Shader(std::string name) : m_Name(std::move(name)) {}
    virtual ~Shader() = default;
    const std::string& Name() const { return m_Name; }

    // Draws the triangle list (already in the drawing node's own space) with `texture`.
    virtual void Draw(RenderContext& ctx, const Texture& texture,
                      const std::vector<MeshVertex>& mesh, const Material& material) const;

    // Registers (or replaces) a shader under its name; Find returns null for an unknown one.
    static void Register(std::shared_ptr<const Shader> shader);
    static std::shared_ptr<const Shader> Find(const std::string& name);
    static const std::shared_ptr<const Shader>& Default();

protected:
    // Draws mesh vertices as plain triangles (colour, uv0) through the context.
    static void DrawPlain(RenderContext& ctx, const Texture& texture,
                          const std::vector<MeshVertex>& mesh);

private:
    std::string m_Name;
};

class Material {
public:
    explicit Material(std::shared_ptr<const Shader> shader);

    const std::shared_ptr<const Shader>& GetShader() const { return m_Shader; }
    void SetColor(const std::string& name, Color value) { m_Colors[name] = value; }
    Color GetColor(const std::string& name, Color fallback = Color::White()) const;
    void SetFloat(const std::string& name, float value) { m_Floats[name] = value; }
    float GetFloat(const std::string& name, float fallback = 0.0f) const;

    void Draw(RenderContext& ctx, const Texture& texture,
              const std::vector<MeshVertex>& mesh) const {
        m_Shader->Draw(ctx, texture, mesh, *this);
    }

private:
    std::shared_ptr<const Shader> m_Shader;
    std::map<std::string, Color> m_Colors;
    std::map<std::string, float> m_Floats;
};

}  // namespace engine
