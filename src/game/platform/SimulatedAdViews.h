#pragma once
// Builds the desktop simulator's ad views as engine nodes under the UI root: a banner strip
// at the bottom (or top) of the screen and a full-screen ad panel with a title, a countdown
// line and a close button. The views sit in a layer of their own that draws above every
// form (a canvas with a high sorting order); the panel swallows taps meant for the game.

#include <string>

namespace engine {
class Node;
}

namespace game {

class SimulatedAdViews {
public:
    static constexpr int kSortingOrder = 30000;
    static constexpr const char* kLayerName = "SimulatedAds";
    static constexpr float kBannerHeight = 168.0f;

    // The layer the views live in: it spans its parent (the UI root) and draws above every
    // form; it takes no taps itself.
    static engine::Node* CreateLayer(engine::Node& uiRoot);
    // A hidden banner strip named `name`, with its label at "Node/Text".
    static engine::Node* CreateBanner(engine::Node& parent, const std::string& name, bool top);
    // A hidden full-screen panel named "VideoNode" with "Node/Text" (the ad kind),
    // "Node/Countdown" and "Node/CloseButton" (a button with its label at "Text").
    static engine::Node* CreateVideo(engine::Node& parent);

    // Sets the text of the Text component at `path` below `view`, when there is one.
    static void SetText(engine::Node& view, const std::string& path, const std::string& text);
};

}  // namespace game
