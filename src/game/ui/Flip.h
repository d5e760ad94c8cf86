#pragma once
// Mirrors the mesh of the graphic on its node about the centre of its rectangle:
// horizontally, vertically or both (an arrow that points the other way, a mirrored
// character) without a second sprite.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/MeshVertex.h"

namespace game {

enum class EFlipType { Horizontal = 0, Vertical = 1, HorizontalAndVertical = 2 };

class Flip : public engine::Component, public engine::MeshEffect {
public:
    EFlipType FlipType() const { return m_FlipType; }
    // Changing the type rebuilds the graphic's mesh.
    void SetFlipType(EFlipType type);

    // Mirrors every vertex of `vertexCache` about `pivot` as the type says.
    void ApplyFlip(std::vector<engine::MeshVertex>& vertexCache, engine::Vec2 pivot) const;
    void ModifyMesh(std::vector<engine::MeshVertex>& vertices) override;

private:
    EFlipType m_FlipType = EFlipType::Horizontal;
    std::vector<engine::MeshVertex> vertexCache;
};

}  // namespace game
