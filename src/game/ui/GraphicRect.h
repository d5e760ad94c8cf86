#pragma once
// An invisible hit area: it draws nothing but takes pointer hits over its rectangle, so a
// view without art (a page view, a tap-through overlay) still receives pointer events.
// The hollow variants derive from it.

#include "engine/Component.h"

namespace game {

class GraphicRect : public engine::Component {
public:
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }

    bool IsRaycastTarget() const override { return m_RaycastTarget; }
    // The rectangle test of every graphic; subclasses cut holes into it.
    bool RaycastContains(engine::Vec2 localPoint) const override;

private:
    bool m_RaycastTarget = true;
};

}  // namespace game
