#pragma once
#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "uiart/Colour.h"

namespace uiart {

// Flat pictograms (close, back, gear, bulb, thumbs, music, globe …) drawn in one colour
// inside a unit square. Buttons and badges put them on their faces; the home menu uses them
// alone, white, so the code can tint them.
class GlyphPainter {
public:
    // Draws glyph `name` filling the square (x, y, size, size) in colour `c`. Returns false
    // for an unknown name.
    static bool Draw(cairo_t* cr, std::string_view name, double x, double y, double size,
                     const Colour& c);
    // The glyph with a soft darker copy below it, the way glyphs sit on button faces.
    static bool DrawRaised(cairo_t* cr, std::string_view name, double x, double y, double size,
                           const Colour& c, const Colour& shade);
    static const std::vector<std::string>& Names();
};

}  // namespace uiart
