/*
 * Registers a factory under the language page's logic name, from which the form manager can create
 * a LanguageForm.
 */
#include "game/home/LanguageForms.h"

#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/home/LanguageForm.h"

namespace game {

void LanguageForms::Register() {
    GameEntry::UI().RegisterUIFormLogic(LanguageForm::LogicName,
                                        [] { return std::make_unique<LanguageForm>(); });
}

}  // namespace game
