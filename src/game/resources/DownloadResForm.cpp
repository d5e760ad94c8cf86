/*
 * Shows the progress of one resource download and closes itself when it succeeds. OnOpen resets
 * the state and calls RequestPicture, which registers OnFinishDownload under the form's address;
 * the reports collect per file in m_Files and drive the bar and the size text. A failure keeps the
 * form open and offers a retry through the network error form, while success runs the callback and
 * closes after a delay. m_Open and m_Closing guard these paths: reports and retries count only
 * while the form is open and not closing. OnClose must cancel the handler, since it holds a raw
 * `this`.
 */
#include "game/resources/DownloadResForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"
#include "game/home/DialogForms.h"
#include "game/home/NetErrorData.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"
#include "game/player/StatisticsService.h"
#include "game/resources/LoadingLayer.h"
#include "game/resources/UpdateResourceService.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIUtils.h"

namespace game {

namespace {

// Keyed by the player service instead of the form, so cancelling the form's handler leaves the
// player's in place and the download still reports there.
ResDownloadCallBack PlayerHandler() {
    PlayerService& player = PlayerService::Instance();
    return ResDownloadCallBack{
        [&player](CallBackStatus status, std::int64_t a, std::int64_t b, const std::string& group) {
            player.OnFinishDownload(status, a, b, group);
        },
        &player};
}

}  // namespace

void DownloadResForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<DownloadResForm>(); });
}

void DownloadResForm::OnInit(const std::any& userData) {
    UGuiForm::OnInit(userData);
    engine::FormBinding bind(GetNode());
    LoadSlider = bind.Get<engine::Image>("Panel/LoadSlider/Fill");
    ProgressTxt = bind.Get<engine::Text>("Panel/LoadSlider/ProgressTxt");
    Tips = bind.Get<engine::Text>("Panel/Tips");
    StageIcon = bind.Get<engine::Image>("Panel/IconFrame/StageIcon");
    bind.OnClick("Panel/CloseBtn", [this] { OnCloseClick(); });
    // A missing node is logged and the form carries on, which is why ShowProgress and ShowIcon
    // test their pointers before use.
    if (!bind.Ok()) engine::Log::Error(bind.Error());
}

void DownloadResForm::OnOpen(const std::any& userData) {
    UGuiForm::OnOpen(userData);
    // Both flags have to be set before RequestPicture, because OnFinishDownload drops reports
    // while the form is not open or is closing.
    m_Open = true;
    m_Closing = false;
    m_Files.clear();
    mCurLength = 0;
    mTotalLength = 0;
    loadTime = 0.0f;
    tipsCD = 0.0f;
    // The pointer form of any_cast gives null for another type instead of throwing; the empty data
    // then closes the form below.
    if (const auto* data = std::any_cast<DownloadResData>(&userData)) {
        downloadResData = *data;
    } else {
        downloadResData = {};
    }
    DialogForms::SetText(ProgressTxt, "0/0");
    ShowProgress(0.0);
    if (downloadResData.resName.empty()) {
        engine::Log::Warning("DownloadResForm: opened without a picture to fetch; closed at once.");
        // Set before Close so that nothing arriving meanwhile is handled. With an empty resName,
        // OnClose sends no statistics and has no handler to cancel.
        m_Closing = true;
        Close(true);
        return;
    }
    RequestPicture();
    GameService& service = GameService::Instance();
    // From stage 10 on, ShowIcon takes its picture from this small atlas. The form's own handler
    // is not passed, so closing does not wait for it, and the default icon stands while the atlas
    // is absent.
    if (service.CurGameMode == GameMode::SpotDifference && service.CurStageId > 9) {
        const std::string small = GameService::GetStageSAtlasName(service.CurStageId);
        if (!GameService::CheckHasAsset(GameService::GetAtlasPath(small)))
            UpdateResourceService::Instance().UpdateResources(small, PlayerHandler(), 0);
    }
    ReportStatistics();
    StatisticsService::Instance().OnEvent(StatisticsEvent::DownloadShow);
    ShowIcon();
}

void DownloadResForm::RequestPicture() {
    // The form's handler goes with the request under the form's own key, so asking again
    // while the group is still queued adds nothing, and closing detaches only this form.
    UpdateResourceService::Instance().UpdateResources(
        downloadResData.resName, PlayerHandler(), 1,
        ResDownloadCallBack{
            [this](CallBackStatus status, std::int64_t current, std::int64_t total,
                   const std::string& name) { OnFinishDownload(status, current, total, name); },
            this});
}

