#pragma once
// Registers the home screen and the albums: the form logic of the home screen, the album
// and the two unlock dialogs, and the template components of the stage list
// ("StageListItem", "StageBtn") and of the theme page ("ThemePage", "Themeitem",
// "StyleSelectitem", "ThemeBtn").

namespace game {

class HomeForms {
public:
    static void Register();
};

}  // namespace game
