#pragma once
// The game's view of one UI group's node: stretched over the form root, with its own
// sorting canvas at depth × 10000 so that every form of a deeper group draws above.

#include "engine/Component.h"

namespace engine {
class Canvas;
}

namespace game {

class UGuiGroupHelper : public engine::Component {
public:
    static constexpr int DepthFactor = 10000;

    void Awake() override;
    void Start() override;
    void SetDepth(int depth);
    int Depth() const { return m_Depth; }

private:
    int m_Depth = 0;
    engine::Canvas* m_CachedCanvas = nullptr;
};

}  // namespace game
