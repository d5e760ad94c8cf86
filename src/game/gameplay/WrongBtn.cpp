/*
 * Passes a click to OnWrongClick, then PointerUp, then the base button, skipping a callback that
 * is unset.
 */
#include "game/gameplay/WrongBtn.h"

#include "engine/PointerEventData.h"

namespace game {

WrongBtn::WrongBtn() {
    SetTransition(engine::Transition::None);
}

void WrongBtn::OnPointerClick(engine::PointerEventData& e) {
    if (OnWrongClick) OnWrongClick(e);
    if (PointerUp) PointerUp(e);
    engine::Button::OnPointerClick(e);
}

}  // namespace game
