#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {
namespace {

float& AxisRef(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOfVec(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void ScrollRect::SetContent(NodeRef content) {
    m_Content = std::move(content);
    m_HasPrevious = false;
    StopMovement();
}

Node* ScrollRect::Viewport() const {
    if (Node* v = m_Viewport.Get()) return v;
    return &GetNode();
}

bool ScrollRect::ClipsChildren() const {
    return Viewport() == &GetNode();
}

Vec2 ScrollRect::ViewportPoint(Vec2 canvasPoint) const {
    return Viewport()->Transform().WorldToLocal(canvasPoint);
}

ScrollAxis ScrollRect::AxisOf(int axis) const {
    ScrollAxis out;
    const RectTransform& view = Viewport()->Transform();
    const Rect viewRect = view.GetRect();
    out.viewMin = AxisOfVec(viewRect.Min(), axis);
    out.viewMax = AxisOfVec(viewRect.Max(), axis);
    const Node* content = m_Content.Get();
    if (!content) {
        out.contentMin = out.viewMin;
        out.contentMax = out.viewMax;
        return out;
    }
    const RectTransform& rt = content->Transform();
    const Rect r = rt.GetRect();
    const Vec2 a = view.WorldToLocal(rt.LocalToWorld(r.Min()));
    const Vec2 b = view.WorldToLocal(rt.LocalToWorld(r.Max()));
    out.contentMin = std::min(AxisOfVec(a, axis), AxisOfVec(b, axis));
    out.contentMax = std::max(AxisOfVec(a, axis), AxisOfVec(b, axis));
    return out;
}

Vec2 ScrollRect::ContentPositionInView() const {
    return {AxisOf(0).contentMin, AxisOf(1).contentMin};
}

Vec2 ScrollRect::ContentSize() const {
    return {AxisOf(0).ContentSize(), AxisOf(1).ContentSize()};
}

Vec2 ScrollRect::ViewSize() const {
    return {AxisOf(0).ViewSize(), AxisOf(1).ViewSize()};
}

Vec2 ScrollRect::OffsetToBounds() const {
    if (m_Movement == MovementType::Unrestricted || !m_Content) return {};
    // A short vertical list rests at its top, a short horizontal one at its left.
    return {ScrollPhysics::OffsetToBounds(AxisOf(0), false),
            ScrollPhysics::OffsetToBounds(AxisOf(1), true)};
}

void ScrollRect::MoveContent(Vec2 delta) {
    Node* content = m_Content.Get();
    if (!content || (delta.x == 0.0f && delta.y == 0.0f)) return;
    // The delta is in viewport units; the anchored position is in the content's parent's.
    const Vec2 world = Viewport()->Transform().WorldMatrix().ApplyVector(delta);
    Vec2 local = world;
    if (const Node* parent = content->Parent()) {
        local = parent->Transform().WorldToLocalMatrix().ApplyVector(world);
    }
    RectTransform& rt = content->Transform();
    rt.SetAnchoredPosition(rt.AnchoredPosition() + local);
}

Vec2 ScrollRect::NormalizedPosition() const {
    return {ScrollPhysics::NormalizedPosition(AxisOf(0)),
            ScrollPhysics::NormalizedPosition(AxisOf(1))};
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetHorizontalNormalizedPosition(value.x);
    SetVerticalNormalizedPosition(value.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    const ScrollAxis axis = AxisOf(0);
    // Content that fits has nowhere to go (it rests at its start), and a position computed
    // from an empty list (0 / 0) must not send the content off to nowhere.
    if (!std::isfinite(value) || axis.ContentSize() <= axis.ViewSize()) return;
    value = Clamp01(value);
    MoveContent({ScrollPhysics::ContentMinFor(axis, value) - axis.contentMin, 0.0f});
    NotifyIfMoved();
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    const ScrollAxis axis = AxisOf(1);
    // Content that fits has nowhere to go (it rests at its start), and a position computed
    // from an empty list (0 / 0) must not send the content off to nowhere.
    if (!std::isfinite(value) || axis.ContentSize() <= axis.ViewSize()) return;
    value = Clamp01(value);
    MoveContent({0.0f, ScrollPhysics::ContentMinFor(axis, value) - axis.contentMin});
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    const Vec2 now = NormalizedPosition();
    if (now == m_LastNotified) return;
    m_LastNotified = now;
    onValueChanged.Invoke(now);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Touching a moving list stops it, like a finger on a spinning wheel.
    StopMovement();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !m_Content) return;
    m_Dragging = true;
    m_DragPointer = e.pointerId;
    m_PointerStart = ViewportPoint(e.positionCanvas);
    m_ContentStart = ContentPositionInView();
    onDragBegan.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_Dragging || e.pointerId != m_DragPointer || !IsActiveAndEnabled()) return;
    const Vec2 pointer = ViewportPoint(e.positionCanvas);
    const Vec2 current = ContentPositionInView();
    Vec2 target = m_ContentStart + (pointer - m_PointerStart);
    if (!m_Horizontal) target.x = current.x;
    if (!m_Vertical) target.y = current.y;
    MoveContent(target - current);
    const Vec2 offset = OffsetToBounds();
    Vec2 adjust;
    const Vec2 view = ViewSize();
    for (int axis = 0; axis < 2; ++axis) {
        const float off = AxisOfVec(offset, axis);
        if (off == 0.0f) continue;
        if (m_Movement == MovementType::Clamped) AxisRef(adjust, axis) = off;
        // Past an edge the content follows the finger ever more reluctantly.
        if (m_Movement == MovementType::Elastic) {
            AxisRef(adjust, axis) = off + ScrollPhysics::RubberDelta(-off, AxisOfVec(view, axis));
        }
    }
    MoveContent(adjust);
    NotifyIfMoved();
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId != m_DragPointer) return;
    m_Dragging = false;
    m_DragPointer = -1;
    onDragEnded.Invoke(e);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !m_Content) return;
    Vec2 delta = e.scrollDelta;
    // The wheel scrolls a list that only moves sideways sideways.
    if (m_Horizontal && !m_Vertical && delta.x == 0.0f) delta.x = -delta.y;
    Vec2 move{-delta.x * m_ScrollSensitivity, -delta.y * m_ScrollSensitivity};
    if (!m_Horizontal) move.x = 0.0f;
    if (!m_Vertical) move.y = 0.0f;
    StopMovement();
    MoveContent(move);
    // Wheel steps stop at the edges; there is no finger to pull against.
    if (m_Movement != MovementType::Unrestricted) MoveContent(OffsetToBounds());
    NotifyIfMoved();
    e.Use();
}

