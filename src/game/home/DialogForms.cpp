/*
 * Gives the dialogs their common helpers and opens the two that services ask for: the message form
 * through the form manager, and the built-in prompt without it. Text falls back to the bare key
 * while there is no localization, which lets a prompt appear early in the launch. BackPressed and
 * IsTopForm together decide which open form may answer the back key, by looking at the overlays
 * under the UI root first and then at the depth of the other forms.
 */
#include "game/home/DialogForms.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "framework/LocalizationComponent.h"
#include "framework/UIComponent.h"
#include "framework/UIForm.h"
#include "game/app/GameEntry.h"
#include "game/home/ConfirmForm.h"
#include "game/home/FeedBackForm.h"
#include "game/home/LoadErrorForm.h"
#include "game/home/MessageData.h"
#include "game/home/MessageForm.h"
#include "game/home/MsgDialog.h"
#include "game/home/NetErrorForm.h"
#include "game/home/RateForm.h"
#include "game/home/RemoveAdForm.h"
#include "game/home/ResourceManageForm.h"
#include "game/home/ScreenshotForm.h"
#include "game/home/SettingForm.h"
#include "game/platform/RewardCard.h"
#include "game/platform/SimulatedAdViews.h"
#include "game/resources/DownloadResForm.h"
#include "game/ui/CommonFormFade.h"
#include "game/ui/SoundExtension.h"
#include "game/ui/UIExtension.h"

namespace game {

// The form manager must exist by now: FeedBackForm::Register, for one, goes straight to
// GameEntry::UI().
void DialogForms::Register() {
    SettingForm::Register();
    RateForm::Register();
    FeedBackForm::Register();
    RemoveAdForm::Register();
    MessageForm::Register();
    MsgDialog::Register();
    NetErrorForm::Register();
    LoadErrorForm::Register();
    ScreenshotForm::Register();
    ResourceManageForm::Register();
    DownloadResForm::Register();
}

void DialogForms::ShowMessage(const std::string& titleKey, const std::string& messageKey,
                              const std::string& buttonKey) {
    // The keys are resolved here, so the form is handed finished texts; the last member of the
    // data stays empty.
    UIExtension::OpenUIForm(UIFormId::MessageForm,
                            MessageData{Text(titleKey), Text(messageKey), Text(buttonKey), {}});
}

void DialogForms::ShowPrompt(const GameServiceLinks::Prompt& prompt) {
    ConfirmForm* form = ConfirmForm::Create();
    if (form == nullptr) {
        engine::Log::Error("DialogForms: the prompt '" + prompt.messageKey +
                           "' could not be shown.");
        return;
    }
    // The cancel label is set for completeness; the one-button prompt never shows it.
    form->SetText(Text(prompt.messageKey), Text(prompt.buttonKey), Text("CancelKey"),
                  Text(prompt.titleKey));
    // A delay of 0 turns the waiting off, while 0.5 turns it on with half a second. Texts and
    // delay are set before InitForm, which brings the dialog up.
    form->SetDelayOnClick(prompt.actionDelay > 0.0f, prompt.actionDelay);
    // The action is copied into the callback because the prompt is a reference and may be gone
    // when the player taps. An empty action is allowed and the tap then just closes the dialog.
    form->InitForm([onConfirm = prompt.onConfirm](bool isConfirm) {
        if (isConfirm && onConfirm) onConfirm();
    });
}

std::string DialogForms::Text(const std::string& key) {
    if (!GameEntry::HasLocalization()) return key;
    return GameEntry::Localization().GetString(key);
}

void DialogForms::SetText(engine::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

void DialogForms::SetActive(engine::Node* node, bool active) {
    if (node != nullptr) node->SetActive(active);
}

void DialogForms::PlaySound(int soundId) {
    SoundExtension::PlaySoundById(soundId, false, SoundExtension::SoundGroupName);
}

void DialogForms::OnEvent(int id) {
    GameServiceLinks::Call(GameServiceLinks::Current().OnEvent, "OnEvent", id);
}

// A true result has already played the click, so the caller must act on it. The sound comes after
// the tests, which keeps a key press that is refused silent.
bool DialogForms::BackPressed(const UGuiFormBase& form) {
    if (form.IsLeave() || CommonFormFade::IsAniPlaying()) return false;
    if (!engine::Input::Current().GetKeyDown(engine::Key::Escape)) return false;
    if (!IsTopForm(form)) return false;
    PlaySound(SoundClick);
    return true;
}

bool DialogForms::IsTopForm(const UGuiFormBase& form) {
    // A built-in prompt and the reward card cover every form.
    if (engine::Node* root = GameEntry::UIRoot()) {
        // The prompt is looked up by its node name, so a node that goes by another name would not
        // hold back the forms below it.
        if (engine::Node* prompt = root->Find(ConfirmForm::AssetName);
            prompt != nullptr && prompt->ActiveInHierarchy())
            return false;
        if (engine::Node* ads = root->FindChild(SimulatedAdViews::kLayerName);
            ads != nullptr && RewardCard::Showing(*ads))
            return false;
    }
    if (!GameEntry::HasUI()) return true;
    for (framework::UIForm* other : GameEntry::UI().GetAllLoadedUIForms()) {
        const auto* logic =
            other != nullptr ? dynamic_cast<const UGuiFormBase*>(other->Logic()) : nullptr;
        // Passed over are forms without a UGuiFormBase logic, the form asked about, and forms that
        // are loaded but hidden.
        if (logic == nullptr || logic == &form || !logic->GetNode().ActiveInHierarchy()) continue;
        // A notice takes no input, so it does not take the key from the dialog below it.
        if (dynamic_cast<const MsgDialog*>(logic) != nullptr) continue;
        // Equal depth does not count as above: with two forms at depth 5, neither takes the key
        // from the other.
        if (logic->Depth() > form.Depth()) return false;
    }
    return true;
}

}  // namespace game
