#pragma once
// The desktop's own card for a rewarded action: there is no ad network on a desktop, so
// instead of a video the player sees a short card that says the reward is free, with a
// "Collect" button (Enter or Escape collects too). It lives in the ad layer (above every
// form) and swallows taps and keys meant for the game while it shows.

#include <string>

namespace engine {
class Node;
}

namespace game {

class RewardCard {
public:
    static constexpr const char* NodeName = "RewardCard";

    // A hidden card named "RewardCard" under `layer`: "Panel/Title", "Panel/Text" and
    // "Panel/CollectBtn" (a button with its label at "Text").
    static engine::Node* Create(engine::Node& layer);
    // Whether the card under `layer` is on screen (it takes the keys from every form).
    static bool Showing(const engine::Node& layer);
    // Fills the card's texts for the rewarded action of placement `placeId` in the player's
    // language.
    static void Fill(engine::Node& card, const std::string& placeId);
    // The dictionary key of the card's line for placement `placeId`.
    static const char* TextKey(const std::string& placeId);
};

}  // namespace game
