/*
 * Keeps shaders by name and sends a mesh to the render context as coloured, textured triangles.
 * Material::Draw calls the shader's virtual Draw, and the base version passes straight on to
 * DrawPlain, which derived shaders can call as well. Lookups of the default shader bypass the
 * registry.
 */
#include "engine/Material.h"

#include <cmath>
#include <unordered_map>

#include "engine/RenderContext.h"

namespace engine {
namespace {

std::unordered_map<std::string, std::shared_ptr<const Shader>>& Registry() {
    static std::unordered_map<std::string, std::shared_ptr<const Shader>> registry;
    return registry;
}

std::uint8_t ToByte(float v) {
    // Clamping first keeps the product within 0..255, and lround takes halves upwards: 0.5 becomes
    // 127.5 and then 128.
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Color32::ToColor() const {
    return Color::FromBytes(r, g, b, a);
}

void Shader::Draw(RenderContext& ctx, const Texture& texture, const std::vector<MeshVertex>& mesh,
                  const Material& material) const {
    (void)material;
    DrawPlain(ctx, texture, mesh);
}

void Shader::DrawPlain(RenderContext& ctx, const Texture& texture,
                       const std::vector<MeshVertex>& mesh) {
    static std::vector<Vertex> vertices;  // drawing happens on the main thread only
    // Clearing keeps the capacity, so later meshes reuse the buffer.
    vertices.clear();
    for (const MeshVertex& v : mesh) {
        vertices.push_back({{v.position.x, v.position.y}, v.color.ToColor(), {v.uv0.x, v.uv0.y}});
    }
    ctx.DrawTriangles(texture, vertices);
}

void Shader::Register(std::shared_ptr<const Shader> shader) {
    // The name is read before the assignment empties `shader`, as std::move by itself is only a
    // cast. A null shader is ignored.
    if (shader) Registry()[shader->Name()] = std::move(shader);
}

std::shared_ptr<const Shader> Shader::Find(const std::string& name) {
    if (name == Default()->Name()) return Default();
    const auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

const std::shared_ptr<const Shader>& Shader::Default() {
    static const std::shared_ptr<const Shader> shader = std::make_shared<Shader>("UI/Default");
    return shader;
}

// A null shader is replaced by the default, so Draw can call through m_Shader without a check.
Material::Material(std::shared_ptr<const Shader> shader)
    : m_Shader(shader ? std::move(shader) : Shader::Default()) {}

Color Material::GetColor(const std::string& name, Color fallback) const {
    const auto it = m_Colors.find(name);
    return it == m_Colors.end() ? fallback : it->second;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    const auto it = m_Floats.find(name);
    return it == m_Floats.end() ? fallback : it->second;
}

}  // namespace engine
