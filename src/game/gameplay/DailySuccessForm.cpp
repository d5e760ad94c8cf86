/*
 * Shows the result of a won daily picture and hands the badge over to the home screen. OnOpen puts
 * back what an earlier collect faded, scaled or moved, so the same form object can be shown again.
 * A tap on collect starts the way home at once; then the form either closes directly or, for a day
 * passed for the first time, plays CollectAnimation. That animation runs on two nested delays,
 * pushes two home notifications and closes the form last, with m_Collecting shutting out further
 * taps meanwhile.
 */
#include "game/gameplay/DailySuccessForm.h"

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/ParticleSystem.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "framework/LocalizationComponent.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKNotification.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/ResultForms.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"

namespace game {

namespace {

using N = Constant::Notification;

constexpr float kFadeTime = 0.5f;
constexpr float kHoleScale = 25.0f;

// Sets the whole colour to white, so a tint is reset along with the alpha. The text version below
// changes the alpha alone and keeps the label's own colour.
void Opaque(engine::Image* image) {
    if (image != nullptr) image->SetColor(engine::Color::White());
}

void Opaque(engine::Text* text) {
    if (text == nullptr) return;
    engine::Color c = text->GetColor();
    c.a = 1.0f;
    text->SetColor(c);
}

}  // namespace

void DailySuccessForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<DailySuccessForm>(); });
}

void DailySuccessForm::Bind(engine::FormBinding& bind) {
    Title = bind.Get<engine::Text>("Panel/Title");
    Text = bind.Get<engine::Text>("Panel/Text");
    LightImg = bind.Get<engine::Image>("Panel/Light");
    Icon = bind.GetNode("Panel/Icon");
    HoleImg = bind.GetNode("Panel/Hole");
    StarEffect = bind.Get<engine::ParticleSystem>("Panel/StarEffect");
    CongratsEffect = bind.Get<engine::ParticleSystem>("Panel/CongratsEffect");
    CollectImg = bind.Get<engine::Image>("Panel/CollectBtn");
    CollectText = bind.Get<engine::Text>("Panel/CollectBtn/Label");
    engine::Button* collect = bind.OnClick("Panel/CollectBtn", [this] { OnCollectClick(); });
    SetKeyButtons({collect}, collect);
    // The resting place is read once from the layout, before anything can move the icon; OnOpen
    // returns the icon to it.
    if (Icon != nullptr) {
        const engine::Vec2 p = Icon->Transform().AnchoredPosition();
        iconInitPos = {p.x, p.y, 0};
    }
}

void DailySuccessForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    // The win was queued for the disk by the find that decided it; it is there before the
    // form says so (normally long done during the win animation).
    PlayerService::Instance().FlushSave();
    m_Collecting = false;
    ResultForms::PlaySound(ResultForms::SoundSuccess);
    for (engine::ParticleSystem* p : {StarEffect, CongratsEffect}) {
        if (p != nullptr) p->Play();
    }
    Opaque(Title);
    Opaque(Text);
    Opaque(CollectText);
    Opaque(LightImg);
    Opaque(CollectImg);
    // The hole starts at scale zero, which keeps it out of sight until the collect animation grows
    // it.
    if (HoleImg != nullptr) HoleImg->Transform().SetLocalScale(0.0f);
    if (Icon != nullptr) {
        Icon->Transform().SetLocalScale(1.0f);
        Icon->Transform().SetAnchoredPosition({iconInitPos.x, iconInitPos.y});
    }
    const GameService& service = GameService::Instance();
    ResultForms::SetText(
        Text, GameEntry::Localization().GetString(
                  "DailySuccessTipsKey", GameService::GetMonthName(service.CurDailyTime.Month()),
                  GameService::GetDay(service.CurDailyTime.Day())));
}

void DailySuccessForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (LightImg == nullptr) return;
    auto& rect = LightImg->GetNode().Transform();
    // The turn is scaled by the frame time, so its speed does not depend on the frame rate: a
    // frame of 0.1 seconds subtracts 10 * 0.1 = 1.
    rect.SetLocalRotation(rect.LocalRotation() - LightTurnSpeed * elapseSeconds);
}

void DailySuccessForm::OnCollectClick() {
    // A second tap would report the event and start the way home twice. m_Collecting covers the
    // two seconds of the animation, Leaving() a form already on its way out.
    if (m_Collecting || Leaving()) return;
    ResultForms::OnEvent(StatisticsEvent::DailyCollect);
    GameService::Instance().BackToHome();
    ResultForms::PlaySound(ResultForms::SoundCollect);
    ResultForms::Vibrate(14);
    if (PlayerService::Instance().IsPassNewDaily) {
        CollectAnimation();
        return;
    }
    CloseOnce();
}

void DailySuccessForm::CollectAnimation() {
    m_Collecting = true;
    engine::App* app = engine::App::Current();
    // Without a running app there are no tweens to play, so the form closes at once instead of
    // waiting for an animation.
    if (app == nullptr) {
        CloseOnce();
        return;
    }
    for (engine::ParticleSystem* p : {StarEffect, CongratsEffect}) {
        if (p != nullptr) p->Stop(false);
    }
    auto& tweens = app->Tweens();
    for (engine::Text* t : {Title, Text, CollectText}) {
        if (t != nullptr) engine::NodeTweens::Fade(tweens, *t, 0.0f, kFadeTime);
    }
    for (engine::Image* i : {LightImg, CollectImg}) {
        if (i != nullptr) engine::NodeTweens::Fade(tweens, *i, 0.0f, kFadeTime);
    }
    // Timeline from the tap: the fades end at 0.5 seconds, the badge is announced at 1.5 with the
    // icon's world position, the hole grows until 2.0, and then the second notification goes out
    // and the form closes. The icon is not faded, because it marks the place the badge leaves
    // from.
    After(kFadeTime + 1.0f, [this] {
        const engine::Vec2 world = Icon ? Icon->Transform().Position() : engine::Vec2{};
        QKNotification::Push(this, N::EventId_Home, N::Home_ShowBadge,
                             Vector3{world.x, world.y, 0});
        if (engine::App* a = engine::App::Current(); a != nullptr && HoleImg != nullptr)
            engine::NodeTweens::Scale(a->Tweens(), *HoleImg, kHoleScale, 0.5f);
        After(0.5f, [this] {
            QKNotification::Push(this, N::EventId_Home, N::Home_GetBadge);
            CloseOnce();
        });
    });
}

}  // namespace game
