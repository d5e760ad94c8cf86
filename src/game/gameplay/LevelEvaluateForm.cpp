/*
 * Runs a dialog with two pages: the first takes one of three answers, the second thanks the
 * player. ChangePage carries the flow: it swaps the pages, saves a like or dislike for the current
 * stage, reports the answer and starts two timers. One timer uncovers the close button, the other
 * closes the dialog. Both the button and the second timer end in OnCloseClick, which stops the
 * timers before fading out.
 */
#include "game/gameplay/LevelEvaluateForm.h"

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "framework/Language.h"
#include "framework/LocalizationComponent.h"
#include "framework/SettingComponent.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/ResultForms.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"

namespace game {

void LevelEvaluateForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<LevelEvaluateForm>(); });
}

void LevelEvaluateForm::Bind(engine::FormBinding& bind) {
    SelectPage = bind.GetNode("Panel/SelectPage");
    FeedbackPage = bind.GetNode("Panel/FeedbackPage");
    FeedbackText = bind.Get<engine::Text>("Panel/FeedbackPage/Text");
    CloseBtn = bind.GetNode("Panel/CloseBtn");
    bind.OnClick("Panel/SelectPage/LikeBtn", [this] { ChangePage(EvaluateLevel::Like); });
    bind.OnClick("Panel/SelectPage/DislikeBtn", [this] { ChangePage(EvaluateLevel::Dislike); });
    bind.OnClick("Panel/SelectPage/JustBtn", [this] { ChangePage(EvaluateLevel::Just); });
    bind.OnClick("Panel/CloseBtn", [this] { OnCloseClick(); });
}

// Hiding FeedbackPage also rearms ChangePage, which takes a visible feedback page to mean that an
// answer was already given.
void LevelEvaluateForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    ResultForms::SetActive(SelectPage, true);
    ResultForms::SetActive(FeedbackPage, false);
    ResultForms::SetActive(CloseBtn, false);
}

// Writes both keys on each call, so a later answer for the same stage cannot leave the two
// contradicting each other. A like on stage 12 sets Level_12_Like to true and Level_12_Dislike to
// false.
void LevelEvaluateForm::StoreFlags(int stage, bool like) {
    framework::SettingComponent& settings = GameEntry::Setting();
    const std::string prefix = "Level_" + std::to_string(stage);
    settings.SetBool(prefix + "_Like", like);
    settings.SetBool(prefix + "_Dislike", !like);
    settings.Save();
}

void LevelEvaluateForm::ChangePage(EvaluateLevel level) {
    // A second answer (a double tap) is not counted twice.
    if (FeedbackPage != nullptr && FeedbackPage->ActiveSelf()) return;
    GameService& service = GameService::Instance();
    ResultForms::SetActive(SelectPage, false);
    ResultForms::SetActive(FeedbackPage, true);
    // Just shares the dislike text but matches neither branch below, so it stores nothing and is
    // merely reported.
    const bool liked = level == EvaluateLevel::Like;
    ResultForms::SetText(FeedbackText,
                         ResultForms::Text(liked ? "LikeFeedbackKey" : "DislikeFeedbackKey"));
    if (level == EvaluateLevel::Like) {
        service.SaveLikeData();
        StoreFlags(service.CurStageId, true);
    } else if (level == EvaluateLevel::Dislike) {
        service.SaveDislikeData();
        StoreFlags(service.CurStageId, false);
    }
    // The parameters are filled in before OnEvent reports the answer. State is the enum's number,
    // so Like goes out as 1, Dislike as 2 and Just as 3.
    ResultForms::SetParam("Level", std::to_string(service.CurStageId));
    ResultForms::SetParam("Country", framework::ToString(GameEntry::Localization().GetLanguage()));
    ResultForms::SetParam("State", std::to_string(static_cast<int>(level)));
    ResultForms::SetParam("Time", std::to_string(service.CurLevelTime));
    ResultForms::SetParam("Num", std::to_string(PlayerService::Instance().Data.TipsCount));
    ResultForms::SetParam("Health", std::to_string(service.CurHeartNum));
    ResultForms::SetVersionParam();
    ResultForms::OnEvent(StatisticsEvent::LevelEvaluate);
    engine::App* app = engine::App::Current();
    if (app == nullptr) return;
    // The button appears after 1 second and the automatic close follows at 2, which leaves one
    // second to close by hand.
    delayShowCloseBtn =
        engine::NodeTweens::DelayedCall(app->Tweens(), GetNode(), CloseButtonDelay,
                                        [this] { ResultForms::SetActive(CloseBtn, true); });
    autoClose = engine::NodeTweens::DelayedCall(app->Tweens(), GetNode(), AutoCloseDelay,
                                                [this] { OnCloseClick(); });
}

// Killing autoClose matters when the player taps first: it could otherwise fire during the fade
// and start a second one.
void LevelEvaluateForm::OnCloseClick() {
    if (delayShowCloseBtn.IsActive()) delayShowCloseBtn.Kill();
    if (autoClose.IsActive()) autoClose.Kill();
    FadeOut([this] { CloseOnce(); });
}

}  // namespace game
