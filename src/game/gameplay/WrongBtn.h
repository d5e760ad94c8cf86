#pragma once
// The button that covers a whole picture: a tap on the picture that no difference or miss
// area takes is a wrong tap. It also takes the picture's drags, so a finger that pans the
// pictures is never judged as a tap when it is lifted. The mouse wheel over a picture is its
// own too (the play screen zooms about the pointer), so it does not also pinch.

#include <functional>

#include "engine/Button.h"
#include "engine/PointerHandlers.h"

namespace game {

class WrongBtn : public engine::Button,
                 public engine::InitializePotentialDragHandler,
                 public engine::BeginDragHandler,
                 public engine::DragHandler,
                 public engine::EndDragHandler,
                 public engine::ScrollHandler {
public:
    WrongBtn();

    std::function<void(engine::PointerEventData&)> OnWrongClick;
    std::function<void(engine::PointerEventData&)> PointerUp;
    std::function<void(engine::PointerEventData&)> OnWheel;

    void OnPointerClick(engine::PointerEventData& e) override;
    // Panning is read from the touches by the play screen; these only claim the drag.
    void OnInitializePotentialDrag(engine::PointerEventData& e) override { (void)e; }
    void OnBeginDrag(engine::PointerEventData& e) override { (void)e; }
    void OnDrag(engine::PointerEventData& e) override { (void)e; }
    void OnEndDrag(engine::PointerEventData& e) override { (void)e; }
    void OnScroll(engine::PointerEventData& e) override {
        if (OnWheel) OnWheel(e);
    }
};

}  // namespace game
