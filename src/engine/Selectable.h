#pragma once
// The common base of the pointer widgets (Button, Toggle, Slider, InputField): the
// interactable switch and the look of the normal, pressed and disabled states, shown by
// tinting or swapping the sprite of a target graphic and optionally by shrinking the node
// while it is pressed. Looks change smoothly over `fadeDuration` on the real clock, so a
// paused game still has responsive buttons.

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/PointerHandlers.h"

namespace engine {

class Sprite;

enum class Transition : std::uint8_t { None, ColorTint, SpriteSwap };

struct SelectableColors {
    Color normal = Color::White();
    Color pressed = Color::FromBytes(200, 200, 200);
    Color disabled = Color::FromBytes(200, 200, 200, 128);
    float fadeDuration = 0.1f;
};

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    enum class State : std::uint8_t { Normal, Pressed, Disabled };

    // Interactable flag and every CanvasGroup above agreeing.
    bool IsInteractable() const;
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool value);

    Transition GetTransition() const { return m_Transition; }
    void SetTransition(Transition t) { m_Transition = t; }
    const SelectableColors& Colors() const { return m_Colors; }
    void SetColors(const SelectableColors& colors) { m_Colors = colors; }

    // The node whose graphic is tinted or swapped; the widget's own node when unset.
    void SetTargetGraphic(NodeRef node) { m_Target = std::move(node); }
    Node* TargetGraphicNode() const;

    // Sprite swap: image references ("Atlas/sprite") shown while pressed or disabled;
    // the graphic's own sprite is the normal look.
    void SetPressedSprite(std::string reference) { m_PressedSprite = std::move(reference); }
    void SetDisabledSprite(std::string reference) { m_DisabledSprite = std::move(reference); }

    // Scale factor while pressed (1 = the node keeps its size).
    float PressedScale() const { return m_PressedScale; }
    void SetPressedScale(float scale) { m_PressedScale = scale; }

    State CurrentState() const;
    bool IsPressed() const { return m_Pressed; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(const FrameTime& time) override;
    // Jumps to the look of the current state with no fade.
    void SnapLook();

private:
    Color TargetColor() const;
    void ApplySprite(State state);
    void ApplyTint(Node& target);

    bool m_Interactable = true;
    bool m_Pressed = false;
    Transition m_Transition = Transition::ColorTint;
    SelectableColors m_Colors;
    NodeRef m_Target;
    std::string m_PressedSprite;
    std::string m_DisabledSprite;
    std::shared_ptr<Sprite> m_NormalSprite;  // the graphic's own sprite, kept while swapped
    State m_ShownState = State::Normal;
    float m_PressedScale = 1.0f;
    Vec2 m_BaseScale{1, 1};
    float m_ScaleFactor = 1.0f;
    Color m_Tint = Color::White();
    bool m_LookKnown = false;
    Color m_BaseColor = Color::White();
    Color m_AppliedColor = Color::White();
    bool m_HasApplied = false;
};

}  // namespace engine
