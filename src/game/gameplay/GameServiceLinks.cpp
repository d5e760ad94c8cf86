/*
 * Keeps one shared table of function slots and fills the form, dialog and waiting-overlay slots
 * with thin forwarding lambdas. The header's Call templates test a slot before using it and report
 * an empty one through Skipped, so a caller gets its fallback rather than an exception.
 */
#include "game/gameplay/GameServiceLinks.h"

#include "game/app/QKDebug.h"
#include "game/home/DialogForms.h"
#include "game/resources/LoadingWaitForm.h"
#include "game/ui/UIExtension.h"

namespace game {

GameServiceLinks& GameServiceLinks::Current() {
    static GameServiceLinks links;
    return links;
}

void GameServiceLinks::InstallDefaults() {
    GameServiceLinks& links = Current();
    links.OpenUIForm = [](UIFormId id, std::any userData) {
        UIExtension::OpenUIForm(id, std::move(userData));
    };
    links.CloseUIForm = [](UIFormId id) {
        // Makes closing a form that is not open a no-op, so callers need no check.
        if (UIExtension::HasUIForm(id)) UIExtension::CloseUIForm(id);
    };
    links.HasUIForm = [](UIFormId id) { return UIExtension::HasUIForm(id); };
    links.IsLoadingUIForm = [](UIFormId id) { return UIExtension::IsLoadingUIForm(id); };
    links.ShowWaiting = [](bool show) { LoadingWaitForm::Show(show); };
    links.ShowMessage = [](const std::string& title, const std::string& message, const std::string& button) {
        DialogForms::ShowMessage(title, message, button);
    };
    links.ShowPrompt = [](const Prompt& prompt) { DialogForms::ShowPrompt(prompt); };
}

void GameServiceLinks::Clear() {
    // Assigns over the shared object, so references obtained from Current() stay valid.
    Current() = GameServiceLinks{};
}

void GameServiceLinks::Skipped(const char* name) {
    QKDebug::Log(std::string("GameServiceLinks: no '") + name + "' installed, call skipped");
}

}  // namespace game
