/*
 * Keeps one number inside a range and translates it both ways: pointer positions become values,
 * and values become anchors of the fill and the handle. A press or drag is measured along the
 * track as a 0..1 share, scaled to the range and handed to Set, which cleans it, stores it, moves
 * the visuals and then tells the listeners. Setters that change the range or the direction place
 * the visuals themselves, since the value may stay the same.
 */
#include "engine/Slider.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

void Slider::SetRange(float min, float max) {
    if (max < min) std::swap(min, max);
    m_Min = min;
    m_Max = max;
    Set(m_Value, true);
    // Set returns early when the value survives the new range, yet its share can differ: 5 moves
    // from 0.5 to 0.25 when 0..10 becomes 0..20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    m_WholeNumbers = whole;
    Set(m_Value, true);
}

void Slider::SetDirection(Direction direction) {
    m_Direction = direction;
    UpdateVisuals();
}

float Slider::Clean(float value) const {
    // NaN compares false with both bounds and would pass through the clamp, so anything not
    // finite, infinities included, becomes the minimum.
    if (!std::isfinite(value)) value = m_Min;
    value = std::clamp(value, m_Min, m_Max);
    return m_WholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    const float clean = Clean(value);
    // Stopping on an equal value also ends the loop when a listener writes the same value back.
    if (clean == m_Value) return;
    m_Value = clean;
    // The visuals move before the event, so listeners see the fill and handle already at the new
    // value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_Value);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero; it counts as the start.
    if (m_Max <= m_Min) return 0.0f;
    return (m_Value - m_Min) / (m_Max - m_Min);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(m_Min + Clamp01(value) * (m_Max - m_Min));
}

void Slider::SetFillRect(NodeRef fill) {
    m_Fill = std::move(fill);
    UpdateVisuals();
}

void Slider::SetHandleRect(NodeRef handle) {
    m_Handle = std::move(handle);
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

bool Slider::Horizontal() const {
    return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft;
}

bool Slider::Reversed() const {
    return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = Horizontal() ? 0 : 1;
    const float n = NormalizedValue();
    // Changes one coordinate of a copy, so the anchors across the slide direction keep what the
    // layout gave them.
    auto setAxis = [axis](Vec2 v, float value) {
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    if (Node* fill = m_Fill.Get()) {
        RectTransform& rt = fill->Transform();
        // The fill stays fixed at the start edge: at 0.3 it spans 0..0.3, or 0.7..1 when reversed,
        // with the handle at 0.7.
        Vec2 min = setAxis(rt.AnchorMin(), Reversed() ? 1.0f - n : 0.0f);
        Vec2 max = setAxis(rt.AnchorMax(), Reversed() ? 1.0f : n);
        rt.SetAnchors(min, max);
    }
    if (Node* handle = m_Handle.Get()) {
        RectTransform& rt = handle->Transform();
        const float at = Reversed() ? 1.0f - n : n;
        rt.SetAnchors(setAxis(rt.AnchorMin(), at), setAxis(rt.AnchorMax(), at));
    }
}

void Slider::SetFromPointer(Vec2 canvasPoint) {
    // The handle travels inside its parent (the slide area); without a handle the fill's
    // parent, else the slider itself, is the track.
    const Node* track = &GetNode();
    if (Node* handle = m_Handle.Get(); handle && handle->Parent()) {
        track = handle->Parent();
    } else if (Node* fill = m_Fill.Get(); fill && fill->Parent()) {
        track = fill->Parent();
    }
    const RectTransform& rt = track->Transform();
    const Rect r = rt.GetRect();
    const Vec2 local = rt.WorldToLocal(canvasPoint);
    const float length = Horizontal() ? r.w : r.h;
    if (length <= 0.0f) return;
    // The share is counted from the rect's own origin: with x = -100 and width 200, a local x of
    // 50 gives 0.75, or 0.25 when reversed. Points beyond the ends are clamped by
    // SetNormalizedValue.
    float n = Horizontal() ? (local.x - r.x) / length : (local.y - r.y) / length;
    if (Reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base class may have refused the press without saying so, so the same test is repeated
    // before the value jumps to the pointer.
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    SetFromPointer(e.positionCanvas);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    (void)e;  // A slider drags at once, with no threshold to cross.
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    SetFromPointer(e.positionCanvas);
}

}  // namespace engine
