/*
 * Presents a won stage and leads the player on from it. OnOpen fills in the texts and picture with
 * every button hidden, starts the crown flight and ends in AdStep, which may ask for an
 * interstitial. Each outcome of that request opens one follow-up dialog at most and then schedules
 * ShowButtons. Stage, score and hearts are read from the shared GameService throughout, so it must
 * keep holding the won stage until a click handler moves it on and closes the form.
 */
#include "game/gameplay/StageSuccessForm.h"

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteAtlas.h"
#include "engine/Text.h"
#include "engine/TweenEase.h"
#include "engine/TweenManager.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/ResultForms.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"
#include "game/resources/DownloadManager.h"
#include "game/ui/UIExtension.h"
#include "game/util/TimeStampManager.h"

namespace game {

namespace {

GameService& Service() {
    return GameService::Instance();
}

void Show(engine::Button* button, bool on) {
    if (button != nullptr) button->GetNode().SetActive(on);
}

}  // namespace

void StageSuccessForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<StageSuccessForm>(); });
}

void StageSuccessForm::Bind(engine::FormBinding& bind) {
    LevelText = bind.Get<engine::Text>("Panel/LevelText");
    ScoreText = bind.Get<engine::Text>("Panel/ScoreText");
    Picture = bind.Get<engine::Image>("Panel/PicFrame/Picture");
    Light = bind.GetNode("Panel/Light");
    Crown = bind.Get<engine::Image>("Panel/Crown");
    CrownEffect = bind.Get<engine::ParticleSystem>("Panel/CrownEffect");
    NextBtn = bind.OnClick("Panel/NextBtn", [this] { OnNextClick(); });
    NextText = bind.Get<engine::Text>("Panel/NextBtn/Label");
    HomeBtn = bind.OnClick("Panel/HomeBtn", [this] { OnHomeClick(); });
    RestartBtn = bind.OnClick("Panel/RestartBtn", [this] { OnRestartBtnClick(); });
    ComingSoon = bind.GetNode("Panel/ComingSoon");
    DownloadBtn = bind.OnClick("Panel/DownloadBtn", [this] { OnDownloadClick(); });
    SetKeyButtons({NextBtn, DownloadBtn}, HomeBtn);
    AdTag = bind.GetNode("Panel/DownloadBtn/AdTag");
    // The rest position is read once, while the crown still sits where the layout put it. FlyCrown
    // moves the node, so reading it at each opening could take a position in mid-flight for the
    // home.
    if (Crown != nullptr) m_CrownHome = Crown->GetNode().Transform().AnchoredPosition();
}

void StageSuccessForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    // The win was queued for the disk by the find that decided it; it is there before the
    // form says so (normally long done during the win animation).
    PlayerService::Instance().FlushSave();
    GameService& service = Service();
    ResultForms::PlaySound(ResultForms::SoundSuccess);
    int seconds = 0;
    // CurLevelTime is written only if an interval could be read; otherwise the service keeps its
    // earlier value.
    if (TimeStampManager::TryGetIntervalTime(Constant::Notification::StartStageGame, seconds,
                                             false))
        service.CurLevelTime = seconds;
    const int stage = service.CurStageId;
    ResultForms::SetText(LevelText, ResultForms::LevelTitle(stage));
    ResultForms::SetText(ScoreText,
                         ResultForms::Text("ScoreKey") + " " + std::to_string(service.CurScore));
    // On the last stage NextBtn becomes the home button: its label changes here, ShowButtons
    // leaves HomeBtn hidden, and OnNextClick passes the click to OnHomeClick. The three tests must
    // stay the same.
    const bool last = stage >= GameService::StageNum;
    ResultForms::SetText(NextText, ResultForms::Text(last ? "HomeKey" : "NextKey"));
    // All buttons stay hidden until ShowButtons, so a click can't start another stage while the
    // interstitial request is still open.
    Show(NextBtn, false);
    Show(HomeBtn, false);
    Show(RestartBtn, false);
    Show(DownloadBtn, false);
    ResultForms::SetActive(AdTag, !DownloadManager::Instance().HaveWatchAd(stage));
    ResultForms::SetActive(ComingSoon, false);
    m_ButtonsShown = false;
    // FlyCrown starts the effect again only when a crown lands, and not at all for tier 0.
    if (CrownEffect != nullptr) CrownEffect->Stop(true);
    ShowPicture();
    FlyCrown();
    AdStep();
}

void StageSuccessForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (Light == nullptr) return;
    auto& rect = Light->Transform();
    // Scaling by the elapsed time keeps the speed independent of the frame rate: a frame of 0.02 s
    // turns the light by 10 * 0.02 = 0.2.
    rect.SetLocalRotation(rect.LocalRotation() - LightTurnSpeed * elapseSeconds);
}

void StageSuccessForm::ShowPicture() {
    if (Picture == nullptr) return;
    GameService& service = Service();
    // Without a stage atlas the image keeps the sprite it already has.
    if (service.CurStageAtlas)
        Picture->SetSprite(service.CurStageAtlas->GetSprite(service.CurBgName()));
}

void StageSuccessForm::FlyCrown() {
    GameService& service = Service();
    // Worked out before the null check, so ShownCrown reports the tier even when the layout has no
    // crown image.
    m_Crown =
        PlayerService::CrownTier(true, service.CurHeartNum, service.CurScore, service.ScoreSilver,
                                 service.ScoreGold, service.ScoreColourful);
    if (Crown == nullptr) return;
    engine::Node& node = Crown->GetNode();
    node.SetActive(m_Crown > 0);
    if (m_Crown <= 0) return;
    // The tier is part of the sprite name: tier 3 uses ui_Common_crown_3_2.
    Crown->SetSprite("Common", "ui_Common_crown_" + std::to_string(m_Crown) + "_2");
    engine::App* app = engine::App::Current();
    if (app == nullptr) return;
    // The crown drops in from above the panel, large, and settles on the picture's edge.
    const engine::Vec2 home = m_CrownHome;
    // Tweens left from an earlier opening would pull against the start position, scale and colour
    // set next.
    engine::NodeTweens::Kill(app->Tweens(), node);
    node.Transform().SetAnchoredPosition(home + engine::Vec2{0, 700});
    node.Transform().SetLocalScale(2.2f);
    Crown->SetColor(engine::Color{1, 1, 1, 0});
    engine::NodeRef ref = node.Ref();
    // The node can be gone by the time the delay ends, so the reference is tested before the crown
    // is touched.
    After(CrownFlyDelay, [this, ref, home] {
        engine::App* a = engine::App::Current();
        if (!ref || a == nullptr) return;
        engine::Node& n = *ref.Get();
        engine::NodeTweens::MoveAnchored(a->Tweens(), n, home, CrownFlyTime)
            .SetEase(engine::Ease::OutBack);
        engine::NodeTweens::Scale(a->Tweens(), n, 1.0f, CrownFlyTime)
            .SetEase(engine::Ease::OutBack);
        // The fade takes half the flight, 0.3 s of 0.6 s, so the crown is fully opaque before it
        // lands.
        engine::NodeTweens::Fade(a->Tweens(), *Crown, 1.0f, CrownFlyTime * 0.5f);
        // Runs about 0.3 + 0.6 = 0.9 s after opening, when the crown has reached its place.
        After(CrownFlyTime, [this] {
            if (CrownEffect == nullptr) return;
            CrownEffect->Play();
            CrownEffect->Emit(24);
        });
    });
}

