#pragma once
// The widget gallery: one screen with every engine widget, built from
// assets/templates/gallery.prefab, with live motion (tweens, an animator, particles) and a
// recycled list of 1,000 rows. The pictavo_gallery program shows it; the engine tests
// render it headless and check its pixels.

#include <memory>
#include <string>

#include "engine/NodeRef.h"
#include "gallery/RecycledList.h"

namespace engine {
class App;
class Node;
}  // namespace engine

namespace gallery {

class GalleryScene {
public:
    static constexpr int kRowCount = 1000;
    static constexpr float kRowHeight = 96.0f;

    // `templateDir` holds gallery.prefab and the templates it includes.
    GalleryScene(engine::App& app, std::string templateDir);

    // Builds the scene under a canvas of its own; false with the reason on failure.
    bool Build(std::string& error);

    engine::Node* Root() const { return m_Root.Get(); }
    RecycledList* List() const { return m_List.get(); }
    int Taps() const { return m_Taps; }

private:
    bool BindWidgets(std::string& error);
    void StartMotion();

    engine::App& m_App;
    std::string m_TemplateDir;
    engine::NodeRef m_Root;
    std::unique_ptr<RecycledList> m_List;
    int m_Taps = 0;
};

}  // namespace gallery
