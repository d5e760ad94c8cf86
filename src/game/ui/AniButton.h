#pragma once
// The button of every dialog: it shrinks while pressed (on the real clock, so a paused
// game still answers), plays its own click sound, takes taps a little outside its graphic,
// and ignores clicks completely while a dialog fade is running.

#include <functional>

#include "engine/Button.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace game {

class AniButton : public engine::Button {
public:
    static constexpr float PressedScale = 0.87f;
    static constexpr float PressDuration = 0.2f;
    // How far outside the graphic a tap still counts, in UI units on every side.
    static constexpr float HitMargin = 25.0f;

    // Registers the "AniButton" template component (soundId, useDefaultAni, interactable).
    static void Register();

    std::function<void()> OnPointDown;
    std::function<void()> OnPointUp;
    // Kept for the owner; the button itself never runs it.
    std::function<void()> OnPointClick;
    bool UseDefaultAni = true;
    // Sound table row played on click; -1 plays none.
    int SoundID = -1;

    engine::Vec2 InitScale() const { return initScale; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    // A click as a tap would make it, through the same fade and sound rules.
    void Click();

    bool IsRaycastTarget() const override;
    bool RaycastContains(engine::Vec2 localPoint) const override;

protected:
    void Awake() override;

private:
    void ScaleTo(float factor);

    engine::Vec2 initScale{1, 1};
    engine::Tween m_ScaleTween;
};

}  // namespace game
