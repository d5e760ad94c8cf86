#pragma once
// A pressable widget: raises onClick when a press is released over it (the input system
// sends no click when the pointer was dragged away or the press became a drag), and only
// while it is interactable.

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks the button as a tap would (ignored while not interactable).
    void Press();
};

}  // namespace engine
