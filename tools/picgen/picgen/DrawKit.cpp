/*
 * Turns colours and simple geometry into cairo calls. Path methods such as Ellipse and RoundRect
 * add to the context's current path, and a finishing method such as Shape, Flat, FillOnly or
 * Stroke paints and clears it, so a second pass needs the path built again. Shape and Flat record
 * their fill in m_LastFill, from which Outline takes its colour, so that assignment has to come
 * before the Outline call. Line widths go through Px, which divides by the scale.
 */
#include "picgen/DrawKit.h"

#include <cmath>

namespace picgen {

namespace {
const Colour kInk = Colour::Hex(0x3A2A3C);
}

void DrawKit::SetColour(const Colour& c) const {
    cairo_set_source_rgba(m_Cr, c.r, c.g, c.b, c.a);
}

// The alpha is forced to 1, so a translucent fill still gets a solid outline.
Colour DrawKit::OutlineColour(const Colour& fill) const {
    return fill.Darker(0.62).Mix(kInk, 0.55).WithAlpha(1.0);
}

void DrawKit::Outline() const {
    SetColour(OutlineColour(m_LastFill));
    cairo_set_line_width(m_Cr, Px(2.4));
    cairo_set_line_join(m_Cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_Cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(m_Cr);
}

void DrawKit::Shape(const Colour& fill, double y0, double y1) const {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    Colour top = fill.Lighter(0.18), bottom = fill.Darker(0.14);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, fill.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, fill.a);
    cairo_set_source(m_Cr, p);
    cairo_fill_preserve(m_Cr);
    cairo_pattern_destroy(p);
    m_LastFill = fill;
    Outline();
}

void DrawKit::Flat(const Colour& fill) const {
    SetColour(fill);
    cairo_fill_preserve(m_Cr);
    m_LastFill = fill;
    Outline();
}

void DrawKit::FillOnly(const Colour& fill) const {
    SetColour(fill);
    cairo_fill(m_Cr);
}

void DrawKit::Stroke(const Colour& c, double pixelWidth) const {
    SetColour(c);
    cairo_set_line_width(m_Cr, Px(pixelWidth));
    cairo_set_line_cap(m_Cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(m_Cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(m_Cr);
}

// cairo_restore brings back the matrix but keeps the path, whose points were transformed as they
// were added. A later stroke therefore has an even width instead of one stretched by rx and ry.
// Both radii must be non-zero, since cairo rejects a singular matrix.
void DrawKit::Ellipse(double cx, double cy, double rx, double ry) const {
    cairo_save(m_Cr);
    cairo_translate(m_Cr, cx, cy);
    cairo_scale(m_Cr, rx, ry);
    cairo_new_sub_path(m_Cr);
    cairo_arc(m_Cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(m_Cr);
    cairo_restore(m_Cr);
}

void DrawKit::RoundRect(double x, double y, double w, double h, double r) const {
    // Keeps neighbouring corners from overlapping: a 40 by 20 box with r = 30 gets r = 10.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(m_Cr);
    cairo_arc(m_Cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(m_Cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(m_Cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(m_Cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(m_Cr);
}

void DrawKit::Rect(double x, double y, double w, double h) const {
    cairo_rectangle(m_Cr, x, y, w, h);
}

void DrawKit::Polygon(const double* xy, int points) const {
    cairo_move_to(m_Cr, xy[0], xy[1]);
    for (int i = 1; i < points; ++i) cairo_line_to(m_Cr, xy[2 * i], xy[2 * i + 1]);
    cairo_close_path(m_Cr);
}

void DrawKit::Blob(const double* c, int count, const Colour& fill, double y0, double y1) const {
    auto path = [&] {
        for (int i = 0; i < count; ++i) Circle(c[3 * i], c[3 * i + 1], c[3 * i + 2]);
    };
    // Stroke every circle at twice the width, then fill over the inner half of the
    // strokes: only the outer contour keeps its outline.
    path();
    SetColour(OutlineColour(fill));
    // Twice the 2.4 of Outline, because the fill hides the inner half. This needs an opaque fill,
    // or the inner strokes show through.
    cairo_set_line_width(m_Cr, Px(4.8));
    cairo_stroke(m_Cr);
    path();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    Colour top = fill.Lighter(0.2), bottom = fill.Darker(0.16);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, fill.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, fill.a);
    cairo_set_source(m_Cr, p);
    // Winding merges overlapping circles into one area, where even-odd would leave holes.
    cairo_set_fill_rule(m_Cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(m_Cr);
    cairo_pattern_destroy(p);
}

void DrawKit::Shadow(double cx, double cy, double rx, double ry) const {
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.08, 0.15, 0.28);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.08, 0.15, 0.0);
    cairo_save(m_Cr);
    cairo_translate(m_Cr, cx, cy);
    cairo_scale(m_Cr, rx, ry);
    cairo_arc(m_Cr, 0, 0, 1, 0, 2 * M_PI);
    // Set while the matrix is scaled, so the unit-radius gradient stretches to the same oval as
    // the arc.
    cairo_set_source(m_Cr, p);
    cairo_fill(m_Cr);
    cairo_restore(m_Cr);
    cairo_pattern_destroy(p);
}

void DrawKit::Highlight(double cx, double cy, double rx, double ry, double alpha) const {
    Ellipse(cx, cy, rx, ry);
    FillOnly(Colour{1, 1, 1, alpha});
}

// Draws a single eye, so a face needs two calls.
void DrawKit::Eye(double cx, double cy, double r) const {
    Circle(cx, cy, r);
    FillOnly(kInk);
    Circle(cx + r * 0.35, cy - r * 0.35, r * 0.38);
    FillOnly(Colour{1, 1, 1, 0.95});
}

}  // namespace picgen
