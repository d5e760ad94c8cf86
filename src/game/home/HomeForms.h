#pragma once
// Registers the home screen: its form logic and the template components of its stage
// list ("StageListItem", "StageBtn").

namespace game {

class HomeForms {
public:
    static void Register();
};

}  // namespace game
