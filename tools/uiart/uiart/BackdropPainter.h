#pragma once
#include <cairo.h>

#include "uiart/SpriteSpec.h"

namespace uiart {

// Full-screen backgrounds: a soft two-colour gradient with blurred light discs and a faint
// confetti of rounded shapes, gentle enough to sit behind any form. Drawn small and
// stretched by the game, so nothing in them has a hard edge.
class BackdropPainter {
public:
    static void Backdrop(cairo_t* cr, const SpriteSpec& s);
};

}  // namespace uiart