void DownloadResForm::Retry() {
    // The retry comes from another form, so this one may have closed since. Entries of the failed
    // attempt stay in m_Files and are overwritten as the same names report again.
    if (!m_Open || m_Closing) return;
    RequestPicture();
}

void DownloadResForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!m_Open) return;
    loadTime += realElapseSeconds;
    tipsCD += realElapseSeconds;
    if (tipsCD >= TipsCycle) tipsCD = 0.0f;
}

void DownloadResForm::OnFinishDownload(CallBackStatus status, std::int64_t current,
                                       std::int64_t total, const std::string& name) {
    if (!m_Open || m_Closing) return;
    const std::string stageAtlas =
        GameService::GetStageAtlasName(GameService::Instance().CurStageId);
    // Matches by substring, so a file name that merely contains the group or the current stage's
    // atlas is accepted too.
    if (name.find(downloadResData.resName) == std::string::npos &&
        name.find(stageAtlas) == std::string::npos)
        return;
    if (status == CallBackStatus::CALL_START || status == CallBackStatus::CALL_UPDATE)
        m_Files[name] = {current, total};
    // The bar covers the files started so far: progress restarts with each file otherwise.
    mCurLength = 0;
    mTotalLength = 0;
    // Summed afresh from the latest figures of each file, so repeated updates are not added twice.
    // Files at 300/1000 and 500/1000 give 800/2000, or 0.4; when a third of 2000 starts at 0, the
    // bar steps back to 800/4000, or 0.2.
    for (const auto& [file, lengths] : m_Files) {
        mCurLength += lengths.first;
        mTotalLength += lengths.second;
    }
    const bool success = status == CallBackStatus::CALL_SUCCESS;
    // The last update may fall short of the total, so success fills the bar itself.
    if (success) mCurLength = mTotalLength;
    // Avoids dividing by zero when no file has reported a size: the bar is then full on success
    // and empty otherwise.
    ShowProgress(mTotalLength > 0
                     ? static_cast<double>(mCurLength) / static_cast<double>(mTotalLength)
                     : (success ? 1.0 : 0.0));
    DialogForms::SetText(ProgressTxt, SizeText(mCurLength) + "/" + SizeText(mTotalLength));
    if (status == CallBackStatus::CALL_FALIED) {
        if (downloadResData.failCallback) downloadResData.failCallback();
        OpenNetError();
        return;
    }
    if (!success) return;
    // The network error form of an earlier failure goes with the download it reported.
    if (UIExtension::HasUIForm(UIFormId::NetErrorForm))
        UIExtension::CloseUIForm(UIFormId::NetErrorForm);
    // Set before the callback, so later reports and clicks on the close button are ignored during
    // the closing delay.
    m_Closing = true;
    if (downloadResData.successCallback) downloadResData.successCallback();
    // The callback may have closed the form itself; OnClose has then cleared m_Open, and no second
    // close is started.
    if (m_Open) WaitClose(CloseDelay, [] {});
}

void DownloadResForm::OpenNetError() {
    // An error form still loading counts as well, so several failures in a row open only one.
    if (UIExtension::HasUIForm(UIFormId::NetErrorForm) ||
        UIExtension::IsLoadingUIForm(UIFormId::NetErrorForm))
        return;
    // The callback can outlive this form, so the node reference is tested before the raw `this` is
    // used.
    engine::NodeRef self = GetNode().Ref();
    UIExtension::OpenUIForm(UIFormId::NetErrorForm, NetErrorData{[this, self] {
                                if (self) Retry();
                            }});
}

void DownloadResForm::OnCloseClick() {
    if (m_Closing) return;
    DialogForms::PlaySound(DialogForms::SoundClick);
    // Comes before BackToHome and Close, so a success reported while they run cannot call
    // successCallback.
    m_Closing = true;
    if (UIExtension::HasUIForm(UIFormId::GameForm)) GameService::Instance().BackToHome();
    Close(true);
}