void ScrollRect::OnDisable() {
    m_Dragging = false;
    m_DragPointer = -1;
    StopMovement();
    m_HasPrevious = false;
}

void ScrollRect::LateUpdate(const FrameTime& time) {
    if (!m_Content) return;
    const float dt = time.unscaledDeltaTime;
    if (dt > 0.0f && !m_Dragging) {
        const Vec2 offset = OffsetToBounds();
        const Vec2 position = ContentPositionInView();
        Vec2 move;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = AxisRef(m_Velocity, axis);
            const bool enabled = axis == 0 ? m_Horizontal : m_Vertical;
            const float off = AxisOfVec(offset, axis);
            if (!enabled) {
                v = 0.0f;
            } else if (m_Movement == MovementType::Elastic && off != 0.0f) {
                const float from = AxisOfVec(position, axis);
                const float to = ScrollPhysics::SmoothDamp(from, from + off, v, m_Elasticity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                AxisRef(move, axis) = to - from;
            } else if (m_Inertia) {
                v = ScrollPhysics::Decelerate(v, m_DecelerationRate, dt);
                AxisRef(move, axis) = v * dt;
            } else {
                v = 0.0f;
            }
        }
        MoveContent(move);
        if (m_Movement == MovementType::Clamped) {
            const Vec2 off = OffsetToBounds();
            if (off.x != 0.0f) m_Velocity.x = 0.0f;
            if (off.y != 0.0f) m_Velocity.y = 0.0f;
            MoveContent(off);
        }
    }
    const Vec2 now = ContentPositionInView();
    if (dt > 0.0f && m_Dragging && m_Inertia && m_HasPrevious) {
        // Smooth the finger's speed over a few frames so a flick's last jitter does not
        // decide where the list coasts.
        const Vec2 sample = (now - m_PreviousPosition) / dt;
        m_Velocity = Vec2::Lerp(m_Velocity, sample, std::min(1.0f, dt * 10.0f));
    }
    m_PreviousPosition = now;
    m_HasPrevious = true;
    NotifyIfMoved();
}

}  // namespace engine
