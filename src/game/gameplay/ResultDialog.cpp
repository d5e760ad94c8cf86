/*
 * Runs the common life of a stage dialog: it fades in on open, answers Enter and Escape, runs
 * delayed steps and closes once. m_Open holds from OnOpen to OnClose and m_Leaving from the first
 * CloseOnce, and late callbacks and key presses are checked against this state before they act.
 * OnInit has to come before OnOpen, because it finds the panel and background the fades work on.
 * Delayed steps and value tweens hang on the form's node, so OnClose can kill them together.
 */
#include "game/gameplay/ResultDialog.h"

#include <memory>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/DialogForms.h"
#include "game/player/PlayerService.h"
#include "game/ui/CommonFormFade.h"

namespace game {

namespace {
constexpr const char* kPicturePath = "Panel/PicFrame/Picture";
}  // namespace

void ResultDialog::OnInit(const std::any& userData) {
    UGuiForm::OnInit(userData);
    engine::FormBinding bind(GetNode());
    m_Bg = bind.Get<engine::Image>("Bg");
    m_Panel = bind.Get<engine::CanvasGroup>("Panel");
    // Looked up outside the binding, so a dialog without a picture reports no binding error;
    // m_Picture then stays null.
    if (engine::Node* picture = GetNode().Find(kPicturePath))
        m_Picture = picture->GetComponent<engine::Image>();
    Bind(bind);
    if (!bind.Ok()) engine::Log::Error(bind.Error());
}

void ResultDialog::OnOpen(const std::any& userData) {
    UGuiForm::OnOpen(userData);
    // The same dialog object can be opened again, and a flag left set from the last close would
    // make CloseOnce and the keys do nothing.
    m_Leaving = false;
    m_Open = true;
    if (engine::App* app = engine::App::Current()) m_OpenedFrame = app->Time().FrameCount();
    if (m_Panel == nullptr) return;
    if (!FadeInOnOpen()) {
        CommonFormFade::Snap(*m_Panel, m_Bg, true);
        return;
    }
    // A dialog opened while another one fades (a fail form over a closing hint) still
    // shows: it appears at once rather than staying invisible.
    if (!CommonFormFade::Play(*m_Panel, m_Bg, true, {})) CommonFormFade::Snap(*m_Panel, m_Bg, true);
}

// m_Open drops first, so a callback that still arrives during the teardown finds the dialog closed
// and does nothing.
void ResultDialog::OnClose(bool isShutdown, const std::any& userData) {
    m_Open = false;
    if (m_Picture != nullptr) m_Picture->SetSprite(nullptr);
    if (m_Panel != nullptr) CommonFormFade::Stop(*m_Panel);
    if (engine::App* app = engine::App::Current())
        engine::NodeTweens::Kill(app->Tweens(), GetNode());
    UGuiForm::OnClose(isShutdown, userData);
}

// Replaces both earlier settings. The order of `confirm` is the priority: with a hidden first
// button and a visible second one, Enter presses the second. The pointers are not owned and must
// stay valid while the dialog is updated.
void ResultDialog::SetKeyButtons(std::initializer_list<engine::Button*> confirm,
                                 engine::Button* back) {
    m_ConfirmKeys.assign(confirm);
    m_BackKey = back;
}

void ResultDialog::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    engine::App* app = engine::App::Current();
    if (app == nullptr || !m_Open || m_Leaving || CommonFormFade::IsAniPlaying() ||
        app->Time().FrameCount() <= m_OpenedFrame)
        return;
    const auto takes = [](engine::Button* button) {
        return button != nullptr && button->IsActiveAndEnabled() && button->IsInteractable();
    };
    const engine::Input& input = app->Input();
    engine::Button* pressed = nullptr;
    // Enter wins over Escape in the same frame, even when none of the confirm buttons can take it.
    if (input.EnterPressed()) {
        for (engine::Button* button : m_ConfirmKeys) {
            if (takes(button)) {
                pressed = button;
                break;
            }
        }
    } else if (input.GetKeyDown(engine::Key::Escape) && takes(m_BackKey)) {
        pressed = m_BackKey;
    }
    // A dialog covered by another form leaves the key to the form above.
    if (pressed == nullptr || !DialogForms::IsTopForm(*this)) return;
    ResultForms::PlayClick();
    pressed->Press();
}

