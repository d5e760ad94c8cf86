/*
 * Turns pointer events into a press animation and a guarded click. Register builds the component
 * from a template, Awake records the resting scale, and down and up events tween the node between
 * that scale and a smaller one. Taps and code both end in Click, where the fade, enabled and sound
 * checks sit, before the base class's Press.
 */
#include "game/ui/AniButton.h"

#include "engine/App.h"
#include "engine/ComponentFactory.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/PointerEventData.h"
#include "engine/TemplateFields.h"
#include "engine/TweenEase.h"
#include "engine/TweenManager.h"
#include "game/ui/CommonFormFade.h"
#include "game/ui/SoundExtension.h"

namespace game {

void AniButton::Register() {
    engine::ComponentFactory::Register(
        "AniButton", [](engine::Node& node, engine::TemplateFields& f, engine::TemplateContext&) {
            auto* button = node.AddComponent<AniButton>();
            // The press animation is the button's look; no tint on top of it.
            button->SetTransition(engine::Transition::None);
            if (auto v = f.Int("soundId")) button->SoundID = *v;
            if (auto v = f.Bool("useDefaultAni")) button->UseDefaultAni = *v;
            if (auto v = f.Bool("interactable")) button->SetInteractable(*v);
            return f.Finish();
        });
}

void AniButton::Awake() {
    engine::Button::Awake();
    initScale = GetNode().Transform().LocalScale();
}

void AniButton::ScaleTo(float factor) {
    engine::App* app = engine::App::Current();
    if (app == nullptr || !UseDefaultAni) return;
    // Drops a tween still running, without completing it, so a quick release doesn't leave two
    // tweens pulling the same scale in different directions.
    m_ScaleTween.Kill(false);
    // The target is taken from the resting scale, not the current one, so repeated presses don't
    // compound: 2.0 goes to 1.74 and back to 2.0.
    m_ScaleTween =
        engine::NodeTweens::Scale(app->Tweens(), GetNode(), initScale * factor, PressDuration);
    m_ScaleTween.SetEase(engine::Ease::OutBack).SetUpdate(true);
}

void AniButton::OnPointerDown(engine::PointerEventData& e) {
    engine::Button::OnPointerDown(e);
    if (!IsInteractable()) return;
    if (OnPointDown) OnPointDown();
    ScaleTo(PressedScale);
}

void AniButton::OnPointerUp(engine::PointerEventData& e) {
    engine::Button::OnPointerUp(e);
    if (!IsInteractable()) return;
    if (OnPointUp) OnPointUp();
    ScaleTo(1.0f);
}

void AniButton::OnPointerClick(engine::PointerEventData& e) {
    if (e.button != engine::PointerButton::Left) return;
    Click();
}

void AniButton::Click() {
    if (CommonFormFade::IsAniPlaying()) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (SoundID != -1)
        SoundExtension::PlaySoundById(SoundID, false, SoundExtension::SoundGroupName);
    Press();
}

bool AniButton::IsRaycastTarget() const {
    return TargetGraphicNode() != nullptr;
}

// Grows the rectangle on every side: the origin moves by one margin and the size by two, so a
// width of 100 from 0 becomes 150 from -25.
bool AniButton::RaycastContains(engine::Vec2 localPoint) const {
    engine::Rect r = GetNode().Transform().GetRect();
    r.x -= HitMargin;
    r.y -= HitMargin;
    r.w += 2 * HitMargin;
    r.h += 2 * HitMargin;
    return r.Contains(localPoint);
}

}  // namespace game
