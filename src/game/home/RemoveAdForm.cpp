/*
 * Shows the price of the ad removal and starts its purchase through the platform component. The
 * answer arrives in a callback that goes on only if the form still exists and is open. OnPayResult
 * then tells the home screen and closes the form, or records a failure and leaves it open. m_Open,
 * set in OnOpen and cleared in OnClose, tells the callback whether the answer still matters.
 */
#include "game/home/RemoveAdForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKNotification.h"
#include "game/home/DialogForms.h"
#include "game/platform/PlatformComponent.h"
#include "game/platform/QKPayData.h"
#include "game/player/StatisticsEvent.h"

namespace game {

namespace {

// Falls back to DefaultPrice without a platform, without an entry for the product, or when the
// entry's price is empty. The result is display text only: the payment call passes the product id
// and no price.
std::string ProductPrice() {
    if (!GameEntry::HasPlatform()) return RemoveAdForm::DefaultPrice;
    const auto& purchases = GameEntry::GamePlatform().mPurchaseDict;
    const auto it = purchases.find(Constant::Player::RemoveAdId);
    if (it == purchases.end() || it->second.mPrice.empty()) return RemoveAdForm::DefaultPrice;
    return it->second.mPrice;
}

}  // namespace

void RemoveAdForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<RemoveAdForm>(); });
}

void RemoveAdForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (DialogForms::BackPressed(*this)) OnCloseClick();
}

void RemoveAdForm::Bind(engine::FormBinding& bind) {
    PriceText = bind.Get<engine::Text>("Panel/PayBtn/PriceText");
    SetKeyButtons({bind.OnClick("Panel/PayBtn", [this] { OnPayClick(); })});
    bind.OnClick("Panel/CloseBtn", [this] { OnCloseClick(); });
}

void RemoveAdForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    m_Open = true;
    // Read at each opening; an offer that is already open keeps its text if the price arrives
    // later.
    DialogForms::SetText(PriceText, ProductPrice());
}

void RemoveAdForm::OnClose(bool isShutdown, const std::any& userData) {
    // Cleared before the base class closes, so an answer arriving during that step is already
    // ignored.
    m_Open = false;
    ResultDialog::OnClose(isShutdown, userData);
}

void RemoveAdForm::OnPayClick() {
    if (Leaving()) return;
    DialogForms::OnEvent(StatisticsEvent::RemoveAdsPayStart);
    // Without a platform the attempt counts as started and failed, and the offer stays open.
    if (!GameEntry::HasPlatform()) {
        DialogForms::OnEvent(StatisticsEvent::RemoveAdsPayFail);
        return;
    }
    // The answer may come after the player closed the offer: it is then only recorded by
    // the platform component, never applied to a closed form.
    engine::NodeRef alive = GetNode().Ref();
    GameEntry::GamePlatform().ToPay(Constant::Player::RemoveAdId,
                                    [this, alive](const QKPayData& data) {
                                        // The order matters: `alive` shows that the form's node
                                        // still exists, and only then may m_Open be read through
                                        // `this`.
                                        if (!alive || !m_Open) return;
                                        OnPayResult(data);
                                    });
}

void RemoveAdForm::OnPayResult(const QKPayData& data) {
    // A product the store says is already owned removes the ads as a purchase does.
    const bool bought = data.mStatus == CallBackStatus::CALL_SUCCESS ||
                        data.mStatus == CallBackStatus::CALL_BILLING_ALREADY_OWNED;
    if (!bought) {
        DialogForms::OnEvent(StatisticsEvent::RemoveAdsPayFail);
        return;
    }
    // Pushed before CloseOnce, while the form named as the sender is still open.
    QKNotification::Push(this, Constant::Notification::EventId_Home,
                         Constant::Notification::Home_RemoveAdReloadView);
    DialogForms::OnEvent(StatisticsEvent::RemoveAdsPaySuccess);
    CloseOnce();
}

void RemoveAdForm::OnCloseClick() {
    FadeOut([this] { CloseOnce(); });
}

}  // namespace game
