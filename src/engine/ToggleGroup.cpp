/*
 * Holds plain pointers to toggles it does not own, and switches the others off when one reports
 * that it went on.
 */
#include "engine/ToggleGroup.h"

#include <algorithm>

#include "engine/Toggle.h"

namespace engine {

ToggleGroup::~ToggleGroup() {
    // A toggle may outlive its group, and its destructor would otherwise call Unregister through a
    // dangling pointer.
    for (Toggle* t : m_Toggles) t->m_Group = nullptr;
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(m_Toggles.begin(), m_Toggles.end(), &toggle) == m_Toggles.end()) {
        m_Toggles.push_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(m_Toggles, &toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    for (Toggle* t : m_Toggles) {
        if (t != &toggle && t->IsOn()) t->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : m_Toggles) {
        if (t->IsOn()) return t;
    }
    return nullptr;
}

}  // namespace engine
