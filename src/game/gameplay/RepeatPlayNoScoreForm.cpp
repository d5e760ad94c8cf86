/*
 * Offers to replay or download a finished picture, which may be a numbered stage or an album
 * picture. OnOpen keeps the LevelData passed in, and the other methods choose by its ImageType:
 * stages are named by Id alone, album pictures by Tid and Id together. Play and cancel fade the
 * form out, while download leaves it open.
 */
#include "game/gameplay/RepeatPlayNoScoreForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/ResultForms.h"
#include "game/player/StatisticsEvent.h"
#include "game/resources/DownloadManager.h"

namespace game {

void RepeatPlayNoScoreForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<RepeatPlayNoScoreForm>(); });
}

void RepeatPlayNoScoreForm::Bind(engine::FormBinding& bind) {
    engine::Button* play = bind.OnClick("Panel/PlayBtn", [this] { OnPlayClick(); });
    engine::Button* cancel = bind.OnClick("Panel/CancelBtn", [this] { OnCancelClick(); });
    bind.OnClick("Panel/CloseBtn", [this] { OnCancelClick(); });
    engine::Button* download = bind.OnClick("Panel/DownloadBtn", [this] { OnDownloadClick(); });
    SetKeyButtons({play, download}, cancel);
    AdTag = bind.GetNode("Panel/DownloadBtn/AdTag");
}

void RepeatPlayNoScoreForm::OnOpen(const std::any& userData) {
    // Dropped first so that an opening without valid data cannot act on the picture from the
    // previous one.
    levelData.reset();
    if (const auto* data = std::any_cast<LevelData>(&userData)) levelData = *data;
    ResultDialog::OnOpen(userData);
    if (!levelData) {
        engine::Log::Warning("RepeatPlayNoScoreForm opened without the picture to replay; closed");
        // Closed on the next frame: the form manager is still opening it now.
        After(0.0f, [this] { CloseOnce(); });
        // The lookup below dereferences levelData, so an empty one must not get that far.
        return;
    }
    DownloadManager& downloads = DownloadManager::Instance();
    const bool watched = levelData->ImageType == ImageType::Stage
                             ? downloads.HaveWatchAd(levelData->Id)
                             : downloads.HaveWatchAd(levelData->Tid, levelData->Id);
    // The ad tag marks a download that still costs an ad; once the ad for this picture has been
    // watched, it stays hidden.
    ResultForms::SetActive(AdTag, !watched);
}

void RepeatPlayNoScoreForm::OnDownloadClick() {
    if (!levelData) return;
    // The download may call back after the form's node is gone. The lambda tests this reference
    // before it touches AdTag through the form.
    engine::NodeRef alive = GetNode().Ref();
    auto hideTag = [this, alive] {
        if (alive) ResultForms::SetActive(AdTag, false);
    };
    if (levelData->ImageType == ImageType::Stage)
        DownloadManager::Instance().TryDownloadPicture(levelData->Id, hideTag);
    else
        DownloadManager::Instance().TryDownloadPicture(levelData->Tid, levelData->Id, hideTag);
}

void RepeatPlayNoScoreForm::OnPlayClick() {
    if (!levelData) return;
    GameService& service = GameService::Instance();
    service.NotPlayAd = true;
    // A numbered stage also reports HomeLevelStart; an album picture starts without that event.
    if (levelData->ImageType == ImageType::Stage) {
        service.InitStageGame(levelData->Id, false);
        ResultForms::OnEvent(StatisticsEvent::HomeLevelStart);
    } else {
        service.InitThemeGame(levelData->Tid, levelData->Id, false);
    }
    FadeOut([this] { CloseOnce(); });
}

void RepeatPlayNoScoreForm::OnCancelClick() {
    FadeOut([this] { CloseOnce(); });
}

}  // namespace game
