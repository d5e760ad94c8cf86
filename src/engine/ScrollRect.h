#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging and by the mouse
// wheel, with inertia after a flick, elastic edges that give way while dragged and spring
// back after, or hard clamping. The viewport clips what it shows. Scroll lists (recycled
// rows) listen to onValueChanged and read the normalised position.
//
// Movement runs in LateUpdate on the real clock, so lists stay smooth while the game is
// paused; subclasses can hook the start and end of a drag by overriding OnBeginDrag and
// OnEndDrag (calling the base first) or by listening to the drag events.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/PointerHandlers.h"
#include "engine/ScrollPhysics.h"

namespace engine {

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };

    // Raised with the normalised position whenever the content moved.
    Event<Vec2> onValueChanged;
    // Raised after the scroll view handled the start and the end of a drag.
    Event<PointerEventData&> onDragBegan;
    Event<PointerEventData&> onDragEnded;

    Node* Content() const { return m_Content.Get(); }
    void SetContent(NodeRef content);
    // The clipping rectangle; the scroll view's own node when unset.
    Node* Viewport() const;
    void SetViewport(NodeRef viewport) { m_Viewport = std::move(viewport); }

    bool Horizontal() const { return m_Horizontal; }
    void SetHorizontal(bool on) { m_Horizontal = on; }
    bool Vertical() const { return m_Vertical; }
    void SetVertical(bool on) { m_Vertical = on; }
    MovementType Movement() const { return m_Movement; }
    void SetMovementType(MovementType type) { m_Movement = type; }
    // Seconds the elastic spring takes to bring the content back.
    float Elasticity() const { return m_Elasticity; }
    void SetElasticity(float seconds) { m_Elasticity = seconds; }
    bool Inertia() const { return m_Inertia; }
    void SetInertia(bool on) { m_Inertia = on; }
    // Share of the velocity kept after one second of coasting.
    float DecelerationRate() const { return m_DecelerationRate; }
    void SetDecelerationRate(float rate) { m_DecelerationRate = rate; }
    // Canvas units per wheel notch.
    float ScrollSensitivity() const { return m_ScrollSensitivity; }
    void SetScrollSensitivity(float units) { m_ScrollSensitivity = units; }

    // Canvas units per second of the content, in the viewport's axes.
    Vec2 Velocity() const { return m_Velocity; }
    void SetVelocity(Vec2 v) { m_Velocity = v; }
    void StopMovement() { m_Velocity = {}; }
    bool IsDragging() const { return m_Dragging; }

    // x: 0 left .. 1 right; y: 0 bottom .. 1 top.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    // The content's and the viewport's sizes in the viewport's units.
    Vec2 ContentSize() const;
    Vec2 ViewSize() const;

    bool ClipsChildren() const override;
    bool IsRaycastTarget() const override { return true; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void OnDisable() override;
    void LateUpdate(const FrameTime& time) override;

private:
    // Content bounds along both axes, in viewport-local units.
    ScrollAxis AxisOf(int axis) const;
    Vec2 OffsetToBounds() const;
    // Moves the content by `delta` viewport units.
    void MoveContent(Vec2 delta);
    Vec2 ViewportPoint(Vec2 canvasPoint) const;
    Vec2 ContentPositionInView() const;
    void NotifyIfMoved();

    NodeRef m_Content;
    NodeRef m_Viewport;
    bool m_Horizontal = false;
    bool m_Vertical = true;
    MovementType m_Movement = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 60.0f;

    Vec2 m_Velocity;
    bool m_Dragging = false;
    int m_DragPointer = -1;
    Vec2 m_PointerStart;  // viewport units
    Vec2 m_ContentStart;  // content position in the viewport when the drag started
    Vec2 m_PreviousPosition;
    bool m_HasPrevious = false;
    Vec2 m_LastNotified{-1.0f, -1.0f};
};

}  // namespace engine
