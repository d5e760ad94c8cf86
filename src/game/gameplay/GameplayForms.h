#pragma once
// The play screen's form logic classes, registered with the form manager at start-up.

namespace game {

class GameplayForms {
public:
    // Registers GameForm and GuideForm; safe to call more than once.
    static void Register();
};

}  // namespace game