void DownloadResForm::OnClose(bool isShutdown, const std::any& userData) {
    // A second OnClose finds m_Open false and reports nothing twice.
    if (m_Open && !downloadResData.resName.empty()) {
        ReportStatistics();
        StatisticsService::Instance().SetParam(
            "LoadTime",
            LoadingLayer::FormatNumber(std::round(loadTime), 0, LoadingLayer::NumberFormat{}));
        StatisticsService::Instance().OnEvent(StatisticsEvent::DownloadClose);
        UpdateResourceService::Instance().CancelCallBack(downloadResData.resName, this);
    }
    m_Open = false;
    UGuiForm::OnClose(isShutdown, userData);
}

void DownloadResForm::ReportStatistics() {
    GameService& service = GameService::Instance();
    if (service.CurGameMode == GameMode::SpotDifference)
        StatisticsService::Instance().SetParam("Level", std::to_string(service.CurStageId));
    else if (service.CurGameMode == GameMode::SpotDifferenceDaily)
        StatisticsService::Instance().SetParam("Daily", service.CurDailyTime.Format("yyyyMMdd"));
}

void DownloadResForm::ShowIcon() {
    if (StageIcon == nullptr) return;
    GameService& service = GameService::Instance();
    std::string icon = DefaultIcon;
    const auto present = [](const std::string& atlas) {
        return GameService::CheckHasAsset(GameService::GetAtlasPath(atlas));
    };
    switch (downloadResData.type) {
        case DownloadType::MainGameStage:
            if (service.CurStageId > 9) {
                const std::string small = GameService::GetStageSAtlasName(service.CurStageId);
                // An atlas not on the device leaves the default icon in place; the other cases
                // follow the same rule.
                if (present(small))
                    icon = small + "/" + GameService::GetStageSName(service.CurStageId);
            }
            break;
        case DownloadType::ThemeStage: {
            const std::string cover = GameService::GetThemeCoverAtlasName(service.CurThemeId);
            if (present(cover))
                icon = cover + "/" +
                       GameService::GetThemeCoverName(service.CurThemeId, service.CurThemeStageId);
            break;
        }
        case DownloadType::ThemeAtlas:
            if (present(GameService::GetALLThemeCoverAtlasName()))
                icon = GameService::GetALLThemeCoverAtlasPath(service.CurThemeId);
            break;
        case DownloadType::DailyStage:
            break;
    }
    // The default icon is the template's own UI art, kept before a picture replaces it.
    if (!m_IconReplaced && !m_DefaultIcon) m_DefaultIcon = StageIcon->GetSprite();
    // The sprite needs putting back only if an earlier picture replaced it; otherwise the
    // template's own is still showing.
    if (icon == DefaultIcon) {
        if (m_IconReplaced && m_DefaultIcon) StageIcon->SetSprite(m_DefaultIcon);
        m_IconReplaced = false;
        return;
    }
    // Keeps a later call from storing this picture as the default icon.
    m_IconReplaced = true;
    UIUtils::ReplaceImageAtlasInModules(StageIcon, std::string_view(icon));
}

void DownloadResForm::ShowProgress(double fraction) {
    m_Progress = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
    if (LoadSlider == nullptr) return;
    // The fill is a sliced bar that grows from the left; narrower than its two rounded
    // ends it would fold over, so it shows once there is room for them.
    engine::RectTransform& rect = LoadSlider->GetNode().Transform();
    rect.SetAnchorMax(engine::Vec2{m_Progress, 1.0f});
    // Read after the anchor moved, so it is the width for the new progress.
    const float width = rect.GetRect().w;
    LoadSlider->GetNode().SetActive(width >= MinFillWidth);
}

std::string DownloadResForm::SizeText(std::int64_t bytes) {
    // Each unit starts at its exact power of 1024: 1023 gives "1023 B", 1024 gives "1.00 KB" and
    // 1048576 gives "1.00 MB". Just below a limit the rounding shows, as 1048575 gives "1024.00
    // KB".
    if (bytes < 1024) return std::to_string(bytes) + " B";
    const auto scaled = [bytes](double unit, const char* suffix) {
        char text[48];
        std::snprintf(text, sizeof text, "%.2f%s", static_cast<double>(bytes) / unit, suffix);
        return std::string(text);
    };
    if (bytes <= 1048575) return scaled(1024.0, " KB");
    if (bytes <= 1073741823) return scaled(1048576.0, " MB");
    return scaled(1073741824.0, " GB");
}

}  // namespace game
