#pragma once
// An on/off widget: a tap flips isOn and raises onValueChanged; the graphic node (a check
// mark) is shown while on. In a ToggleGroup it behaves as one of a set of radio buttons.

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    ~Toggle() override;

    Event<bool> onValueChanged;

    bool IsOn() const { return m_IsOn; }
    // Sets the value and raises onValueChanged when it changed.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void SetGraphic(NodeRef graphic);
    Node* GraphicNode() const { return m_Graphic.Get(); }

    ToggleGroup* Group() const { return m_Group; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool m_IsOn = false;
    NodeRef m_Graphic;
    ToggleGroup* m_Group = nullptr;
};

}  // namespace engine
