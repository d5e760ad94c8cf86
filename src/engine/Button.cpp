/*
 * Turns a left-button click into Press, which invokes onClick only while active and interactable.
 */
#include "engine/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
