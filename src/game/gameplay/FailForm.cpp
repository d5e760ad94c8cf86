/*
 * Offers the player who ran out of hearts a revive, a restart or the way to the lose form. OnOpen
 * picks the buttons from the current mode. A revive is granted at once on the free stage and
 * otherwise in the answer to a rewarded ad, which may come after the form has gone. Restart and
 * cancel act once the fade-out has finished, and the three ways out meet in CloseIfOpen, where
 * isClose keeps a late answer from closing twice.
 */
#include "game/gameplay/FailForm.h"

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TimerManager.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/ResultForms.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/UIExtension.h"

namespace game {

namespace {

GameService& Service() {
    return GameService::Instance();
}

// The ad component itself shows the note when its answer settles the request; a request
// that ran out of time (or found no ad service) has no such note. Looked at a frame later,
// after the ad component is done, so the player sees one note either way.
void ShowAdNotCompleted() {
    engine::App* app = engine::App::Current();
    if (app == nullptr) return;
    app->Timers().Once(
        0.0,
        [] {
            // The UI may have been torn down in the frame between the request and this call.
            if (!GameEntry::HasUI()) return;
            auto& links = GameServiceLinks::Current();
            // A dialog still loading counts as shown; otherwise a second note would be opened on
            // top of it.
            const bool shown =
                GameServiceLinks::Call(links.HasUIForm, "HasUIForm", false, UIFormId::MsgDialog) ||
                GameServiceLinks::Call(links.IsLoadingUIForm, "IsLoadingUIForm", false,
                                       UIFormId::MsgDialog);
            if (shown) return;
            GameServiceLinks::Call(links.OpenUIForm, "OpenUIForm", UIFormId::MsgDialog,
                                   std::any(ResultForms::Text(Constant::AD::AD_Loading)));
        },
        engine::TimerManager::Clock::Real);
}

}  // namespace

void FailForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<FailForm>(); });
}

void FailForm::Bind(engine::FormBinding& bind) {
    ReviveBtn = bind.OnClick("Panel/ReviveBtn", [this] { OnGetLivesClick(); });
    ReviveAdIcon = bind.GetNode("Panel/ReviveBtn/AdIcon");
    FreeLabel = bind.GetNode("Panel/ReviveBtn/Free");
    RestartBtn = bind.OnClick("Panel/RestartBtn", [this] { OnRestartClick(); });
    CancelBtn = bind.OnClick("Panel/CancelBtn", [this] { OnCancelClick(); });
    SetKeyButtons({ReviveBtn, RestartBtn}, CancelBtn);
}

// Both tests are needed: stage id 1 counts for a free revive in the numbered mode alone.
bool FailForm::IsFreeRevive() {
    const GameService& service = Service();
    return service.CurGameMode == GameMode::SpotDifference && service.CurStageId == 1;
}

void FailForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    ResultForms::PlaySound(ResultForms::SoundFail);
    const GameService& service = Service();
    const bool numbered = service.CurMode().EndsOnLoseForm;
    ResultForms::SetActive(ReviveAdIcon, !IsFreeRevive());
    ResultForms::SetActive(FreeLabel, IsFreeRevive());
    // Exactly one of the two is shown: cancel leads to the lose form in modes that end there,
    // restart serves the others.
    if (CancelBtn != nullptr) CancelBtn->GetNode().SetActive(numbered);
    if (RestartBtn != nullptr) RestartBtn->GetNode().SetActive(!numbered);
    // The flag is still true from the previous closing when the form object is opened again.
    isClose = false;
    ResultForms::OnEvent(StatisticsEvent::FailShow);
    ResultForms::ProcessFail(service.GetStageName(), service.CurMode().ProcessId(service.CurPicture()),
                             "lost");
}

void FailForm::OnClose(bool isShutdown, const std::any& userData) {
    // Set before the base class closes, so a CloseIfOpen that arrives afterwards does nothing.
    isClose = true;
    ResultDialog::OnClose(isShutdown, userData);
}

void FailForm::CloseIfOpen() {
    if (isClose) return;
    isClose = true;
    CloseOnce();
}

void FailForm::OnGetLivesClick() {
    if (IsFreeRevive()) {
        Service().ReviveGame();
        CloseIfOpen();
        return;
    }
    ResultForms::OnEvent(StatisticsEvent::FailGetLives);
    // The reference lets the ad's answer find out whether this form's node still exists. The
    // callback must not touch a member before testing it, which is why the revive goes through the
    // service.
    engine::NodeRef alive = GetNode().Ref();
    ResultForms::RequestAd(
        AdsType::AT_RewardVideo, Constant::AD::sp_002,
        [this, alive](bool success) {
            if (!success) {
                // The player stays here and may try again, restart or give up; one
                // self-closing note says why.
                ShowAdNotCompleted();
                engine::Log::Info("FailForm: the revive video was not completed");
                return;
            }
            ResultForms::OnEvent(StatisticsEvent::FailGetLivesSuccess);
            // A granted revive counts even when the form was left meanwhile.
            Service().ReviveGame();
            if (alive) CloseIfOpen();
        },
        ResultForms::RewardedTimeout);
}

void FailForm::OnRestartClick() {
    ResultForms::OnEvent(StatisticsEvent::ResultRestart);
    ResultForms::OnEvent(StatisticsEvent::FailRestart);
    ResultForms::RequestRestartInterstitial();
    FadeOut([this] {
        // The board is restarted behind the faded form, before the form is closed.
        Service().RestartGame();
        CloseIfOpen();
    });
}

void FailForm::OnCancelClick() {
    ResultForms::OnEvent(StatisticsEvent::FailCancel);
    FadeOut([this] {
        // The lose form is requested before this one closes, so the request is already made when
        // the form goes.
        UIExtension::OpenUIForm(UIFormId::LoseForm);
        CloseIfOpen();
    });
}

}  // namespace game
