/*
 * Shows the result of an album picture and lights up to three crowns along a filling bar. OnOpen
 * takes the result from its argument or from GameService, then starts AnimateCrowns and AdStep
 * side by side, so the buttons may appear before the bar is full. The bar's changing value arrives
 * in OnValue, where m_Number remembers how many crowns are lit so that each lights once. The album
 * id is not part of ThemeFinData: it comes from GameService even when the picture was passed in.
 */
#include "game/gameplay/ThemeFinForm.h"

#include <algorithm>
#include <cmath>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/Text.h"
#include "engine/TweenEase.h"
#include "engine/TweenManager.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/ResultForms.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"
#include "game/resources/DownloadManager.h"
#include "game/ui/UIExtension.h"

namespace game {

namespace {

GameService& Service() {
    return GameService::Instance();
}

}  // namespace

void ThemeFinForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<ThemeFinForm>(); });
}

void ThemeFinForm::Bind(engine::FormBinding& bind) {
    LevelText = bind.Get<engine::Text>("Panel/LevelText");
    ProgressText = bind.Get<engine::Text>("Panel/Crowns/ProgressText");
    Picture = bind.Get<engine::Image>("Panel/PicFrame/Picture");
    Fill = bind.Get<engine::Image>("Panel/Crowns/Track/Fill");
    BtnHolder = bind.GetNode("Panel/BtnHolder");
    NeedCrowns = bind.GetNode("Panel/NeedCrowns");
    engine::Button* download = bind.OnClick("Panel/DownloadBtn", [this] { OnDownloadClick(); });
    // The same path is bound twice: the button above serves for clicks and keys, the node here for
    // showing and hiding.
    DownloadBtn = bind.GetNode("Panel/DownloadBtn");
    AdIcon = bind.GetNode("Panel/DownloadBtn/AdTag");
    // The layout numbers the crowns from 1, the array from 0.
    for (int i = 0; i < 3; ++i)
        CrownImgs[i] = bind.Get<engine::Image>("Panel/Crowns/Crown" + std::to_string(i + 1));
    engine::Button* next = bind.OnClick("Panel/BtnHolder/NextBtn", [this] { OnNextClick(); });
    SetKeyButtons({next, download},
                  bind.OnClick("Panel/BtnHolder/BackBtn", [this] { OnBackClick(); }));
}

ThemeFinData ThemeFinForm::FromService() {
    const GameService& service = Service();
    ThemeFinData d;
    d.LvIdx = service.CurThemeStageId;
    // Each heart left is worth one crown, capped at the three the form can draw, so four hearts
    // still give 3.
    d.CrNum = std::clamp(service.CurHeartNum, 0, 3);
    d.LvImgPath = GameService::GetThemeAtlasName(service.CurThemeId, service.CurThemeStageId) +
                  "/" + GameService::GetThemeBGName(service.CurThemeId, service.CurThemeStageId);
    return d;
}

void ThemeFinForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    // The win was queued for the disk by the find that decided it; it is there before the
    // form says so (normally long done during the win animation).
    PlayerService::Instance().FlushSave();
    // The pointer form of any_cast gives null for an empty or different value instead of throwing,
    // which leads to the service's data.
    if (const auto* given = std::any_cast<ThemeFinData>(&userData))
        data = *given;
    else
        data = FromService();
    // LvIdx counts from 0 and the title from 1, so the first picture reads as level 1.
    ResultForms::SetText(LevelText, ResultForms::LevelTitle(data.LvIdx + 1));
    ResultForms::ShowPicture(Picture, data.LvImgPath);
    ResultForms::SetActive(BtnHolder, false);
    // Saving the picture to the gallery needs three crowns.
    ResultForms::SetActive(NeedCrowns, data.CrNum < 3);
    // Hidden even with three crowns; ShowButtons decides once the interstitial step is over.
    ResultForms::SetActive(DownloadBtn, false);
    ResultForms::SetActive(
        AdIcon, !DownloadManager::Instance().HaveWatchAd(Service().CurThemeId, data.LvIdx));
    AnimateCrowns();
    AdStep();
}

void ThemeFinForm::AdStep() {
    const bool asked = RequestResultInterstitial(Constant::AD::cp_005, [this](bool watched) {
        // The order of the test matters: an interstitial that wasn't watched must not be counted
        // towards the reward.
        if (watched && CountWatchedInterstitial())
            UIExtension::OpenUIForm(UIFormId::IntIncentiveForm);
        After(ResultForms::ButtonsDelay, [this] { ShowButtons(); });
    });
    // Without a request the form's own 0.6 s delay applies; the callback above uses the one from
    // ResultForms.
    if (!asked) After(ButtonsDelay, [this] { ShowButtons(); });
}

