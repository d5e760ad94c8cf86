/*
 * Builds cairo paths and paints them in layers. The shape functions only append to the current
 * path, while the painting functions clear it, replay a Path callback and consume the result, so
 * one outline can be painted many times. Material chains the layers from back to front: shadow,
 * outline, gradient, rim and gloss. The cairo context is the shared state: Fill and Stroke leave
 * their source and line settings behind, while the functions that clip or translate restore it.
 */
#include "uiart/ArtKit.h"
#include "cairokit/CairoFontCaches.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace uiart {

void ArtKit::Set(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void ArtKit::RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side so the corner arcs cannot overlap: a 20 by 8
    // box asked for radius 10 gets 4.
    r = std::min({r, w / 2, h / 2});
    // Starting a new sub-path stops cairo_arc from drawing a line from the previous point to the
    // first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ArtKit::Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ArtKit::Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A unit circle is scaled into the ellipse, so rx and ry must not be zero, as cairo rejects a
    // matrix it cannot invert. Restoring keeps the path but drops the scale, so a later stroke has
    // an even width.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void ArtKit::Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                  double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Subtracting a quarter turn puts the first tip at the top, since y grows downwards. Five
        // points give ten vertices 36 degrees apart, alternating between outer and inner.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void ArtKit::Heart(cairo_t* cr, double cx, double cy, double w, double h) {
    const double x = cx - w / 2, y = cy - h / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, y + h);
    // Four curves run from the bottom tip up the left lobe to the dip at 22 percent of the height,
    // then mirror back down the right.
    cairo_curve_to(cr, x + w * 0.28, y + h * 0.80, x - w * 0.02, y + h * 0.55, x + w * 0.02,
                   y + h * 0.30);
    cairo_curve_to(cr, x + w * 0.06, y + h * 0.02, x + w * 0.40, y - h * 0.04, cx, y + h * 0.22);
    cairo_curve_to(cr, x + w * 0.60, y - h * 0.04, x + w * 0.94, y + h * 0.02, x + w * 0.98,
                   y + h * 0.30);
    cairo_curve_to(cr, x + w * 1.02, y + h * 0.55, x + w * 0.72, y + h * 0.80, cx, y + h);
    cairo_close_path(cr);
}

void ArtKit::Polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& points) {
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cr, points[i].first, points[i].second);
        } else {
            cairo_line_to(cr, points[i].first, points[i].second);
        }
    }
    cairo_close_path(cr);
}

void ArtKit::Fill(cairo_t* cr, const Path& path, const Colour& c) {
    // Clearing first keeps leftover path pieces out of the fill. The fill then empties the path,
    // so each layer has to replay it.
    cairo_new_path(cr);
    path(cr);
    Set(cr, c);
    cairo_fill(cr);
}

void ArtKit::FillVertical(cairo_t* cr, const Path& path, const Colour& top, const Colour& bottom,
                          double y0, double y1) {
    // Only y matters to this gradient. Parts of the path above y0 or below y1 take the nearest end
    // colour.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_new_path(cr);
    path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern after cairo_set_source, so this only
    // drops ours.
    cairo_pattern_destroy(p);
}

void ArtKit::FillRadial(cairo_t* cr, const Path& path, const Colour& inner, const Colour& outer,
                        double cx, double cy, double r) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_new_path(cr);
    path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void ArtKit::Stroke(cairo_t* cr, const Path& path, const Colour& c, double width) {
    // The pen is centred on the path, so half the width lies outside it. Callers wanting a visible
    // outline of 5 stroke 10 and then fill over the inner half.
    cairo_new_path(cr);
    path(cr);
    Set(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void ArtKit::SoftShadow(cairo_t* cr, const Path& path, double dx, double dy, double spread,
                        const Colour& c) {
    if (c.a <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    const int steps = 4;
    // The strokes run from widest to narrowest, and their overlap makes the shadow denser near the
    // shape. With spread 5 the widths are 10, 7.5, 5 and 2.5, each at a fifth of the alpha.
    for (int i = steps; i >= 1; --i) {
        Stroke(cr, path, c.WithAlpha(c.a / (steps + 1)), spread * 2.0 * i / steps);
    }
    Fill(cr, path, c.WithAlpha(c.a * 0.6));
    cairo_restore(cr);
}

void ArtKit::Gloss(cairo_t* cr, const Path& path, double x, double y, double w, double h,
                   double alpha) {
    if (alpha <= 0) return;
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_new_path(cr);
    // The ellipse reaches below y + h, but the gradient is already transparent there, so no lower
    // edge shows.
    Ellipse(cr, x + w / 2, y + h * 0.55, w * 0.5, h * 0.6);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void ArtKit::Rim(cairo_t* cr, const Path& path, double width, double alpha) {
    if (alpha <= 0) return;
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    // The clip removes the outer half of the doubled stroke, leaving a line of the requested width
    // inside the whole outline.
    Stroke(cr, path, Colour{1, 1, 1, alpha}, width * 2);
    cairo_restore(cr);
}

void ArtKit::Material(cairo_t* cr, const Path& path, const Tone& tone, double x0, double y0,
                      double x1, double y1, const Look& look) {
    SoftShadow(cr, path, 0, look.shadowDy, look.shadowSpread, Palette::Shadow());
    if (look.outline > 0) Stroke(cr, path, tone.outline, look.outline * 2);
    FillVertical(cr, path, tone.top, tone.bottom, y0, y1);
    // The rim scales with the outline but stays at least 1.5 wide: an outline of 6 gives 2.7.
    Rim(cr, path, std::max(1.5, look.outline * 0.45), look.rim);
    const double h = y1 - y0, w = x1 - x0;
    Gloss(cr, path, x0 + w * 0.08, y0 + h * 0.04, w * 0.84, h * 0.46, look.gloss);
}

void ArtKit::Text(cairo_t* cr, std::string_view text, double cx, double cy, double size,
                  const Colour& fill, const Colour& outline, double outlineWidth) {
    // The copy supplies the terminating null that cairo needs and a string_view does not promise.
    const std::string s(text);
    cairo_save(cr);
    cairokit::CairoFontCaches::ReleaseAtExit();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    cairo_new_path(cr);
    // Bearings are subtracted so that the ink, not the pen origin, is centred. Ink 40 wide with
    // bearing 2 around x = 100 starts the pen at 78 and covers 80 to 120.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, s.c_str());
    if (outlineWidth > 0) {
        Set(cr, outline);
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The path is preserved for the fill below, which covers the inner half of the outline.
        cairo_stroke_preserve(cr);
    }
    Set(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace uiart
