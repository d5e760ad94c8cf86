/*
 * Runs the rating prompt: a tap on a star sets the count, the rate button hands that count to the
 * platform, and "not now" only records the choice. Opening it already marks the player as rated,
 * before any button is pressed.
 */
#include "game/home/RateForm.h"

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Node.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/home/DialogForms.h"
#include "game/platform/PlatformComponent.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"

namespace game {

void RateForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<RateForm>(); });
}

void RateForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (DialogForms::BackPressed(*this)) OnNotNowClick();
}

void RateForm::Bind(engine::FormBinding& bind) {
    // Stars count from 1 in the template and in SetStars, but from 0 in m_StarOn: Star3 uses
    // m_StarOn[2] and sets three stars.
    for (int i = 1; i <= StarCount; ++i) {
        const std::string star = "Panel/Stars/Star" + std::to_string(i);
        m_StarOn[i - 1] = bind.GetNode(star + "/On");
        bind.OnClick(star, [this, i] { SetStars(i); });
    }
    okBtn = bind.OnClick("Panel/RateBtn", [this] { OnRateClick(); });
    cancleBtn = bind.OnClick("Panel/NotNowBtn", [this] { OnNotNowClick(); });
    SetKeyButtons({okBtn});
}

void RateForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    PlayerService::Instance().SetRated();
    DialogForms::OnEvent(StatisticsEvent::RateShow);
    ShowStars();
}

void RateForm::SetStars(int i) {
    // Keeps the count within 1 to 5: 0 becomes 1 and 9 becomes 5.
    stars = std::clamp(i, 1, StarCount);
    ShowStars();
}

void RateForm::ShowStars() {
    // With three stars, indexes 0 to 2 are lit and 3 and 4 are not.
    for (int i = 0; i < StarCount; ++i) DialogForms::SetActive(m_StarOn[i], i < stars);
}

void RateForm::OnRateClick() {
    if (Leaving()) return;
    // Without a platform the review is skipped, but the click is still counted and the form
    // closes.
    if (GameEntry::HasPlatform()) GameEntry::GamePlatform().GotoReview(stars);
    DialogForms::OnEvent(StatisticsEvent::RateClick);
    FadeOut([this] { CloseOnce(); });
}

void RateForm::OnNotNowClick() {
    if (Leaving()) return;
    DialogForms::OnEvent(StatisticsEvent::RateLater);
    FadeOut([this] { CloseOnce(); });
}

}  // namespace game
