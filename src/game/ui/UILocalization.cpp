/*
 * Shows the text of a key, with optional placeholder values, on the text widget of the same node,
 * and repeats that when the language is refreshed. Key and values are kept in the component, so a
 * refresh looks the same key up again and fills in the same values.
 */
#include "game/ui/UILocalization.h"

#include <span>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "framework/LocalizationComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKEventArgs.h"
#include "game/app/QKNotification.h"

namespace game {

void UILocalization::Awake() {
    m_Text = GetNode().GetComponent<engine::Text>();
    // Driven by its form and by LanguageNowReload, never on its own.
    SetEnabled(false);
}

engine::Text* UILocalization::Text() {
    if (m_Text == nullptr) m_Text = GetNode().GetComponent<engine::Text>();
    return m_Text;
}

void UILocalization::SetKey(const std::string& key) {
    m_Key = key;
    SetText();
}

// Stores only; nothing changes on screen until SetText() or SetKey runs. An empty list brings back
// the plain lookup.
void UILocalization::SetText(const std::vector<std::string>& values) { m_Values = values; }

void UILocalization::SetText() {
    if (m_Key.empty()) {
        engine::Log::Error("Key is null or empty!");
        return;
    }
    engine::Text* text = Text();
    if (text == nullptr || !GameEntry::HasLocalization()) return;
    auto& localization = GameEntry::Localization();
    text->SetText(m_Values.empty() ? localization.GetString(m_Key)
                                   : localization.GetStringWithArgs(m_Key, std::span<const std::string>(m_Values)));
}

void LanguageNowReload::OnEnable() {
    // The flag keeps a repeated enable from subscribing twice. Without the core it stays false, so
    // a later enable tries again.
    if (m_Listening || !GameEntry::HasCore()) return;
    QKNotification::SubscribeNotification(
        Constant::Notification::EventId_Common, QKNotification::Key(this),
        [this](const void*, const framework::GameEventArgs& e) {
            const QKEventArgs* args = QKEventArgs::IsExactly(e);
            if (args == nullptr || args->EventType != Constant::Notification::Refresh_Language) return;
            if (auto* localization = GetNode().GetComponent<UILocalization>()) localization->SetText();
        });
    m_Listening = true;
}

void LanguageNowReload::OnDisable() {
    if (!m_Listening) return;
    QKNotification::UnsubscribeNotification(Constant::Notification::EventId_Common, QKNotification::Key(this));
    m_Listening = false;
}

// The handler captures this component, so its subscription must end first; after OnDisable has run
// this does nothing.
void LanguageNowReload::OnDestroy() { OnDisable(); }

}  // namespace game
