#pragma once
// The gallery's sprites, drawn at start-up with cairo into one atlas page and cached as
// the atlas "Gallery": rounded panels and buttons (sliced), circles, rings, a check mark,
// a star, a heart, a crown and a handle knob. All white, so images tint them.

#include <memory>
#include <string>

namespace engine {
class App;
class Node;
class SpriteAtlas;
}  // namespace engine

namespace gallery {

class GalleryArt {
public:
    static constexpr const char* kAtlasName = "Gallery";
    // Draws the page, builds the atlas and adds it to the engine's atlas cache. Null (with
    // the reason logged) if the page could not be made.
    static std::shared_ptr<engine::SpriteAtlas> Install();
    // Installs the art, then builds the template `file` under a new full-screen canvas
    // named `canvasName`: the template's root, or null with the reason in `error`.
    static engine::Node* BuildPage(engine::App& app, const std::string& canvasName,
                                   const std::string& file, std::string& error);
};

}  // namespace gallery
