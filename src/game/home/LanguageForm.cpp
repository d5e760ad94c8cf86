/*
 * Fills a scroll list with one row per language and passes a tap on a row to SettingManager, which
 * does the switch. Rows are drawn through the list's callback; each draw records the language it
 * was made for, and OnUpdate redraws when that no longer matches the language in use. The refresh
 * notification, subscribed from OnOpen to OnClose, redraws as well and pushes the dictionary
 * event.
 */
#include "game/home/LanguageForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Node.h"
#include "framework/LocalizationComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKEventArgs.h"
#include "game/app/QKNotification.h"
#include "game/data/SettingManager.h"
#include "game/home/DialogForms.h"
#include "game/home/LanguageCellNode.h"
#include "game/ui/ScrollList.h"
#include "game/ui/SoundExtension.h"
#include "game/ui/UICell.h"

namespace game {
namespace {

using N = Constant::Notification;

framework::Language CurrentLanguage() {
    return GameEntry::Localization().GetLanguage();
}

}  // namespace

void LanguageForm::Bind(engine::FormBinding& bind) {
    scrollList = bind.Get<game::ScrollList>("Panel/List");
    // Wired before the list check, so the page can be closed even when the list is missing.
    bind.OnClick("Panel/CloseBtn", [this] { OnCloseClick(); });
    if (scrollList == nullptr) return;
    scrollList->onCellForRowAtIndexPath = [this](int index, engine::Node& item, UICell& cell) {
        cell.SetIdx(index);
        RenderRow(index, item);
    };
}

void LanguageForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    // Until a row is drawn in this opening, OnUpdate has nothing to compare and asks for no
    // redraw.
    m_ShownLanguage.reset();
    if (!m_Listening) {
        QKNotification::SubscribeNotification(
            N::EventId_Common, QKNotification::Key(this),
            [this](const void*, const framework::GameEventArgs& e) {
                const QKEventArgs* args = QKEventArgs::IsExactly(e);
                if (args != nullptr && args->EventType == N::Refresh_Language)
                    OnLanguageRefreshed();
            });
        m_Listening = true;
    }
    // RenderRow reads its index as a position in LanguageFitter(), so the row count must come from
    // that same list.
    if (scrollList != nullptr) {
        scrollList->SetChildCount(
            static_cast<int>(SettingManager::Instance().LanguageFitter().size()));
    }
}

void LanguageForm::OnClose(bool isShutdown, const std::any& userData) {
    if (m_Listening) {
        QKNotification::UnsubscribeNotification(N::EventId_Common, QKNotification::Key(this));
        m_Listening = false;
    }
    ResultDialog::OnClose(isShutdown, userData);
}

void LanguageForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    // The rows follow the language in use, also when a switch failed and was undone.
    if (scrollList != nullptr && m_ShownLanguage && *m_ShownLanguage != CurrentLanguage()) {
        scrollList->RefreshViewItem();
    }
    if (!Leaving() && DialogForms::BackPressed(*this)) OnCloseClick();
}

void LanguageForm::RenderRow(int index, engine::Node& item) {
    const auto& languages = SettingManager::Instance().LanguageFitter();
    if (index < 0 || index >= static_cast<int>(languages.size())) return;
    const framework::Language language = languages[static_cast<std::size_t>(index)];
    const framework::Language current = CurrentLanguage();
    // Storing it here ends the redraws OnUpdate asks for: once a row is drawn for the new
    // language, the two match again.
    m_ShownLanguage = current;
    LanguageCellNode& cell = LanguageCellNode::Of(item);
    cell.Show(SettingManager::Instance().DisplayName(language), language == current);
    if (cell.Btn == nullptr) return;
    // A refresh can draw the same item again; without the clear, handlers would pile up and one
    // tap would fire several.
    cell.Btn->onClick.Clear();
    cell.Btn->onClick.Add([this, index] { OnLanguageClick(index); });
}

void LanguageForm::OnLanguageClick(int index) {
    const auto& languages = SettingManager::Instance().LanguageFitter();
    if (index < 0 || index >= static_cast<int>(languages.size()) || Leaving()) return;
    const framework::Language language = languages[static_cast<std::size_t>(index)];
    SettingManager& settings = SettingManager::Instance();
    // A second pick while the first is still loading waits for it to finish.
    if (language == CurrentLanguage() || settings.IsReloading()) return;
    SoundExtension::PlaySoundById(SoundClick, false, SoundExtension::SoundGroupName);
    // Takes the language and stores it once its dictionary has been read.
    settings.ChangeLanguage(language);
    // Draws whatever language is in use at this moment; a switch that completes later is picked up
    // by OnLanguageRefreshed or OnUpdate.
    if (scrollList != nullptr) scrollList->RefreshViewItem();
}

void LanguageForm::OnLanguageRefreshed() {
    if (scrollList != nullptr) scrollList->RefreshViewItem();
    // Every open form sets its texts again in the new language.
    QKNotification::Push(this, N::EventId_Dictionary, N::Language);
}

// The home screen is told to refresh its theme list from the fade's callback, after the page has
// been closed.
void LanguageForm::OnCloseClick() {
    FadeOut([this] {
        CloseOnce();
        QKNotification::Push(this, N::EventId_Home, N::Home_RefreshThemeList);
    });
}

}  // namespace game
