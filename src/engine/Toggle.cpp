/*
 * Keeps an on/off value, its graphic node and its group in step: clicks and value setters go
 * through Set, which stores the value, lets the group switch the others off, updates the graphic
 * and, if asked, raises the event.
 */
#include "engine/Toggle.h"

#include "engine/Node.h"
#include "engine/ToggleGroup.h"

namespace engine {

Toggle::~Toggle() {
    if (m_Group) m_Group->Unregister(*this);
}

void Toggle::SetGraphic(NodeRef graphic) {
    m_Graphic = std::move(graphic);
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (m_Group == group) return;
    if (m_Group) m_Group->Unregister(*this);
    m_Group = group;
    if (!m_Group) return;
    m_Group->Register(*this);
    // Joining a group that already has a toggle on keeps that one.
    if (m_IsOn) m_Group->NotifyToggleOn(*this);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    if (m_IsOn && m_Group && !m_Group->AllowSwitchOff()) return;
    SetIsOn(!m_IsOn);
}

void Toggle::Set(bool on, bool notify) {
    if (m_IsOn == on) return;
    // The value is stored before the group and the listeners run, so they already see the new
    // state.
    m_IsOn = on;
    if (on && m_Group) m_Group->NotifyToggleOn(*this);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Node* graphic = m_Graphic.Get()) graphic->SetActive(m_IsOn);
}

}  // namespace engine
