/*
 * Shows the texts of a MessageData and holds its callback until the button or the back key is
 * used. OnOpen fills the three texts and stores the callback; OnOkClick takes it out, runs it and
 * then starts the fade, so the callback runs while the form is still open.
 */
#include "game/home/MessageForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/home/DialogForms.h"
#include "game/home/MessageData.h"

namespace game {

void MessageForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<MessageForm>(); });
}

void MessageForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (DialogForms::BackPressed(*this)) OnOkClick();
}

void MessageForm::Bind(engine::FormBinding& bind) {
    TitleText = bind.Get<engine::Text>("Panel/Ribbon/TitleText");
    MessageText = bind.Get<engine::Text>("Panel/MessageText");
    ConfirmText = bind.Get<engine::Text>("Panel/OkBtn/ConfirmText");
    OkBtn = bind.OnClick("Panel/OkBtn", [this] { OnOkClick(); });
    SetKeyButtons({OkBtn});
}

void MessageForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    // Drops a callback left from an earlier opening, which the early return below would otherwise
    // keep.
    m_OnClick = nullptr;
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing.
    const auto* data = std::any_cast<MessageData>(&userData);
    if (data == nullptr) {
        engine::Log::Warning("MessageForm: opened without a MessageData; the notice is empty.");
        DialogForms::SetText(TitleText, "");
        DialogForms::SetText(MessageText, "");
        DialogForms::SetText(ConfirmText, DialogForms::Text("OkKey"));
        return;
    }
    DialogForms::SetText(TitleText, data->title);
    DialogForms::SetText(MessageText, data->message);
    DialogForms::SetText(ConfirmText, data->confirmStr);
    m_OnClick = data->confirmCallback;
}

void MessageForm::OnOkClick() {
    if (Leaving()) return;
    // The callback runs once even if the button is pressed again during the fade.
    std::function<void()> callback = std::move(m_OnClick);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    m_OnClick = nullptr;
    if (callback) callback();
    FadeOut([this] { CloseOnce(); });
}

}  // namespace game
