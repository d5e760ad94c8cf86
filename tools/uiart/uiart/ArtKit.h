#pragma once
#include <cairo.h>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "uiart/Colour.h"
#include "uiart/Palette.h"

namespace uiart {

// Path and shading helpers shared by every painter. Shapes are built as replayable path
// functions so one outline can be shadowed, outlined, filled and glossed in turn — the
// layering that gives every sprite the same soft, rounded, outlined look.
class ArtKit {
public:
    using Path = std::function<void(cairo_t*)>;

    // How a material is layered: outline drawn outside the shape, then fill and highlights.
    struct Look {
        double outline = 6;       // outline width outside the shape, pixels
        double shadowDy = 5;      // drop of the soft shadow
        double shadowSpread = 5;  // softness of the shadow edge
        double gloss = 0.45;      // strength of the top highlight, 0 for none
        double rim = 0.0;         // strength of an inner light rim, 0 for none
    };

    static void Set(cairo_t* cr, const Colour& c);

    static void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
    static void Circle(cairo_t* cr, double cx, double cy, double r);
    static void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
    static void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                     double rotation = 0);
    // A heart whose bounding box is centred on (cx, cy).
    static void Heart(cairo_t* cr, double cx, double cy, double w, double h);
    static void Polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& points);

    static void Fill(cairo_t* cr, const Path& path, const Colour& c);
    static void FillVertical(cairo_t* cr, const Path& path, const Colour& top, const Colour& bottom,
                             double y0, double y1);
    static void FillRadial(cairo_t* cr, const Path& path, const Colour& inner, const Colour& outer,
                           double cx, double cy, double r);
    static void Stroke(cairo_t* cr, const Path& path, const Colour& c, double width);
    // A blurred-looking shadow built from a few widening strokes at low alpha.
    static void SoftShadow(cairo_t* cr, const Path& path, double dx, double dy, double spread,
                           const Colour& c);
    // A white highlight fading downwards inside the path, over the box (x, y, w, h).
    static void Gloss(cairo_t* cr, const Path& path, double x, double y, double w, double h,
                      double alpha);
    // A thin light line just inside the path's upper edge.
    static void Rim(cairo_t* cr, const Path& path, double width, double alpha);

    // The house material: soft shadow, outline, vertical gradient between y0 and y1, gloss
    // over the upper half of that span.
    static void Material(cairo_t* cr, const Path& path, const Tone& tone, double x0, double y0,
                         double x1, double y1, const Look& look);

    // Bold rounded label text centred on (cx, cy), optionally outlined.
    static void Text(cairo_t* cr, std::string_view text, double cx, double cy, double size,
                     const Colour& fill, const Colour& outline, double outlineWidth);
};

}  // namespace uiart
