/*
 * Runs the dialog that unlocks an album through rewarded videos or sends the player back to the
 * main home node to clear levels. OnOpen takes the album from the user data and fills the texts;
 * each completed video then adds to the count kept by PlayerService, and once that count suffices
 * the album is unlocked and the dialog closes. While a video is pending, m_Watching blocks the
 * buttons and the back key, and m_Open tells a late answer whether the dialog is still there.
 */
#include "game/home/UnlockAtlasAdsForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKNotification.h"
#include "game/app/QKString.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/DialogForms.h"
#include "game/platform/AdsType.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/UIFormId.h"
#include "game/ui/UIUtils.h"

namespace game {

void UnlockAtlasAdsForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<UnlockAtlasAdsForm>(); });
}

// Walks the multiples of the step and returns the first one without stars. With a step of 100 and
// stageNum 250, stars on 100 but not on 200 give 200; stars on both let the loop run out at 300. A
// stageNum of 50 skips the loop and gives 100.
int UnlockAtlasAdsForm::NextChanceStage(int stageNum) {
    const int step = PlayerService::StagesPerUnlockChance;
    PlayerService& player = PlayerService::Instance();
    int stage = step;
    for (; stage <= stageNum; stage += step) {
        if (player.GetStarNumById(stage) == 0) return stage;
    }
    return stage;
}

void UnlockAtlasAdsForm::Bind(engine::FormBinding& bind) {
    m_CoverImg = bind.Get<engine::Image>("Panel/Cover/Img");
    ComLvTxt = bind.Get<engine::Text>("Panel/CompleteBtn/Label");
    AdsTxt = bind.Get<engine::Text>("Panel/AdsBtn/Label");
    bind.OnClick("Panel/CompleteBtn", [this] { OnCompleteLevelsClick(); });
    SetKeyButtons({bind.OnClick("Panel/AdsBtn", [this] { OnWatchAdClick(); })});
    bind.OnClick("Panel/CloseBtn", [this] { OnCancelClick(); });
}

void UnlockAtlasAdsForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    m_Open = true;
    m_Watching = false;
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing. The type must match exactly, so callers have to pass a ThemeAtlasData by value.
    const auto* given = std::any_cast<ThemeAtlasData>(&userData);
    m_HasData = given != nullptr;
    m_Data = m_HasData ? *given : ThemeAtlasData{};
    if (!m_HasData) engine::Log::Warning("UnlockAtlasAdsForm: opened without an album");
    if (m_HasData && m_CoverImg != nullptr)
        UIUtils::ReplaceImageAtlasInModules(m_CoverImg,
                                            GameService::GetALLThemeCoverAtlasPath(m_Data.ID));
    ResultForms::SetText(ComLvTxt, QKString::Format(ResultForms::Text("UnlockAtlasBtn1"),
                                                    NextChanceStage(GameService::StageNum)));
    RefreshAdsText();
}

void UnlockAtlasAdsForm::OnClose(bool isShutdown, const std::any& userData) {
    m_Open = false;
    m_Watching = false;
    ResultDialog::OnClose(isShutdown, userData);
}

void UnlockAtlasAdsForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!Leaving() && !m_Watching && DialogForms::BackPressed(*this)) OnCancelClick();
}

void UnlockAtlasAdsForm::RefreshAdsText() {
    ResultForms::SetText(AdsTxt, ResultForms::Text("UnlockAtlasBtn2") + " " +
                                     std::to_string(PlayerService::Instance().Data.ThemeAdsTims) +
                                     "/" + std::to_string(PlayerService::ThemeAdsToUnlock));
}

void UnlockAtlasAdsForm::OnCompleteLevelsClick() {
    if (Leaving() || m_Watching) return;
    ResultForms::PlayClick();
    // The target node is set before the notification goes out, so a listener that reads
    // curHomeNode already finds Main.
    GameService::Instance().curHomeNode = HomeNode::Main;
    QKNotification::Push(this, Constant::Notification::EventId_Home,
                         Constant::Notification::Home_ChangeHomeNode);
    CloseOnce();
}

void UnlockAtlasAdsForm::OnWatchAdClick() {
    if (Leaving() || m_Watching) return;
    ResultForms::PlayClick();
    ResultForms::OnEvent(StatisticsEvent::ThemeUnlockAdClick);
    m_Watching = true;
    // The answer can arrive after this form is destroyed, so the callback carries a node reference
    // to test before it touches any member.
    engine::NodeRef alive = GetNode().Ref();
    ResultForms::RequestAd(
        AdsType::AT_RewardVideo, Constant::AD::sp_004,
        [this, alive](bool watched) {
            // `alive` must be tested first, since m_Open is a member and may only be read while
            // the form exists. Here only the count grows; no text is refreshed and no album is
            // unlocked.
            if (!alive || !m_Open) {
                // The dialog went away meanwhile: a watched video still counts.
                if (watched) PlayerService::Instance().AddThemeAdsTimes();
                return;
            }
            OnAdResult(watched);
        },
        ResultForms::RewardedTimeout);
}

void UnlockAtlasAdsForm::OnAdResult(bool watched) {
    // Cleared before the outcome is looked at, so after a failed or unfinished video the buttons
    // work again and the player can retry.
    m_Watching = false;
    if (!watched) {
        GameServiceLinks::Call(GameServiceLinks::Current().OpenUIForm, "OpenUIForm",
                               UIFormId::MsgDialog, std::any(ResultForms::Text("ADLoadingKey")));
        return;
    }
    ResultForms::OnEvent(StatisticsEvent::ThemeUnlockAdSuccess);
    PlayerService& player = PlayerService::Instance();
    player.AddThemeAdsTimes();
    RefreshAdsText();
    // The video is already counted and shown by now. Too few videos leave the dialog open for the
    // next one; without an album the count is kept but nothing is unlocked.
    if (!m_HasData || !player.ChackThemeAdsTimes()) return;
    ResultForms::SetParam("Value", std::to_string(m_Data.ID));
    ResultForms::SetParam("Event", "AD");
    ResultForms::SetVersionParam();
    ResultForms::OnEvent(StatisticsEvent::ThemeUnlock);
    GameService::Instance().SetUnlockTheme(m_Data);
    CloseOnce();
}

void UnlockAtlasAdsForm::OnCancelClick() {
    if (Leaving() || m_Watching) return;
    ResultForms::PlayClick();
    FadeOut([this] { CloseOnce(); });
}

}  // namespace game
