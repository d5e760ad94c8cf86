/*
 * Shows the won cup flying from a given point to its resting place while the rest of the form
 * fades in around it. OnOpen puts the view into its hidden state, moves the cup to the start point
 * and starts the tweens; a delayed call of the same length then lights the cup and sets m_Shown,
 * which lets the keys collect. OnCollectClick reports the cup once per opening and closes the
 * form. OnClose stops the tweens and restores the hidden state, so that the form can be opened
 * again.
 */
#include "game/home/GetCupForm.h"

#include "engine/Animator.h"
#include "engine/App.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/ParticleSystem.h"
#include "engine/Text.h"
#include "engine/TweenEase.h"
#include "engine/TweenManager.h"
#include "framework/LocalizationComponent.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKNotification.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/DialogForms.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/UIUtils.h"

namespace game {
namespace {

// Changes the alpha and keeps the colour, so the tints of the template survive the fades.
template <typename T>
void SetAlpha(T* graphic, float alpha) {
    if (graphic == nullptr) return;
    engine::Color c = graphic->GetColor();
    c.a = alpha;
    graphic->SetColor(c);
}

}  // namespace

void GetCupForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<GetCupForm>(); });
}

void GetCupForm::OnInit(const std::any& userData) {
    UGuiForm::OnInit(userData);
    engine::FormBinding bind(GetNode());
    Bg = bind.Get<engine::Image>("Bg");
    LightImg = bind.Get<engine::Image>("LightImg");
    CupNode = bind.GetNode("CupNode");
    CupIcon = bind.Get<engine::Image>("CupNode/CupIcon");
    CupAnimator = bind.Get<engine::Animator>("CupNode");
    Eff_Star = bind.Get<engine::ParticleSystem>("Eff_Star");
    Eff_Congratulations = bind.Get<engine::ParticleSystem>("Eff_Congratulations");
    Title = bind.Get<engine::Text>("Title");
    Intro = bind.Get<engine::Text>("Intro");
    CollectBtn = bind.Get<engine::Image>("CollectBtn");
    CollectText = bind.Get<engine::Text>("CollectBtn/Label");
    bind.OnClick("CollectBtn", [this] { OnCollectClick(); });
    if (!bind.Ok()) engine::Log::Error("GetCupForm: " + bind.Error());
    // Read once, before an opening moves the cup, because this is where the flight ends. Read
    // later, it could pick up a point along the flight.
    if (CupNode != nullptr) cupInitPos = CupNode->Transform().AnchoredPosition();
}

void GetCupForm::OnOpen(const std::any& userData) {
    UGuiForm::OnOpen(userData);
    // Both flags belong to one opening; left over from the last one, m_Collected would block
    // collecting.
    m_Shown = false;
    m_Collected = false;
    const DateTime day = GameService::Instance().CurDailyTime;
    ResultForms::SetText(Intro, GameEntry::Localization().GetString(
                                    "GetCupFormKey", GameService::GetMonthName(day.Month()),
                                    std::to_string(day.Year())));
    ResetView();
    if (CupNode != nullptr) {
        // The resting place is the fallback: when the user data holds no Vector3, the cup grows
        // where it stands. The start point is set as a position and the landing point as an
        // anchored one, so the two are not interchangeable.
        CupNode->Transform().SetAnchoredPosition(cupInitPos);
        // The cup starts where it sits on the calendar.
        if (const auto* start = std::any_cast<Vector3>(&userData)) {
            cupStartPos = *start;
            CupNode->Transform().SetPosition({start->x, start->y});
        }
    }
    // An earlier showing leaves the animator on "Light", so it is sent back before the cup
    // appears.
    if (CupAnimator != nullptr) CupAnimator->SetTrigger("Idle");
    UIUtils::ReplaceImageAtlasInModules(CupIcon, "Common/ui_Common_trophy_" + std::to_string(day.Month()),
                                        true);
    ShowAnimation();
}

// The state before the animation: cup grey and at scale 1, stars stopped, everything else
// transparent. OnOpen and OnClose both use it, so a new graphic that fades in belongs in this
// list, in ShowAnimation and in the kills of OnClose.
void GetCupForm::ResetView() {
    if (CupNode != nullptr) CupNode->Transform().SetLocalScale(1.0f);
    for (engine::ParticleSystem* p : {Eff_Star, Eff_Congratulations}) {
        if (p != nullptr) p->Stop(true);
    }
    if (CupIcon != nullptr) CupIcon->SetColor(UIUtils::HexColor("#6A6A6A"));
    for (engine::Image* i : {LightImg, Bg, CollectBtn}) SetAlpha(i, 0.0f);
    for (engine::Text* t : {Title, Intro, CollectText}) SetAlpha(t, 0.0f);
}

