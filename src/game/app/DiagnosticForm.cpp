/*
 * A minimal form that exercises the start-up services: opening it swaps in an atlas sprite, plays
 * a sound and writes the language and the settings folder on screen. OnInit looks up the two child
 * nodes once and OnOpen uses them. Opening it also posts the event that loading has finished.
 */
#include "game/app/DiagnosticForm.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "framework/LocalizationComponent.h"
#include "framework/SettingComponent.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/UpdateResourceEventArgs.h"
#include "game/data/AssetUtility.h"
#include "game/ui/SoundExtension.h"
#include "game/ui/UIUtils.h"

namespace game {

// Hands over a factory, not an object, so every call of it builds a fresh form.
void DiagnosticForm::Register() {
    GameEntry::UI().RegisterUIFormLogic("DiagnosticForm", [] { return std::make_unique<DiagnosticForm>(); });
}

std::string DiagnosticForm::AssetPath() { return AssetUtility::GetUIFormAsset(AssetName, "", "Modules"); }

void DiagnosticForm::OnInit(const std::any& userData) {
    UGuiForm::OnInit(userData);
    // If the node is missing, the pointer keeps its null from the header and the form still opens.
    if (engine::Node* sprite = GetNode().Find("Panel/Sprite")) m_Sprite = sprite->GetComponent<engine::Image>();
    if (engine::Node* status = GetNode().Find("Panel/Status")) m_Status = status->GetComponent<engine::Text>();
}

void DiagnosticForm::OnOpen(const std::any& userData) {
    UGuiForm::OnOpen(userData);
    UIUtils::ReplaceImageAtlasInModules(m_Sprite, SpriteReference);
    SoundExtension::PlayUISound(20);
    // It stands in for the first screen, so it ends the loading screen as that would.
    UpdateResourceEventArgs::Post(this, UpdateResourceEventType::LoadResourceFinish);
    if (m_Status != nullptr) {
        // Shows the folder that holds the settings file, not the file itself, after the language
        // name and a dot.
        m_Status->SetText(std::string(framework::ToString(GameEntry::Localization().GetLanguage())) + " · " +
                          GameEntry::Setting().FilePath().parent_path().string());
    }
}

}  // namespace game
