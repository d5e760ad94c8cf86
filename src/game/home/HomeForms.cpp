#include "game/home/HomeForms.h"

#include "game/home/HomeForm.h"
#include "game/home/StageBtn.h"
#include "game/home/StageListItem.h"
#include "game/ui/GameComponents.h"

namespace game {

void HomeForms::Register() {
    GameComponents::RegisterPlain<StageListItem>("StageListItem");
    GameComponents::RegisterPlain<StageBtn>("StageBtn");
    HomeForm::Register();
}

}  // namespace game
