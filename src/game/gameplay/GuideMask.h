#pragma once
// The dark veil of the tutorial overlay with square openings where its hole images lie:
// it fills its own rectangle except the rectangles of the nodes it is given, so each hole
// image (a soft circle cut into a dark square) completes the cut-out around it.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/NodeRef.h"

namespace game {

class GuideMask : public engine::Component {
public:
    engine::Color color{0.1f, 0.05f, 0.016f, 0.72f};

    void SetHoles(std::vector<engine::NodeRef> holes) { m_Holes = std::move(holes); }
    void Draw(engine::RenderContext& ctx) override;

    // The parts of `area` outside every rectangle of `holes`, as disjoint rectangles.
    static void Subtract(const engine::Rect& area, const std::vector<engine::Rect>& holes,
                         std::vector<engine::Rect>& out);

private:
    static engine::Vec2 SnapToPixel(engine::Vec2 world);

    std::vector<engine::NodeRef> m_Holes;
    std::vector<engine::Rect> m_HoleRects;  // reused every frame
    std::vector<engine::Rect> m_Pieces;
};

}  // namespace game
