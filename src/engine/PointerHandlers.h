#pragma once
// The pointer-event interfaces a component implements to receive pointer events. An event
// goes to the nearest node, from the hit node up to the root, with a component that
// implements the interface (like common UI toolkits). These tiny interfaces live together
// because they only make sense as a set.

#include "engine/PointerEventData.h"

namespace engine {

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

// Called on the drag target when the pointer goes down, before any drag starts.
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

// Hover (mouse only): the pointer entered or left the node's area.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};

}  // namespace engine
