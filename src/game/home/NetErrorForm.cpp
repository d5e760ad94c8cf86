/*
 * Runs a network-error dialog whose main button has two meanings, chosen by whether OnOpen
 * received a retry. With one, OnOkClick closes this dialog alone and then runs the retry. Without
 * one, it acts as the close button, which also closes the download form and sends an open board
 * home.
 */
#include "game/home/NetErrorForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Node.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"
#include "game/home/DialogForms.h"
#include "game/home/NetErrorData.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UILocalization.h"

namespace game {

void NetErrorForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<NetErrorForm>(); });
}

void NetErrorForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (DialogForms::BackPressed(*this)) OnCloseClick();
}

void NetErrorForm::Bind(engine::FormBinding& bind) {
    bind.OnClick("Panel/CloseBtn", [this] { OnCloseClick(); });
    SetKeyButtons({bind.OnClick("Panel/OkBtn", [this] { OnOkClick(); })});
    if (engine::Node* label = bind.GetNode("Panel/OkBtn/Label"))
        m_OkLabel = label->GetComponent<UILocalization>();
}

void NetErrorForm::OnOpen(const std::any& userData) {
    const auto* data = std::any_cast<NetErrorData>(&userData);
    // Set on every opening, so a retry from an earlier one cannot carry over.
    m_Retry = data != nullptr ? data->retry : std::function<void()>{};
    if (m_OkLabel != nullptr) m_OkLabel->SetKey(m_Retry ? "TryagainKey" : "OkKey");
    ResultDialog::OnOpen(userData);
}

void NetErrorForm::OnOkClick() {
    if (!m_Retry) {
        OnCloseClick();
        return;
    }
    if (Leaving()) return;
    // The form goes first, so a failure of the new attempt can show it again.
    auto retry = std::move(m_Retry);
    // From here CanRetry() is false, and the call below uses the local function alone.
    m_Retry = {};
    DialogForms::OnEvent(StatisticsEvent::NetErrorClose);
    CloseOnce();
    retry();
}

void NetErrorForm::OnCloseClick() {
    // Checked before the side effects, so a press while the dialog is leaving does not count the
    // close again.
    if (Leaving()) return;
    if (UIExtension::HasUIForm(UIFormId::DownloadResForm))
        UIExtension::CloseUIForm(UIFormId::DownloadResForm);
    if (UIExtension::HasUIForm(UIFormId::GameForm)) GameService::Instance().BackToHome();
    DialogForms::OnEvent(StatisticsEvent::NetErrorClose);
    CloseOnce();
}

}  // namespace game
