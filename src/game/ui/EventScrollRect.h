#pragma once
// A scroll view that tells its screen when the player starts and stops dragging it: the
// actions run after the scroll view itself has handled the start and the end of a drag.

#include <functional>

#include "engine/ScrollRect.h"

namespace game {

class EventScrollRect : public engine::ScrollRect {
public:
    std::function<void()> OnPointDown;
    std::function<void()> OnPointUp;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    // A drag cut short by the view being hidden still ends for the screen.
    void OnDisable() override;
};

}  // namespace game
