#pragma once
// The start-up loading screen's view: builds the screen from its template (background,
// logo, tip panel, bar, percentage, version line) in a layer of its own above every form,
// and puts the loading layer's logic on it with its fields bound.

#include <filesystem>
#include <string>

namespace engine {
class Node;
}

namespace game {

class LoadingLayer;

class LoadingForm {
public:
    static constexpr const char* AssetName = "LoadingForm";
    // The template's asset path in the resource tree.
    static std::string AssetPath();
    // Builds the screen under `parent` from the template in `resourceDir`. Null (logged)
    // when the template is unusable: the game then starts without a loading screen.
    static LoadingLayer* Create(engine::Node& parent, const std::filesystem::path& resourceDir);
    // The loading layer of the running game, or null once it is gone.
    static LoadingLayer* Current();
};

}  // namespace game
