#pragma once
// Makes its toggles exclusive: switching one on switches the others off. With
// allowSwitchOff false the last toggle that is on cannot be switched off by a tap.

#include <vector>

#include "engine/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    ~ToggleGroup() override;

    bool AllowSwitchOff() const { return m_AllowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { m_AllowSwitchOff = allow; }

    // Toggles register themselves when they join.
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Switches every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    const std::vector<Toggle*>& Toggles() const { return m_Toggles; }

private:
    std::vector<Toggle*> m_Toggles;
    bool m_AllowSwitchOff = false;
};

}  // namespace engine
