/*
 * Draws space objects around a local origin, with y growing downwards and sizes fixed in local
 * units. Draw picks the function for the object's kind and reports whether it had one. Parts are
 * painted back to front, so later ones cover the joints of earlier ones and the order matters as
 * much as the coordinates. The two planets share one shaded ball.
 */
#include "picgen/SpacePainter.h"

#include <cmath>

namespace picgen {

namespace {

const Colour kWhite = Colour::Hex(0xF4F6FB);

// Shades the ball with a radial gradient whose small inner circle sits up and to the left, so the
// light seems to come from there. For r = 40 that circle is centred on (-14, -14) with radius 4.
void Ball(const DrawKit& k, double r, const Colour& c, uint32_t variant) {
    cairo_t* cr = k.Cr();
    k.Circle(0, 0, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.35, -r * 0.35, r * 0.1, 0, 0, r);
    Colour a = c.Lighter(0.3), b = c.Darker(0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    // The path is kept because the clip below uses it up; the outline later needs a fresh circle.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip(cr);
    if (variant % 2 == 0) {
        for (int i = 0; i < 3; ++i) {
            // For r = 40 the bands lie at y -20, -2 and 16 and reach 48 sideways, past the ball's
            // edge, so the clip has to trim them.
            k.Ellipse(0, -r * 0.5 + i * r * 0.45, r * 1.2, r * 0.1);
            k.FillOnly(c.Lighter(0.25).WithAlpha(0.6));
        }
    } else {
        k.Circle(-r * 0.3, r * 0.2, r * 0.2);
        k.FillOnly(c.Darker(0.2));
        k.Circle(r * 0.35, -r * 0.3, r * 0.14);
        k.FillOnly(c.Darker(0.2));
    }
    cairo_restore(cr);
    k.Circle(0, 0, r);
    k.Stroke(k.OutlineColour(c), 2.4);
    k.Highlight(-r * 0.4, -r * 0.45, r * 0.22, r * 0.14, 0.4);
}

void Planet(const DrawKit& k, const SceneObject& o) {
    Ball(k, 40, o.primary, o.variant);
}

void RingedPlanet(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    // The ring is drawn twice, clipped to its upper half before the ball and to its lower half
    // after it, so it seems to pass behind and then in front. The clip box is set after the
    // rotation, so the cut follows the ring's long axis.
    cairo_save(cr);
    cairo_rotate(cr, -0.3);
    cairo_save(cr);
    cairo_rectangle(cr, -80, -40, 160, 40);
    cairo_clip(cr);
    k.Ellipse(0, 0, 70, 16);
    // Width 11 under width 7 leaves a border of 2 units on each side.
    k.Stroke(k.OutlineColour(o.secondary), 11);
    k.Ellipse(0, 0, 70, 16);
    k.Stroke(o.secondary, 7);
    cairo_restore(cr);
    cairo_restore(cr);
    Ball(k, 36, o.primary, o.variant);
    cairo_save(cr);
    cairo_rotate(cr, -0.3);
    cairo_rectangle(cr, -80, 0, 160, 40);
    cairo_clip(cr);
    k.Ellipse(0, 0, 70, 16);
    k.Stroke(k.OutlineColour(o.secondary), 11);
    k.Ellipse(0, 0, 70, 16);
    k.Stroke(o.secondary, 7);
    cairo_restore(cr);
}

void Comet(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    cairo_pattern_t* tail = cairo_pattern_create_linear(20, 0, -70, 0);
    cairo_pattern_add_color_stop_rgba(tail, 0, o.secondary.r, o.secondary.g, o.secondary.b, 0.9);
    cairo_pattern_add_color_stop_rgba(tail, 1, o.secondary.r, o.secondary.g, o.secondary.b, 0);
    cairo_move_to(cr, 16, -16);
    cairo_curve_to(cr, -20, -14, -50, -8, -74, 0);
    cairo_curve_to(cr, -50, 8, -20, 14, 16, 16);
    cairo_close_path(cr);
    cairo_set_source(cr, tail);
    cairo_fill(cr);
    cairo_pattern_destroy(tail);
    // The head spans x 0 to 32 and hides the blunt end of the tail at x 16.
    k.Circle(16, 0, 16);
    k.Shape(o.primary, -16, 16);
    k.Highlight(10, -6, 5, 4, 0.6);
}

void Satellite(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, s * 14, 0);
        cairo_line_to(cr, s * 24, 0);
        k.Stroke(Colour::Hex(0x8A8A9A), 3);
        k.Rect(s > 0 ? 24 : -62, -14, 38, 28);
        k.Shape(o.secondary, -14, 14);
        for (int i = 1; i < 3; ++i) {
            // Two seams split the 38 wide panel in three; on the right they fall at 36.67 and
            // 49.34.
            double x = (s > 0 ? 24 : -62) + i * 12.67;
            cairo_move_to(cr, x, -14);
            cairo_line_to(cr, x, 14);
        }
        k.Stroke(o.secondary.Lighter(0.4), 1.4);
    }
    k.RoundRect(-16, -18, 32, 36, 5);
    k.Shape(o.primary, -18, 18);
    cairo_move_to(cr, 0, -18);
    cairo_line_to(cr, 0, -30);
    k.Stroke(Colour::Hex(0x8A8A9A), 2.5);
    k.Ellipse(0, -34, 10, 5);
    k.Flat(kWhite);
    k.Circle(0, 0, 6);
    k.FillOnly(o.accent);
}

void Astronaut(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    k.RoundRect(-30, -22, 18, 40, 6);
    k.Shape(Colour::Hex(0xC8CCD8), -22, 18);
    k.RoundRect(-20, -20, 40, 44, 14);
    k.Shape(kWhite, -20, 24);
    k.RoundRect(-18, 18, 15, 24, 6);
    k.Shape(kWhite, 18, 42);
    k.RoundRect(3, 18, 15, 24, 6);
    k.Shape(kWhite, 18, 42);
    cairo_move_to(cr, 16, -8);
    cairo_line_to(cr, 32, -26);
    k.Stroke(k.OutlineColour(kWhite), 13);
    cairo_move_to(cr, 16, -8);
    cairo_line_to(cr, 32, -26);
    k.Stroke(kWhite, 9);
    k.Rect(-10, -4, 20, 10);
    k.Flat(o.primary);
    k.Circle(0, -36, 22);
    k.Shape(kWhite, -58, -14);
    k.RoundRect(-14, -46, 28, 20, 9);
    k.Shape(o.secondary, -46, -26);
    k.Highlight(-6, -41, 5, 3, 0.6);
}

}  // namespace

// False means nothing was drawn, because the kind has no case here.
bool SpacePainter::Draw(const DrawKit& k, const SceneObject& o) {
    switch (o.kind) {
        case ObjectKind::Planet:
            Planet(k, o);
            return true;
        case ObjectKind::RingedPlanet:
            RingedPlanet(k, o);
            return true;
        case ObjectKind::Comet:
            Comet(k, o);
            return true;
        case ObjectKind::Satellite:
            Satellite(k, o);
            return true;
        case ObjectKind::Astronaut:
            Astronaut(k, o);
            return true;
        default:
            return false;
    }
}

}  // namespace picgen
