/*
 * Confirms the replay of an album picture and starts it. OnOpen takes the picture from the user
 * data, OnPlayClick hands its album and picture ids to GameService, and either answer fades the
 * form out.
 */
#include "game/gameplay/RepeatPlayForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Log.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"

namespace game {

void RepeatPlayForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<RepeatPlayForm>(); });
}

void RepeatPlayForm::Bind(engine::FormBinding& bind) {
    engine::Button* play = bind.OnClick("Panel/PlayBtn", [this] { OnPlayClick(); });
    SetKeyButtons({play}, bind.OnClick("Panel/CancelBtn", [this] { OnCancelClick(); }));
    bind.OnClick("Panel/CloseBtn", [this] { OnCancelClick(); });
}

void RepeatPlayForm::OnOpen(const std::any& userData) {
    // Clears the picture of an earlier opening. The pointer form of any_cast gives null for empty
    // or different user data instead of throwing, so levelData then stays empty.
    levelData.reset();
    if (const auto* data = std::any_cast<LevelData>(&userData)) levelData = *data;
    ResultDialog::OnOpen(userData);
    if (!levelData) {
        engine::Log::Warning("RepeatPlayForm opened without the picture to replay; closed");
        // Closed on the next frame: the form manager is still opening it now.
        After(0.0f, [this] { CloseOnce(); });
    }
}

void RepeatPlayForm::OnPlayClick() {
    // The form stays up until the next frame when opened without a picture, so a tap in between
    // must find nothing to start.
    if (!levelData) return;
    GameService& service = GameService::Instance();
    service.NotPlayAd = true;
    service.InitThemeGame(levelData->Tid, levelData->Id, false);
    FadeOut([this] { CloseOnce(); });
}

void RepeatPlayForm::OnCancelClick() {
    FadeOut([this] { CloseOnce(); });
}

}  // namespace game
