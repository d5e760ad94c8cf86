/*
 * Closes the tips dialog the same way from both of its buttons: it fades out, closes, and then
 * opens the stage rating if GameService finds one due.
 */
#include "game/gameplay/TipsForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"
#include "game/ui/UIExtension.h"

namespace game {

void TipsForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<TipsForm>(); });
}

void TipsForm::Bind(engine::FormBinding& bind) {
    engine::Button* ok = bind.OnClick("Panel/OkBtn", [this] { OnCloseBtnClick(); });
    SetKeyButtons({ok}, bind.OnClick("Panel/CloseBtn", [this] { OnCloseBtnClick(); }));
}

void TipsForm::OnCloseBtnClick() {
    FadeOut([this] {
        // Closing comes before the rating opens, so the two dialogs don't overlap.
        CloseOnce();
        if (GameService::Instance().CheckIsEvaluateLevel())
            UIExtension::OpenUIForm(UIFormId::LevelEvaluateForm);
    });
}

}  // namespace game