void ResultDialog::FadeOut(std::function<void()> then) {
    if (m_Panel == nullptr) {
        if (then) then();
        return;
    }
    // `this` is captured raw, so the node reference must be tested before m_Open is read. If the
    // dialog was closed during the fade, `then` is dropped.
    engine::NodeRef alive = GetNode().Ref();
    CommonFormFade::Play(*m_Panel, m_Bg, false, [this, alive, then = std::move(then)] {
        if (!alive || !m_Open) return;
        if (then) then();
    });
}

// Chains two tweens through After. With from 0, target 0.6, delay 0.5, fillTime 1 and settleTime
// 0.3, the value climbs to 0.65 by 1.5 s and is back at 0.6 by 1.8 s. `onValue` must not be empty
// and must accept values past the target, such as 1.05 for a target of 1.
void ResultDialog::FillThenSettle(float from, float target, float delay, float fillTime,
                                  float settleTime, std::function<void(float)> onValue,
                                  std::function<void()> onSettled) {
    // The settle starts where the fill stopped, whatever value its last step gave.
    auto last = std::make_shared<float>(from);
    // Both tweens get their own copy of `step`; the shared pointer lets the copy in the fill hand
    // its last value to the settle.
    auto step = [last, onValue = std::move(onValue)](float v) {
        *last = v;
        onValue(v);
    };
    After(delay, [this, from, target, fillTime, settleTime, last, step,
                  onSettled = std::move(onSettled)]() mutable {
        engine::App* app = engine::App::Current();
        if (app == nullptr) return;
        engine::NodeTweens::Value(app->Tweens(), GetNode(), from, target + 0.05f, fillTime, step)
            .SetEase(engine::Ease::InQuad);
        After(fillTime, [this, target, settleTime, last, step,
                         onSettled = std::move(onSettled)]() mutable {
            engine::App* a = engine::App::Current();
            if (a == nullptr) return;
            engine::NodeTweens::Value(a->Tweens(), GetNode(), *last, target, settleTime, step)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete(std::move(onSettled));
        });
    });
}

// The delay is a tween on the form's node, which OnClose kills; the m_Open test is a second guard.
// Without a running app `fn` is dropped, not run at once.
void ResultDialog::After(float seconds, std::function<void()> fn) {
    engine::App* app = engine::App::Current();
    if (app == nullptr) return;
    engine::NodeTweens::DelayedCall(app->Tweens(), GetNode(), seconds, [this, fn = std::move(fn)] {
        if (m_Open && fn) fn();
    });
}

void ResultDialog::CloseOnce() {
    if (m_Leaving || !m_Open) return;
    // Set before Close, so a close request made from inside it is refused.
    m_Leaving = true;
    Close(true);
}

// `done` must not be empty. It can run before this method returns, because RequestAd answers at
// once when there is no ad service, so callers should have their state ready first.
bool ResultDialog::RequestResultInterstitial(const std::string& placement,
                                             std::function<void(bool)> done) {
    const bool due = PlayerService::Instance().Data.GameCount >= 4 &&
                     ResultForms::CheckConfigAd(AdsType::AT_Interstitial, placement);
    if (!due) return false;
    engine::NodeRef alive = GetNode().Ref();
    ResultForms::RequestAd(
        AdsType::AT_Interstitial, placement,
        [this, alive, done = std::move(done)](bool watched) {
            if (!alive || Leaving() || !Available()) return;
            done(watched);
        },
        ResultForms::InterstitialTimeout);
    return true;
}

// Counts first and compares afterwards: if the maximum were 3, the second watched ad would return
// true and the third false.
bool ResultDialog::CountWatchedInterstitial() {
    GameService& service = GameService::Instance();
    service.AddIniIncentiveCount();
    return service.GetIniIncentiveCount() < GameService::MaxIniIncentiveCount;
}

}  // namespace game
