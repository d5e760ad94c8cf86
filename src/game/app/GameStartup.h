#pragma once
// What the launch chain starts of the game proper: the services the preload initialises
// (in their fixed order), the theme lists built when the preload ends, and the first
// screen the main procedure opens.

namespace game {

class GameStartup {
public:
    // Registers the service start-up with the preload and the first screen with the main
    // procedure; called once the launch scene is up.
    static void Install();
    // The first entry of the main procedure: parameters, then the first stage for a player
    // who has not finished the tutorial, else the home screen.
    static void StartGame();
};

}  // namespace game
