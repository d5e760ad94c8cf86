#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the widget.
// The fill rectangle grows from the start edge to the value and the handle sits at the
// value; both are placed by their anchors inside their parents, so any art fits.

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace engine {

class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
public:
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float MinValue() const { return m_Min; }
    float MaxValue() const { return m_Max; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool whole);
    Direction GetDirection() const { return m_Direction; }
    void SetDirection(Direction direction);

    float Value() const { return m_Value; }
    // Clamps (and rounds for whole numbers); raises onValueChanged when the value changed.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0..1 between the minimum and the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    void SetFillRect(NodeRef fill);
    void SetHandleRect(NodeRef handle);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float Clean(float value) const;
    void UpdateVisuals();
    bool Horizontal() const;
    bool Reversed() const;
    // Sets the value from a pointer position in canvas units.
    void SetFromPointer(Vec2 canvasPoint);

    float m_Min = 0.0f;
    float m_Max = 1.0f;
    float m_Value = 0.0f;
    bool m_WholeNumbers = false;
    Direction m_Direction = Direction::LeftToRight;
    NodeRef m_Fill;
    NodeRef m_Handle;
};

}  // namespace engine
