#pragma once
// Registers the template component types of the framework layer's widgets: the hit areas
// ("GraphicRect", "RectHollowGraphicRect", "CircleHollowGraphicRect", "UIPolygonButton",
// "UIAlphaButton"), the swipe views, the mesh effects and the orientation layout.

namespace game {

class WidgetComponents {
public:
    // Safe to call more than once.
    static void Register();
};

}  // namespace game
