#pragma once
// The base of the components that draw a mesh (images and texts): the mesh is handed to
// the mesh effects on the node (outline, mirror, gradient) and drawn by the graphic's
// material. A graphic without effects and material draws its triangles directly, so the
// common case costs nothing extra.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/MeshVertex.h"
#include "engine/RenderContext.h"

namespace engine {

class Graphic : public Component {
public:
    // Null is the default material.
    const std::shared_ptr<Material>& GetMaterial() const { return m_Material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_Material = std::move(material); }

    // The mesh is rebuilt on every draw; this is where a change says so, for callers that
    // follow the usual "mark dirty" pattern.
    void SetVerticesDirty() { ++m_MeshVersion; }
    unsigned MeshVersion() const { return m_MeshVersion; }

    // The mesh of `vertices` after the node's effects (what the material is given).
    void ModifiedMesh(const Vertex* vertices, std::size_t count, std::vector<MeshVertex>& out) const;

protected:
    // Draws a triangle list in own space through the effects and the material.
    void DrawMesh(RenderContext& ctx, const Texture& texture, const Vertex* vertices,
                  std::size_t count);

private:
    bool CollectEffects(std::vector<MeshEffect*>& out) const;

    std::shared_ptr<Material> m_Material;
    unsigned m_MeshVersion = 0;
    std::vector<MeshEffect*> m_Effects;  // reused every draw
    std::vector<MeshVertex> m_Mesh;
};

}  // namespace engine
