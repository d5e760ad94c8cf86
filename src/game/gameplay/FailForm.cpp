#include "game/gameplay/FailForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Log.h"
#include "engine/Node.h"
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
}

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
    if (CancelBtn != nullptr) CancelBtn->GetNode().SetActive(numbered);
    if (RestartBtn != nullptr) RestartBtn->GetNode().SetActive(!numbered);
    isClose = false;
    ResultForms::OnEvent(StatisticsEvent::FailShow);
    ResultForms::ProcessFail(service.GetStageName(), service.CurMode().ProcessId(service.CurPicture()),
                             "lost");
}

void FailForm::OnClose(bool isShutdown, const std::any& userData) {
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
    engine::NodeRef alive = GetNode().Ref();
    ResultForms::RequestAd(
        AdsType::AT_RewardVideo, Constant::AD::sp_002,
        [this, alive](bool success) {
            if (!success) {
                // The player stays here and may try again, restart or give up.
                GameServiceLinks::Call(GameServiceLinks::Current().ShowMessage, "ShowMessage",
                                       std::string("TipsKey"), std::string("ADLoadingKey"),
                                       std::string("OkKey"));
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
        Service().RestartGame();
        CloseIfOpen();
    });
}

void FailForm::OnCancelClick() {
    ResultForms::OnEvent(StatisticsEvent::FailCancel);
    FadeOut([this] {
        UIExtension::OpenUIForm(UIFormId::LoseForm);
        CloseIfOpen();
    });
}

}  // namespace game
