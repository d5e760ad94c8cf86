#pragma once
// Registers the game's own template component types (UILocalization, LanguageNowReload …)
// with the engine's component factory, so form templates can carry them.

namespace game {

class GameComponents {
public:
    // Safe to call more than once.
    static void Register();
};

}  // namespace game
