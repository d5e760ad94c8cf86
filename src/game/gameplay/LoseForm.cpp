/*
 * Drives the dialog after a lost stage from its opening to the player's choice. OnOpen sets the
 * title and picture and hides the buttons, then AdStep asks for an interstitial and leads to
 * ShowButtons. Opening with AfterReveal skips the ad step and shows the buttons at once, without
 * the one that reveals differences. Each button handler ends in CloseOnce, after starting a stage,
 * going home or handing over to the board.
 */
#include "game/gameplay/LoseForm.h"

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/SpriteAtlas.h"
#include "engine/Text.h"
#include "engine/TweenEase.h"
#include "engine/TweenManager.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/ResultForms.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/UIExtension.h"

namespace game {

namespace {

GameService& Service() {
    return GameService::Instance();
}

}  // namespace

void LoseForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<LoseForm>(); });
}

void LoseForm::Bind(engine::FormBinding& bind) {
    LevelText = bind.Get<engine::Text>("Panel/LevelText");
    Picture = bind.Get<engine::Image>("Panel/PicFrame/Picture");
    RestartBtn = bind.OnClick("Panel/RestartBtn", [this] { OnRestartClick(); });
    NextBtn = bind.OnClick("Panel/NextBtn", [this] { OnNextClick(); });
    HomeBtn = bind.OnClick("Panel/HomeBtn", [this] { OnHomeClick(); });
    ShowDiffBtn = bind.OnClick("Panel/ShowDiffBtn", [this] { OnShowDiffClick(); });
    SetKeyButtons({RestartBtn, NextBtn}, HomeBtn);
}

void LoseForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    GameService& service = Service();
    const int stage = service.CurStageId;
    ResultForms::SetText(LevelText, ResultForms::LevelTitle(stage));
    if (Picture != nullptr) {
        // The stage's atlas is still the one in play; it is asked for by name otherwise.
        const std::string bg = GameService::GetStageBgName(stage);
        // The sprite itself is checked as well as the atlas, so an atlas that lacks this
        // background also falls through to loading by the "atlas/background" name.
        if (service.CurStageAtlas && service.CurStageAtlas->GetSprite(bg))
            Picture->SetSprite(service.CurStageAtlas->GetSprite(bg));
        else
            ResultForms::ShowPicture(Picture, GameService::GetStageAtlasName(stage) + "/" + bg);
    }
    m_ButtonsShown = false;
    for (engine::Button* b : {RestartBtn, NextBtn, HomeBtn, ShowDiffBtn}) {
        if (b != nullptr) b->GetNode().SetActive(false);
    }
    // Back from the board's reveal: the result was already shown once.
    m_Revealed = userData.type() == typeid(AfterReveal);
    if (m_Revealed) {
        ShowButtons();
        return;
    }
    AdStep();
}

// Both outcomes lead to ShowButtons after the same delay: through the callback when an
// interstitial was requested, directly when it was not. Dropping the second path would leave the
// player with no buttons.
void LoseForm::AdStep() {
    const bool asked = RequestResultInterstitial(Constant::AD::cp_002, [this](bool watched) {
        if (watched) {
            ResultForms::OnEvent(StatisticsEvent::ResultIntSuccess);
            // The reward dialog opens when CountWatchedInterstitial returns true, so an
            // interstitial that was not watched to success never reaches the count.
            if (CountWatchedInterstitial()) UIExtension::OpenUIForm(UIFormId::IntIncentiveForm);
        }
        After(ResultForms::ButtonsDelay, [this] { ShowButtons(); });
    });
    if (!asked) After(ResultForms::ButtonsDelay, [this] { ShowButtons(); });
}

// Makes the buttons usable and pops them in from zero scale. Without an app there is no tween
// manager, so they are activated at their existing scale instead of being shrunk with nothing to
// grow them back.
void LoseForm::ShowButtons() {
    m_ButtonsShown = true;
    engine::App* app = engine::App::Current();
    const auto* board = dynamic_cast<GameForm*>(UIExtension::GetUIForm(UIFormId::GameForm));
    // Revealing needs an open board that still has missed slots, and is offered once per loss:
    // after the reveal m_Revealed keeps the button hidden.
    const bool canReveal = !m_Revealed && board != nullptr && !board->MissedSlots().empty();
    for (engine::Button* b : {RestartBtn, NextBtn, HomeBtn, ShowDiffBtn}) {
        if (b == nullptr || (b == ShowDiffBtn && !canReveal)) continue;
        b->GetNode().SetActive(true);
        if (app == nullptr) continue;
        b->GetNode().Transform().SetLocalScale(0.0f);
        engine::NodeTweens::Scale(app->Tweens(), b->GetNode(), 1.0f, 0.3f)
            .SetEase(engine::Ease::OutBack);
    }
}

void LoseForm::OnRestartClick() {
    ResultForms::OnEvent(StatisticsEvent::ResultRestart);
    ResultForms::OnEvent(StatisticsEvent::LoseRestart);
    // The interstitial's result is not waited for; the restart follows as soon as the request
    // returns.
    ResultForms::RequestRestartInterstitial();
    Service().RestartGame();
    CloseOnce();
}

void LoseForm::OnHomeClick() {
    ResultForms::OnEvent(StatisticsEvent::LoseHome);
    ResultForms::ReportLevelEvent(Service().CurStageId, "Home");
    Service().BackToHome();
    CloseOnce();
}

void LoseForm::OnShowDiffClick() {
    auto* board = dynamic_cast<GameForm*>(UIExtension::GetUIForm(UIFormId::GameForm));
    // Leaving() stops a second tap during the fade from starting another reveal.
    if (board == nullptr || Leaving()) return;
    FadeOut([this, board] {
        // The callback captures nothing from this form, because the form closes right after the
        // reveal starts and a new opening has to bring it back.
        board->RevealMissed([] { UIExtension::OpenUIForm(UIFormId::LoseForm, AfterReveal{}); });
        CloseOnce();
    });
}

void LoseForm::OnNextClick() {
    GameService& service = Service();
    // On the last stage there is no next one, so the tap acts as Home and is recorded as LoseHome,
    // not LoseNext.
    if (service.CurStageId >= GameService::StageNum) {
        OnHomeClick();
        return;
    }
    ResultForms::OnEvent(StatisticsEvent::LoseNext);
    const int next = PlayerService::Instance().GetNextStageLevel(service.CurStageId);
    service.InitStageGame(next, true);
    // Reports the stage being entered, whereas OnHomeClick reports the one just lost.
    ResultForms::ReportLevelEvent(next, "Next");
    CloseOnce();
}

}  // namespace game
