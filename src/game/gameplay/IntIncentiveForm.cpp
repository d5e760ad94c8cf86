/*
 * Shows progress toward a tip reward as a bar, a counter and three icons. OnOpen derives the
 * progress from GameService's count, grants the tip when a round is complete, draws the state one
 * step earlier and then animates the last step through OnValue. Closing by button is blocked until
 * the animation settles, and OnClose starts whatever comes next.
 */
#include "game/gameplay/IntIncentiveForm.h"

#include <algorithm>
#include <cmath>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/Text.h"
#include "engine/TimerManager.h"
#include "engine/TweenEase.h"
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
#include "game/ui/UIExtension.h"
#include "game/ui/UIUtils.h"

namespace game {

namespace {

constexpr const char* kStepOn = "Game/ui_Tips_icon_3";
constexpr const char* kStepOff = "Game/ui_Tips_icon_4";
constexpr const char* kRewardOn = "Game/ui_Tips_icon_2";
constexpr const char* kRewardOff = "Game/ui_Tips_icon_1";

}  // namespace

void IntIncentiveForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<IntIncentiveForm>(); });
}

void IntIncentiveForm::Bind(engine::FormBinding& bind) {
    Message = bind.Get<engine::Text>("Panel/Message");
    NumText = bind.Get<engine::Text>("Panel/NumText");
    Fill = bind.Get<engine::Image>("Panel/Track/Fill");
    for (int i = 0; i < 3; ++i)
        Icons[i] = bind.Get<engine::Image>("Panel/Track/Icon" + std::to_string(i + 1));
    engine::Button* close = bind.OnClick("Panel/CloseBtn", [this] { OnCloseClick(); });
    SetKeyButtons({close}, close);
}

void IntIncentiveForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    onClose = nullptr;
    // any_cast needs the exact type, so the caller must pass a std::function<void()>; a bare
    // lambda stored in the std::any would leave onClose empty.
    if (const auto* action = std::any_cast<std::function<void()>>(&userData)) onClose = *action;
    const int count = GameService::Instance().GetIniIncentiveCount();
    auto& loc = GameEntry::Localization();
    // A positive multiple of maxValue completes a round; zero or less counts as no progress. If
    // maxValue is 3, a count of 4 gives progress 1 with 2 still to go, while a count of 6 gives
    // the full 3 and the reward.
    if (count <= 0 || count % maxValue != 0) {
        progress = std::max(0, count) % maxValue;
        ResultForms::SetText(
            Message, loc.GetString("IntADRewardTipsKey", std::to_string(maxValue - progress)));
    } else {
        progress = maxValue;
        ResultForms::SetText(Message, loc.GetString("IntADGetRewardKey"));
        // The tip is granted on opening, not at the end of the animation, so closing the form
        // early cannot lose it. The notification follows the grant so that listeners read the new
        // count.
        PlayerService::Instance().AddTipsCount(1);
        QKNotification::Push(this, Constant::Notification::EventId_Common,
                             Constant::Notification::Refresh_Tips);
    }
    // Starts one step back so the newest step can be animated. With progress 3 of 3, the form
    // first shows "2/3", a fill of two thirds and two lit icons; with progress 0 it stays at 0.
    const int p = std::max(0, progress - 1);
    m_Number = p;
    ResultForms::SetText(NumText, std::to_string(p) + "/" + std::to_string(maxValue));
    SetFill(static_cast<float>(p) / maxValue);
    SetIcon(0, p > 0 ? kStepOn : kStepOff, false);
    SetIcon(1, p > 1 ? kStepOn : kStepOff, false);
    SetIcon(2, p > 2 ? kRewardOn : kRewardOff, false);
    ResultForms::SetParam("Num", std::to_string(count));
    ResultForms::SetVersionParam();
    ResultForms::OnEvent(StatisticsEvent::IntIncentiveShow);
    Animate();
}

void IntIncentiveForm::OnClose(bool isShutdown, const std::any& userData) {
    m_IsPlayingAni = false;
    ResultDialog::OnClose(isShutdown, userData);
    // The callback is moved into a local and then into the timer, so the delayed work does not
    // touch this form, which may be gone by then.
    auto action = std::move(onClose);
    onClose = nullptr;
    engine::App* app = engine::App::Current();
    // On shutdown neither the callback nor the evaluation form is started.
    if (isShutdown || app == nullptr) return;
    // The follow-up opens on the next frame: while this dialog is still closing, its group
    // takes no other dialog.
    app->Timers().Once(0.0, [action = std::move(action)] {
        // A supplied callback replaces the evaluation check; the two never both run.
        if (action) {
            action();
            return;
        }
        if (GameService::Instance().CheckIsEvaluateLevel())
            UIExtension::OpenUIForm(UIFormId::LevelEvaluateForm);
    });
}

void IntIncentiveForm::OnCloseClick() {
    if (m_IsPlayingAni) return;
    FadeOut([this] { CloseOnce(); });
}

void IntIncentiveForm::SetIcon(int index, const char* sprite, bool pop) {
    engine::Image* icon = Icons[index];
    if (icon == nullptr) return;
    UIUtils::ReplaceImageAtlasInModules(icon, sprite, true);
    if (!pop) return;
    engine::App* app = engine::App::Current();
    if (app == nullptr) return;
    // Starts from zero so the tween has something to grow from; OutBack passes full size briefly
    // before settling at 1.
    icon->GetNode().Transform().SetLocalScale(0.0f);
    engine::NodeTweens::Scale(app->Tweens(), icon->GetNode(), 1.0f, PopTime)
        .SetEase(engine::Ease::OutBack);
}

void IntIncentiveForm::SetFill(float value) {
    // Keeps the unclamped value, which Animate uses as its starting point, while the image
    // receives only 0 to 1.
    m_Value = value;
    if (Fill != nullptr) Fill->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}

void IntIncentiveForm::OnValue(float value) {
    SetFill(value);
    // Within the bar the step is the whole part of value times maxValue: with 3 steps, 0.5 gives
    // 1.5 and so step 1. Above 1 it takes the next step instead, and the cap below keeps it from
    // passing maxValue.
    int number = value <= 1.0f ? static_cast<int>(std::floor(value * maxValue)) : m_Number + 1;
    number = std::min(number, maxValue);
    if (number == m_Number) return;
    // Walks through the steps in between, so a long frame that jumps from 0 to 2 still lights and
    // pops both icons.
    for (int reached = m_Number + 1; reached <= number; ++reached) {
        SetIcon(reached - 1, reached == maxValue ? kRewardOn : kStepOn, true);
        if (reached == 2) ResultForms::Vibrate(6);
        if (reached == 3) ResultForms::Vibrate(8);
    }
    m_Number = number;
    ResultForms::SetText(NumText, std::to_string(number) + "/" + std::to_string(maxValue));
}

void IntIncentiveForm::Animate() {
    // Set before the tween is started, so OnCloseClick ignores presses during the start delay too.
    m_IsPlayingAni = true;
    const float target = static_cast<float>(progress) / maxValue;
    FillThenSettle(m_Value, target, StartDelay, FillTime, SettleTime,
                   [this](float v) { OnValue(v); },
                   [this] {
                       // Writes the exact final number, whatever the last animated value rounded
                       // down to, and then lets the close button work.
                       m_Number = progress;
                       ResultForms::SetText(NumText, std::to_string(progress) + "/" +
                                                         std::to_string(maxValue));
                       m_IsPlayingAni = false;
                   });
}

}  // namespace game
