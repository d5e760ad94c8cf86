/*
 * Registers both play-screen forms through their own Register methods.
 */
#include "game/gameplay/GameplayForms.h"

#include "game/gameplay/GameForm.h"
#include "game/gameplay/GuideForm.h"

namespace game {

void GameplayForms::Register() {
    GameForm::Register();
    GuideForm::Register();
}

}  // namespace game
