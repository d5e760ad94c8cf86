#pragma once
// Builds the desktop simulator's ad views as engine nodes under the UI root: a banner strip
// at the bottom (or top) of the screen and a full-screen ad panel with a title, a countdown
// line and a close button. The views draw above every form (their own canvas with a high
// sorting order) and the panel swallows taps meant for the game below it.

#include <string>

namespace engine {
class Node;
}

namespace game {

class SimulatedAdViews {
public:
    static constexpr int kSortingOrder = 30000;
    static constexpr float kBannerHeight = 168.0f;

    // A hidden banner strip named `name`, with its label at "Node/Text".
    static engine::Node* CreateBanner(engine::Node& parent, const std::string& name, bool top);
    // A hidden full-screen panel named "VideoNode" with "Node/Text" (the ad kind),
    // "Node/Countdown" and "Node/CloseButton" (a button with its label at "Text").
    static engine::Node* CreateVideo(engine::Node& parent);

    // Sets the text of the Text component at `path` below `view`, when there is one.
    static void SetText(engine::Node& view, const std::string& path, const std::string& text);
};

}  // namespace game
