/*
 * Turns the interactable flag, the press flag and the CanvasGroups above into one state and moves
 * the node's look towards it. The pointer handlers only set or clear m_Pressed; Update reads the
 * state, swaps the sprite, steps the scale and fades the tint. Scale and tint are both written as
 * a base times a factor, and what was last written is compared with what is found, so a value set
 * from elsewhere becomes the new base.
 */
#include "engine/Selectable.h"

#include <cmath>

#include "engine/CanvasGroup.h"
#include "engine/Node.h"
#include "engine/WidgetGraphics.h"

namespace engine {
namespace {

// Moves `value` towards `target` by at most `step`.
float Approach(float value, float target, float step) {
    // Landing exactly on the target once it is within one step keeps the value from overshooting
    // and swinging around it.
    if (std::fabs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

}  // namespace

bool Selectable::IsInteractable() const {
    return m_Interactable && CanvasGroup::InteractableInHierarchy(GetNode());
}

void Selectable::SetInteractable(bool value) {
    if (m_Interactable == value) return;
    m_Interactable = value;
    // Without this, a press held while the switch goes off would show again as Pressed when it
    // comes back on.
    if (!value) m_Pressed = false;
}

Node* Selectable::TargetGraphicNode() const {
    if (Node* target = m_Target.Get()) return target;
    return &GetNode();
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    return m_Pressed ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    m_Pressed = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // Interactability is not checked here: a release has to end the press even if a group was
    // disabled in the meantime.
    if (e.button != PointerButton::Left) return;
    m_Pressed = false;
}

void Selectable::OnEnable() {
    m_LookKnown = false;
    SnapLook();
}

void Selectable::OnDisable() {
    // A widget hidden mid-press must not come back pressed or shrunk.
    m_Pressed = false;
    SnapLook();
}

Color Selectable::TargetColor() const {
    switch (CurrentState()) {
        case State::Pressed:
            return m_Colors.pressed;
        case State::Disabled:
            return m_Colors.disabled;
        case State::Normal:
            break;
    }
    return m_Colors.normal;
}

void Selectable::ApplySprite(State state) {
    Node* target = TargetGraphicNode();
    if (!target || m_Transition != Transition::SpriteSwap || state == m_ShownState) return;
    // The graphic's own sprite is read only on leaving Normal; going from Pressed straight to
    // Disabled would otherwise save the pressed sprite as the normal one.
    if (m_ShownState == State::Normal) m_NormalSprite = WidgetGraphics::GetSprite(*target);
    m_ShownState = state;
    const std::string& swap = state == State::Pressed    ? m_PressedSprite
                              : state == State::Disabled ? m_DisabledSprite
                                                         : std::string();
    // An empty or failed reference falls through to the saved sprite, which is also how Normal is
    // restored.
    if (!swap.empty() && WidgetGraphics::SetSpriteReference(*target, swap)) return;
    WidgetGraphics::SetSprite(*target, m_NormalSprite);
}

void Selectable::SnapLook() {
    m_Tint = TargetColor();
    m_ScaleFactor = m_Pressed ? m_PressedScale : 1.0f;
    FrameTime none;
    Update(none);
}

void Selectable::Update(const FrameTime& time) {
    const float fade = m_Colors.fadeDuration;
    // Share of the fade covered by this frame: 0.02 s of a 0.1 s fade gives 0.2. A fade of zero
    // gets there in one step.
    const float step = fade > 0.0f ? time.unscaledDeltaTime / fade : 1.0f;
    const State state = CurrentState();
    ApplySprite(state);

    RectTransform& rt = Transform();
    // Dividing by the factor in force recovers the resting size: a scale of 1.8 found while the
    // factor is 0.9 means a base of 2.0.
    if (!m_LookKnown || rt.LocalScale() != m_BaseScale * m_ScaleFactor) {
        // Someone else (a tween, the game) set the scale: take it as the new resting size.
        m_BaseScale = rt.LocalScale() * (1.0f / (m_ScaleFactor != 0.0f ? m_ScaleFactor : 1.0f));
    }
    const float scaleTarget = state == State::Pressed ? m_PressedScale : 1.0f;
    // Multiplied by the full distance so that shrinking lasts as long as the tint fade: with a
    // pressed scale of 0.9, a step of 0.2 moves the factor by 0.02.
    m_ScaleFactor = Approach(m_ScaleFactor, scaleTarget, step * std::fabs(1.0f - m_PressedScale));
    const Vec2 scale = m_BaseScale * m_ScaleFactor;
    if (rt.LocalScale() != scale) rt.SetLocalScale(scale);

    if (m_Transition == Transition::ColorTint) {
        const Color goal = TargetColor();
        for (float Color::*channel : {&Color::r, &Color::g, &Color::b, &Color::a}) {
            m_Tint.*channel = Approach(m_Tint.*channel, goal.*channel, step);
        }
        if (Node* target = TargetGraphicNode()) ApplyTint(*target);
    }
    m_LookKnown = true;
}

void Selectable::ApplyTint(Node& target) {
    Color current;
    if (!WidgetGraphics::GetColor(target, current)) return;
    // The tint multiplies the graphic's own colour; a colour set by someone else since our
    // last write becomes the new base.
    if (!m_HasApplied || current != m_AppliedColor) m_BaseColor = current;
    // Base 1.0 under tint 0.5 writes 0.5. Taking that 0.5 as the base next frame would darken it
    // to 0.25, hence the comparison with m_AppliedColor.
    const Color applied = m_BaseColor * m_Tint;
    if (applied != current) WidgetGraphics::SetColor(target, applied);
    m_AppliedColor = applied;
    m_HasApplied = true;
}

}  // namespace engine
