/*
 * Shows a text and closes itself after ShowSeconds. OnInit looks up the text widget; OnOpen turns
 * the user data into a string, sets it and starts the wait.
 */
#include "game/home/MsgDialog.h"

#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"

namespace game {

void MsgDialog::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<MsgDialog>(); });
}

void MsgDialog::OnInit(const std::any& userData) {
    UGuiForm::OnInit(userData);
    engine::Node* node = GetNode().Find("Image/MessageTxt");
    messageText = node != nullptr ? node->GetComponent<engine::Text>() : nullptr;
    if (messageText == nullptr)
        engine::Log::Error("MsgDialog: the template has no 'Image/MessageTxt' text.");
}

void MsgDialog::OnOpen(const std::any& userData) {
    UGuiForm::OnOpen(userData);
    std::string text;
    // any_cast needs the exact stored type: a string literal is stored as const char*, not as
    // std::string, so both are tried.
    if (const auto* s = std::any_cast<std::string>(&userData)) {
        text = *s;
    } else if (const auto* c = std::any_cast<const char*>(&userData)) {
        text = *c != nullptr ? *c : "";
    }
    if (messageText != nullptr) messageText->SetText(text);
    WaitClose(ShowSeconds);
}

}  // namespace game
