/*
 * Offers a retry or a close after a failed picture load. OnOpen sends an open board home before
 * the dialog's own opening runs. Both buttons fade the dialog out and close it in the fade's
 * callback; the retry then starts the picture GameService holds as current.
 */
#include "game/home/LoadErrorForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"
#include "game/home/DialogForms.h"
#include "game/ui/UIExtension.h"

namespace game {

void LoadErrorForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<LoadErrorForm>(); });
}

void LoadErrorForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (DialogForms::BackPressed(*this)) OnCloseClick();
}

void LoadErrorForm::Bind(engine::FormBinding& bind) {
    SetKeyButtons({bind.OnClick("Panel/TryBtn", [this] { OnTryAgainClick(); })});
    bind.OnClick("Panel/CloseBtn", [this] { OnCloseClick(); });
}

void LoadErrorForm::OnOpen(const std::any& userData) {
    if (UIExtension::HasUIForm(UIFormId::GameForm)) GameService::Instance().BackToHome();
    ResultDialog::OnOpen(userData);
}

void LoadErrorForm::OnTryAgainClick() {
    // Drops further presses during the fade, so one tap leads to one restart.
    if (Leaving()) return;
    // The form is gone before the new start begins, so a second failure can show it again.
    FadeOut([this] {
        CloseOnce();
        RestartSameGame();
    });
}

void LoadErrorForm::OnCloseClick() {
    FadeOut([this] { CloseOnce(); });
}

void LoadErrorForm::RestartSameGame() {
    // The retry relies on GameService keeping its mode and picture after BackToHome, which OnOpen
    // may have called.
    const GameService& service = GameService::Instance();
    service.CurMode().Start(service.CurPicture(), false);
}

}  // namespace game
