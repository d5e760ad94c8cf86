#pragma once
// The second page of the widget gallery: the framework layer's widgets on one screen,
// built from assets/templates/gallery_framework.prefab — the page view and the card view
// moving by themselves, the mesh effects, the hit areas counting the touches they take,
// and a view laid out by orientation templates beside the resolution the device would get.

#include <string>

#include "engine/NodeRef.h"

namespace engine {
class App;
class Node;
}  // namespace engine

namespace gallery {

class FrameworkGalleryScene {
public:
    static constexpr int kPageCount = 6;
    static constexpr int kCardCount = 7;

    FrameworkGalleryScene(engine::App& app, std::string templateDir);

    // Builds the scene under a canvas of its own; false with the reason on failure.
    bool Build(std::string& error);

    engine::Node* Root() const { return m_Root.Get(); }
    // Touches the hit areas took.
    int Hits() const { return m_Hits; }

private:
    bool Bind(std::string& error);
    void StartMotion();

    engine::App& m_App;
    std::string m_TemplateDir;
    engine::NodeRef m_Root;
    int m_Hits = 0;
};

}  // namespace gallery