void ThemeFinForm::ShowButtons() {
    ResultForms::SetActive(BtnHolder, true);
    // With fewer than three crowns the button stays hidden, and the NeedCrowns node set in OnOpen
    // stays in its place.
    ResultForms::SetActive(DownloadBtn, data.CrNum >= 3);
    engine::App* app = engine::App::Current();
    if (app == nullptr) return;
    // BtnHolder is scaled as a whole, so the buttons inside it grow together.
    for (engine::Node* node : {BtnHolder, DownloadBtn}) {
        if (node == nullptr || !node->ActiveSelf()) continue;
        node->Transform().SetLocalScale(0.0f);
        engine::NodeTweens::Scale(app->Tweens(), *node, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    }
}

void ThemeFinForm::OnDownloadClick() {
    engine::NodeRef alive = GetNode().Ref();
    DownloadManager::Instance().TryDownloadPicture(Service().CurThemeId, data.LvIdx, [this, alive] {
        // The download may end after the form is gone, so its node is checked before the icon is
        // touched.
        if (alive) ResultForms::SetActive(AdIcon, false);
    });
}

void ThemeFinForm::SetProgressText(int number) {
    ResultForms::SetText(ProgressText, std::to_string(number) + "/3");
}

void ThemeFinForm::AnimateCrowns() {
    // An earlier opening can leave crowns lit or partly scaled, so all are put back to unlit and
    // full size.
    for (int i = 0; i < 3; ++i) {
        if (CrownImgs[i] == nullptr) continue;
        CrownImgs[i]->GetNode().Transform().SetLocalScale(1.0f);
        CrownImgs[i]->SetSprite("Common", GameService::CrownOffPath[static_cast<std::size_t>(i)]);
    }
    // Must be reset before the fill starts: OnValue ignores any count not above m_Number, so an
    // old 3 would keep every crown dark.
    m_Number = 0;
    m_Value = 0;
    if (Fill != nullptr) Fill->SetFillAmount(0);
    SetProgressText(0);
    // Two crowns fill the bar to 2 / 3, about 0.67, and three fill it completely.
    const float target = std::min(static_cast<float>(data.CrNum) / 3.0f, 1.0f);
    FillThenSettle(0.0f, target, StartDelay, FillTime, SettleTime,
                   [this](float v) { OnValue(v); },
                   [this] {
                       // Sets the exact count at the end, whatever number the bar's last rounded
                       // value gave.
                       SetProgressText(data.CrNum);
                       if (data.CrNum >= 3) ResultForms::Vibrate(10);
                   });
}

void ThemeFinForm::OnValue(float value) {
    m_Value = value;
    if (Fill != nullptr) Fill->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
    // Each third of the bar is a crown: 0.3 gives floor(0.9) = 0, 0.7 gives floor(2.1) = 2 and 1.0
    // gives 3. A value past 1 adds one crown per call instead, up to 3.
    int number = value <= 1.0f ? static_cast<int>(std::floor(value * 3.0f)) : m_Number + 1;
    number = std::min(number, 3);
    // A value that stays level or falls back never puts out a crown already lit.
    if (number <= m_Number) return;
    engine::App* app = engine::App::Current();
    // One long frame can pass several thirds. A jump from 0.3 to 0.7 takes the count from 0 to 2,
    // and the loop lights both crowns rather than just the second.
    for (int reached = m_Number + 1; reached <= number; ++reached) {
        engine::Image* crown = CrownImgs[static_cast<std::size_t>(reached - 1)];
        if (crown != nullptr) {
            crown->SetSprite("Common",
                             GameService::CrownOnPath[static_cast<std::size_t>(reached - 1)]);
            crown->GetNode().Transform().SetLocalScale(0.0f);
            if (app != nullptr)
                engine::NodeTweens::Scale(app->Tweens(), crown->GetNode(), 1.0f, PopTime)
                    .SetEase(engine::Ease::OutBack);
        }
        // The second and third crowns vibrate with rising strength; the first makes none.
        if (reached == 2) ResultForms::Vibrate(6);
        if (reached == 3) ResultForms::Vibrate(8);
    }
    m_Number = number;
    SetProgressText(number);
}

void ThemeFinForm::OnNextClick() {
    GameService& service = Service();
    const ThemeAtlasData* theme = service.GetCurThemeData();
    const int count = theme != nullptr ? theme->ImgNum : 0;
    // On an album's last picture this leads back: with 20 pictures that is LvIdx 19. Without theme
    // data the count is 0, the limit becomes -1 and every index goes back too.
    if (data.LvIdx >= count - 1) {
        OnBackClick();
        return;
    }
    ResultForms::OnEvent(StatisticsEvent::ResultNext);
    ResultForms::OnEvent(StatisticsEvent::ResultNextGo);
    service.InitThemeGame(service.CurThemeId, data.LvIdx + 1, true);
    GameServiceLinks::Call(GameServiceLinks::Current().OnCurThemeEvent, "OnCurThemeEvent",
                           std::string("Next"));
    CloseOnce();
}

void ThemeFinForm::OnBackClick() {
    // Also reached from OnNextClick after the last picture, so both ways return to the album.
    Service().BackToThemeAtlas();
    CloseOnce();
}

}  // namespace game
