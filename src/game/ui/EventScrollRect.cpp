/*
 * Reads the dragging state around the base class's handling, so a start is reported only when a
 * drag really began and an end only when one was under way.
 */
#include "game/ui/EventScrollRect.h"

namespace game {

void EventScrollRect::OnBeginDrag(engine::PointerEventData& e) {
    const bool wasDragging = IsDragging();
    engine::ScrollRect::OnBeginDrag(e);
    if (!wasDragging && IsDragging() && OnPointDown) OnPointDown();
}

void EventScrollRect::OnEndDrag(engine::PointerEventData& e) {
    const bool wasDragging = IsDragging();
    engine::ScrollRect::OnEndDrag(e);
    if (wasDragging && !IsDragging() && OnPointUp) OnPointUp();
}

void EventScrollRect::OnDisable() {
    // Read before the base call, which may end the drag itself.
    const bool wasDragging = IsDragging();
    engine::ScrollRect::OnDisable();
    if (wasDragging && OnPointUp) OnPointUp();
}

}  // namespace game
