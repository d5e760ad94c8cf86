#pragma once
// What a pointer handler learns about one pointer: where it is and was pressed, how it
// moved, which nodes took its press and its drag. Positions are screen pixels with the
// origin at the lower-left (y up); convert with RectTransform::
// ScreenPointToLocalPointInRectangle or the *Canvas fields (canvas units).

#include "engine/Math.h"
#include "engine/NodeRef.h"

namespace engine {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    int pointerId = 0;  // the finger id; the mouse is 0
    PointerButton button = PointerButton::Left;
    Vec2 position;                // screen pixels, y up
    Vec2 delta;                   // movement since the previous frame, screen pixels
    Vec2 pressPosition;           // where the pointer went down
    Vec2 positionCanvas;          // `position` in canvas units
    Vec2 pressPositionCanvas;     // `pressPosition` in canvas units
    Vec2 scrollDelta;             // wheel notches (y > 0: away from the user)
    NodeRef pointerEnter;         // the node hit under the pointer now
    NodeRef pointerPressRaycast;  // the node hit when it went down
    NodeRef pointerPress;         // the node that took the press (receives up and click)
    NodeRef pointerDrag;          // the node that takes drags
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;      // 1 for a single click, 2 for a double click...
    float clickTime = 0.0f;  // unscaled time of the last click
    // A handler sets this to stop the event from reaching further handlers.
    bool used = false;

    void Use() { used = true; }
};

}  // namespace engine
