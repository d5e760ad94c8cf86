/*
 * Remembers the pointer's x when a drag begins and reports the signed distance when it ends: 500
 * to 380 gives -120.
 */
#include "game/ui/CalendarScroll.h"

#include "engine/PointerEventData.h"

namespace game {

void CalendarScroll::OnBeginDrag(engine::PointerEventData& e) {
    engine::ScrollRect::OnBeginDrag(e);
    beginPos = e.position.x;
}

void CalendarScroll::OnEndDrag(engine::PointerEventData& e) {
    // Read first, since the base call may clear it.
    const bool wasDragging = IsDragging();
    engine::ScrollRect::OnEndDrag(e);
    if (!wasDragging) return;
    offset = e.position.x - beginPos;
    if (OnEndDragEvent) OnEndDragEvent(offset);
}

}  // namespace game
