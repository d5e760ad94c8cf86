/*
 * Takes the text the player typed, clears the box and closes the form, then answers with a notice.
 * A text of exactly CommandLength characters goes to the player service first, and the notice is
 * skipped when the service accepts it. Closing the form by the button, the key or sending ends in
 * OnClose, which lets the game resume unless the program is shutting down.
 */
#include "game/home/FeedBackForm.h"

#include "engine/FormBinding.h"
#include "engine/InputField.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKNotification.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/home/DialogForms.h"
#include "game/player/PlayerService.h"

namespace game {

namespace {

// Characters, not bytes: a command typed on any keyboard is counted as the player sees it.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    // In UTF-8 the bytes after the first of a character have 10 as their top bits and are skipped.
    // For C3 A9, one accented letter, C3 counts and A9 does not, giving 1.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

void FeedBackForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<FeedBackForm>(); });
}

void FeedBackForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (DialogForms::BackPressed(*this)) OnCloseClick();
}

void FeedBackForm::Bind(engine::FormBinding& bind) {
    mInputField = bind.Get<engine::InputField>("Panel/Input");
    bind.OnClick("Panel/SendBtn", [this] { OnSendClick(); });
    bind.OnClick("Panel/CloseBtn", [this] { OnCloseClick(); });
}

void FeedBackForm::OnClose(bool isShutdown, const std::any& userData) {
    ResultDialog::OnClose(isShutdown, userData);
    // At shutdown there is no game left to resume, so the event is held back; the base class has
    // done its closing either way.
    if (isShutdown) return;
    QKNotification::Push(this, Constant::Notification::EventId_Game,
                         Constant::Notification::Game_Resume);
}

void FeedBackForm::OnSendClick() {
    // Leaving() stops a second tap during the fade from sending again.
    if (mInputField == nullptr || Leaving()) return;
    // This is a copy, since the box is emptied before the text is used.
    const std::string text = mInputField->GetText();
    if (text.empty()) return;
    mInputField->DeactivateInputField();
    mInputField->SetTextWithoutNotify("");
    // The form starts leaving before the notice opens, so the notice's own fade never
    // holds up this form's.
    FadeOut([this] { CloseOnce(); });
    // The length is tested first, so texts of other lengths do not reach the command handler. A
    // false answer falls through to the ordinary notice, as for a plain eight-letter word.
    if (CharacterCount(text) == CommandLength && PlayerService::Instance().OnGMCommand(text))
        return;
    GameServiceLinks::Call(GameServiceLinks::Current().ShowMessage, "ShowMessage",
                           std::string("TipsKey"), std::string("FeedBackErrorKey"),
                           std::string("OkKey"));
}

void FeedBackForm::OnCloseClick() {
    FadeOut([this] { CloseOnce(); });
}

}  // namespace game