void StageSuccessForm::AdStep() {
    GameService& service = Service();
    // Cleared first, because a callback left from a milestone stage would make FollowUp open the
    // tips again.
    onClose = nullptr;
    // The IsCurLevelNew test keeps replays of a milestone stage from granting more chances. The
    // grant comes before the interstitial request and so doesn't depend on whether it is watched.
    if (GameService::IsSpecialStage(service.CurStageId) && service.IsCurLevelNew) {
        onClose = [] { UIExtension::OpenUIForm(UIFormId::TipsForm); };
        PlayerService::Instance().AddUnlockThemeTimes(1);
    }
    // A true result means the callback takes over; false means the steps below do the same work at
    // once. If both ran, the follow-up dialog would open twice.
    const bool asked = RequestResultInterstitial(Constant::AD::cp_002, [this](bool watched) {
        if (watched) {
            ResultForms::OnEvent(StatisticsEvent::ResultIntSuccess);
            if (CountWatchedInterstitial())
                UIExtension::OpenUIForm(UIFormId::IntIncentiveForm, onClose);
            else
                FollowUp();
        } else {
            FollowUp();
        }
        After(ResultForms::ButtonsDelay, [this] { ShowButtons(); });
    });
    if (asked) return;
    FollowUp();
    After(ResultForms::ButtonsDelay, [this] { ShowButtons(); });
}

void StageSuccessForm::OnDownloadClick() {
    engine::NodeRef alive = GetNode().Ref();
    DownloadManager::Instance().TryDownloadPicture(Service().CurStageId, [this, alive] {
        // The download can finish after the form is gone; AdTag is touched only while the form's
        // node still exists.
        if (alive) ResultForms::SetActive(AdTag, false);
    });
}

void StageSuccessForm::FollowUp() {
    // The tips take precedence over the stage rating. TipsForm makes the same rating check when it
    // closes, so the rating is then asked after the tips.
    if (onClose) {
        onClose();
        return;
    }
    if (Service().CheckIsEvaluateLevel()) UIExtension::OpenUIForm(UIFormId::LevelEvaluateForm);
}

void StageSuccessForm::ShowButtons() {
    const bool last = Service().CurStageId >= GameService::StageNum;
    m_ButtonsShown = true;
    Show(NextBtn, true);
    Show(RestartBtn, true);
    Show(HomeBtn, !last);
    Show(DownloadBtn, true);
    ResultForms::SetActive(ComingSoon, last);
    engine::App* app = engine::App::Current();
    if (app == nullptr) return;
    for (engine::Button* b : {NextBtn, RestartBtn, HomeBtn, DownloadBtn}) {
        // Hidden buttons are left out, which on the last stage is HomeBtn. The others grow from
        // nothing to full size in 0.3 s.
        if (b == nullptr || !b->GetNode().ActiveSelf()) continue;
        b->GetNode().Transform().SetLocalScale(0.0f);
        engine::NodeTweens::Scale(app->Tweens(), b->GetNode(), 1.0f, 0.3f)
            .SetEase(engine::Ease::OutBack);
    }
}

void StageSuccessForm::OnNextClick() {
    GameService& service = Service();
    // Tested before the statistics, so leaving from the last stage counts as going home and not as
    // going on.
    if (service.CurStageId >= GameService::StageNum) {
        OnHomeClick();
        return;
    }
    ResultForms::OnEvent(StatisticsEvent::ResultNext);
    ResultForms::OnEvent(StatisticsEvent::ResultNextGo);
    // Kept in a local because the report below must name the stage being started, whatever
    // InitStageGame does to the service's current stage.
    const int next = PlayerService::Instance().GetNextStageLevel(service.CurStageId);
    service.InitStageGame(next, true);
    ResultForms::ReportLevelEvent(next, "Next");
    CloseOnce();
}

void StageSuccessForm::OnHomeClick() {
    ResultForms::OnEvent(StatisticsEvent::ResultHome);
    Service().BackToHome();
    CloseOnce();
}

void StageSuccessForm::OnRestartBtnClick() {
    ResultForms::OnEvent(StatisticsEvent::ResultRestart);
    ResultForms::OnEvent(StatisticsEvent::SuccessRestart);
    // Requested before the restart, and nothing here waits for its outcome.
    ResultForms::RequestRestartInterstitial();
    Service().RestartGame();
    CloseOnce();
}

}  // namespace game
