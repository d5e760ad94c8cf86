#pragma once
// The horizontal pager of the daily calendar's month pages: a scroll view that reports how
// far the player dragged when a drag ends, so the home screen can turn the page by one
// and snap to it.

#include <functional>

#include "engine/ScrollRect.h"

namespace game {

class CalendarScroll : public engine::ScrollRect {
public:
    // Pointer x at the end of the drag minus pointer x at its start (screen pixels).
    std::function<void(float)> OnEndDragEvent;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    float beginPos = 0.0f;
    float offset = 0.0f;
};

}  // namespace game
