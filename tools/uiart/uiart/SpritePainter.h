#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "uiart/SpriteSpec.h"

namespace uiart {

// Looks up the painter a list line names and draws the sprite onto a surface of its size.
class SpritePainter {
public:
    static bool Knows(const std::string& painter);
    // A new ARGB surface of the sprite's size with the sprite drawn on it, or null (and a
    // message in `error`) for an unknown painter. The caller owns the surface.
    static cairo_surface_t* Render(const SpriteSpec& wanted, std::string& error);
    static std::vector<std::string> Painters();
};

}  // namespace uiart
