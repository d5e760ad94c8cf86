/*
 * Handles the answers to the question of leaving a stage. Quitting and showing the differences
 * both record the quit at once, then act when the fade ends; staying sends a resume notification
 * instead. What is reported and where the player returns to come from the current game mode, so
 * the form has no branches per mode.
 */
#include "game/gameplay/QuitForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Input.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKNotification.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/ResultForms.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/CommonFormFade.h"
#include "game/ui/UIExtension.h"

namespace game {

namespace {

GameService& Service() {
    return GameService::Instance();
}

}  // namespace

void QuitForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<QuitForm>(); });
}

void QuitForm::Bind(engine::FormBinding& bind) {
    SetKeyButtons({bind.OnClick("Panel/SureBtn", [this] { OnSureClick(); })});
    bind.OnClick("Panel/CancelBtn", [this] { OnCancelClick(); });
    bind.OnClick("Panel/CloseBtn", [this] { OnCancelClick(); });
    bind.OnClick("Panel/ShowDiffBtn", [this] { OnShowDiffClick(); });
}

void QuitForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    // Escape is ignored while this form is leaving or a form fade is playing, so one answer cannot
    // be followed by another.
    if (Leaving() || CommonFormFade::IsAniPlaying()) return;
    if (engine::Input::Current().GetKeyDown(engine::Key::Escape)) {
        ResultForms::PlayClick();
        OnCancelClick();
    }
}

// Called before Back(), while the service still holds the mode and picture being given up. The
// process failure is sent just for modes that set ReportsProcess.
void QuitForm::ReportQuit() {
    const GameService& service = Service();
    const GameModeInfo& mode = service.CurMode();
    ResultForms::OnEvent(mode.QuitEvent);
    if (mode.ReportsProcess)
        ResultForms::ProcessFail(mode.StageName, mode.ProcessId(service.CurPicture()), "quit");
}

void QuitForm::OnSureClick() {
    ReportQuit();
    FadeOut([this] {
        Service().CurMode().Back();
        CloseOnce();
    });
}

void QuitForm::OnShowDiffClick() {
    auto* board = dynamic_cast<GameForm*>(UIExtension::GetUIForm(UIFormId::GameForm));
    // With no board to reveal on, this becomes a plain quit. The check precedes ReportQuit because
    // OnSureClick reports by itself, and the quit would otherwise count twice.
    if (board == nullptr) {
        OnSureClick();
        return;
    }
    ReportQuit();
    FadeOut([this, board] {
        // Going back waits for the reveal's callback, so the board stays up while it shows the
        // differences.
        board->RevealMissed([] { Service().CurMode().Back(); });
        CloseOnce();
    });
}

void QuitForm::OnCancelClick() {
    ResultForms::OnEvent(Service().CurMode().QuitCancelEvent);
    FadeOut([this] {
        QKNotification::Push(this, Constant::Notification::EventId_Game,
                             Constant::Notification::Game_Resume);
        CloseOnce();
    });
}

}  // namespace game