void GetCupForm::ShowAnimation() {
    engine::App* app = engine::App::Current();
    if (app == nullptr || CupNode == nullptr) return;
    auto& tweens = app->Tweens();
    // This and the tweens below start together and last animTime each, so the cup arrives just as
    // it reaches full size and colour.
    engine::NodeTweens::MoveAnchored(tweens, *CupNode, cupInitPos, animTime)
        .SetEase(engine::Ease::InCubic);
    engine::NodeTweens::Scale(tweens, *CupNode, CupScale, animTime).SetEase(engine::Ease::InCubic);
    if (CupIcon != nullptr)
        engine::NodeTweens::Colour(tweens, *CupIcon, engine::Color::White(), animTime);
    for (engine::Image* i : {LightImg, CollectBtn}) {
        if (i != nullptr) engine::NodeTweens::Fade(tweens, *i, 1.0f, animTime);
    }
    for (engine::Text* t : {Title, Intro, CollectText}) {
        if (t != nullptr) engine::NodeTweens::Fade(tweens, *t, 1.0f, animTime);
    }
    // The backdrop stops at 0.8 instead of 1, leaving the screen behind it faintly visible.
    if (Bg != nullptr) engine::NodeTweens::Fade(tweens, *Bg, BgAlpha, animTime);
    // The call is tied to the form's own node, and OnClose kills it there. Without that, closing
    // within the first 0.8 s would let the stars start on a closed form.
    engine::NodeTweens::DelayedCall(tweens, GetNode(), animTime, [this] {
        if (CupAnimator != nullptr) CupAnimator->SetTrigger("Light");
        for (engine::ParticleSystem* p : {Eff_Star, Eff_Congratulations}) {
            if (p != nullptr) p->Play();
        }
        m_Shown = true;
    });
}

void GetCupForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    // Enter or Escape collects once the cup has landed, as the one button does.
    const engine::Input& input = engine::Input::Current();
    // m_Shown keeps an early key press from skipping the flight, and IsTopForm leaves the key to
    // whatever covers this form.
    if (m_Shown && (input.EnterPressed() || input.GetKeyDown(engine::Key::Escape)) &&
        DialogForms::IsTopForm(*this))
        OnCollectClick();
    if (LightImg == nullptr) return;
    auto& rect = LightImg->GetNode().Transform();
    // Scaling by the elapsed time keeps the speed independent of the frame rate: a frame of 0.02 s
    // turns the light by 10 * 0.02 = 0.2.
    rect.SetLocalRotation(rect.LocalRotation() - LightTurnSpeed * elapseSeconds);
}

void GetCupForm::OnCollectClick() {
    // A tap and a key press can both arrive before the form is gone; the cup must be reported
    // once.
    if (m_Collected) return;
    m_Collected = true;
    const DateTime day = GameService::Instance().CurDailyTime;
    // The month is set ahead of the event so that it is in place when the event is recorded.
    ResultForms::SetParam("Month", std::to_string(day.Month()));
    ResultForms::OnEvent(StatisticsEvent::CupCollect);
    ResultForms::PlayClick();
    ResultForms::Vibrate(14);
    QKNotification::Push(this, Constant::Notification::EventId_Home,
                         Constant::Notification::Home_GetCup);
    Close(true);
}

// The tweens are killed before ResetView, or a live one would overwrite the restored values. They
// were started on several nodes, so each node is named here, including the form's own for the
// delayed call.
void GetCupForm::OnClose(bool isShutdown, const std::any& userData) {
    if (engine::App* app = engine::App::Current()) {
        engine::NodeTweens::Kill(app->Tweens(), GetNode());
        if (CupNode != nullptr) engine::NodeTweens::Kill(app->Tweens(), *CupNode);
        for (engine::Image* i : {CupIcon, LightImg, Bg, CollectBtn}) {
            if (i != nullptr) engine::NodeTweens::Kill(app->Tweens(), i->GetNode());
        }
        for (engine::Text* t : {Title, Intro, CollectText}) {
            if (t != nullptr) engine::NodeTweens::Kill(app->Tweens(), t->GetNode());
        }
    }
    ResetView();
    UGuiForm::OnClose(isShutdown, userData);
}

}  // namespace game
