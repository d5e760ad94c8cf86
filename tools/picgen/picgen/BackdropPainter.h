#pragma once
#include <cairo.h>

#include "picgen/Scene.h"

namespace picgen {

// Paints the fixed part of a scene behind its objects: skies, hills, sea, floors, walls,
// tiles, fields, starfields. Backdrops never change between the two pictures.
class BackdropPainter {
public:
    static void Draw(cairo_t* cr, const Scene& scene);
};

}  // namespace picgen
