/*
 * Gathers the registration of the home screens' types in one call: the plain components go through
 * GameComponents under a string name, then each form class runs its own static Register, so no
 * form instance is needed here.
 */
#include "game/home/HomeForms.h"

#include "game/home/AwardItem.h"
#include "game/home/AwardsForm.h"
#include "game/home/AwardsListItem.h"
#include "game/home/CalendarNode.h"
#include "game/home/DayItem.h"
#include "game/home/GetCupForm.h"
#include "game/home/HomeForm.h"
#include "game/home/StageBtn.h"
#include "game/home/StageListItem.h"
#include "game/home/StyleSelectitem.h"
#include "game/home/ThemeAtlasForm.h"
#include "game/home/ThemeBtn.h"
#include "game/home/ThemePage.h"
#include "game/home/Themeitem.h"
#include "game/home/UnlockAtlasAdsForm.h"
#include "game/home/UnlockAtlasForm.h"
#include "game/ui/GameComponents.h"

namespace game {

void HomeForms::Register() {
    // Each string spells its class name exactly, including the lower-case "i" in Themeitem and
    // StyleSelectitem. The compiler checks the template argument but not the string, so a misspelt
    // name still builds.
    GameComponents::RegisterPlain<StageListItem>("StageListItem");
    GameComponents::RegisterPlain<StageBtn>("StageBtn");
    GameComponents::RegisterPlain<ThemePage>("ThemePage");
    GameComponents::RegisterPlain<Themeitem>("Themeitem");
    GameComponents::RegisterPlain<StyleSelectitem>("StyleSelectitem");
    GameComponents::RegisterPlain<ThemeBtn>("ThemeBtn");
    GameComponents::RegisterPlain<CalendarNode>("CalendarNode");
    GameComponents::RegisterPlain<DayItem>("DayItem");
    GameComponents::RegisterPlain<AwardItem>("AwardItem");
    GameComponents::RegisterPlain<AwardsListItem>("AwardsListItem");
    AwardsForm::Register();
    GetCupForm::Register();
    HomeForm::Register();
    ThemeAtlasForm::Register();
    UnlockAtlasForm::Register();
    UnlockAtlasAdsForm::Register();
}

}  // namespace game
