/*
 * Draws vehicles and other craft as stacks of simple shapes in local units, with y growing
 * downwards. Draw selects one function by kind and returns its verdict. Land vehicles rest on y =
 * 0 and lay down a shadow first, while the others are drawn without one. Within a function the
 * order of calls is the depth order: a part drawn later hides the edges of those before it, so
 * moving a call changes what is visible.
 */
#include "picgen/VehiclePainter.h"

#include <cmath>

namespace picgen {

namespace {

const Colour kGlass = Colour::Hex(0xBFE7F5);
const Colour kTyre = Colour::Hex(0x3A3A46);
const Colour kWhite = Colour::Hex(0xFBF7EE);

void Wheel(const DrawKit& k, double x, double y, double r) {
    k.Circle(x, y, r);
    k.Flat(kTyre);
    k.Circle(x, y, r * 0.45);
    k.Flat(Colour::Hex(0xD8DCE6));
}

// The car faces right: the yellow lamp is at the right end and the red one at the left. The wheels
// come last because they must cover the body's lower edge at y -12.
void Car(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 56, 6);
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -52, -12);
    cairo_line_to(cr, -52, -30);
    cairo_curve_to(cr, -50, -36, -40, -38, -30, -38);
    cairo_line_to(cr, -20, -56);
    cairo_curve_to(cr, -16, -60, 14, -60, 18, -56);
    cairo_line_to(cr, 30, -38);
    cairo_curve_to(cr, 44, -38, 54, -34, 54, -24);
    cairo_line_to(cr, 54, -12);
    cairo_close_path(cr);
    k.Shape(o.primary, -60, -12);
    // Polygon takes x, y pairs and a count of points, not of numbers: eight values here, so 4.
    double w1[] = {-24, -40, -16, -54, -2, -54, -2, -40};
    k.Polygon(w1, 4);
    k.Shape(kGlass, -54, -40);
    double w2[] = {3, -40, 3, -54, 14, -54, 24, -40};
    k.Polygon(w2, 4);
    k.Shape(kGlass, -54, -40);
    k.RoundRect(46, -32, 8, 6, 2);
    k.FillOnly(Colour::Hex(0xFFE27A));
    k.RoundRect(-54, -30, 6, 6, 2);
    k.FillOnly(Colour::Hex(0xFF6A5A));
    Wheel(k, -30, -10, 11);
    Wheel(k, 30, -10, 11);
}

void Bus(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 80, 7);
    k.RoundRect(-76, -74, 152, 62, 10);
    k.Shape(o.primary, -74, -12);
    for (int i = 0; i < 5; ++i) {
        // Windows start at x -66, -40, -14, 12 and 38. The last ends at 58, which leaves a gap
        // before the taller pane at 62.
        k.RoundRect(-66 + i * 26, -64, 20, 20, 3);
        k.Shape(kGlass, -64, -44);
    }
    k.RoundRect(62, -64, 12, 30, 3);
    k.Shape(kGlass, -64, -34);
    k.Rect(-76, -34, 152, 6);
    k.FillOnly(o.secondary);
    Wheel(k, -46, -12, 12);
    Wheel(k, 46, -12, 12);
}

// Draws a hull with its bow to the right: the deck runs from -half to half + 8, so 46 gives -46 to
// 54. The deck line is at y -22, and whatever stands on the hull should reach slightly below that.
void Hull(const DrawKit& k, const Colour& c, double half) {
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -half, -22);
    cairo_line_to(cr, half + 8, -22);
    cairo_curve_to(cr, half, -8, half - 10, 4, half - 20, 4);
    cairo_line_to(cr, -half + 12, 4);
    cairo_curve_to(cr, -half + 4, 4, -half, -8, -half, -22);
    cairo_close_path(cr);
    k.Shape(c, -22, 4);
    k.Rect(-half + 2, -18, half * 2 + 2, 4);
    k.FillOnly(kWhite.WithAlpha(0.8));
}

void Boat(const DrawKit& k, const SceneObject& o) {
    k.RoundRect(-26, -48, 40, 28, 4);
    k.Shape(kWhite, -48, -20);
    k.Circle(-14, -35, 5);
    k.Shape(kGlass, -40, -30);
    k.Circle(2, -35, 5);
    k.Shape(kGlass, -40, -30);
    k.Rect(-18, -62, 8, 14);
    k.Flat(o.secondary);
    // The hull goes on last to cover the bottom of the cabin, which ends at y -20, below the deck
    // line.
    Hull(k, o.primary, 46);
}

void Sailboat(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    // The mast runs down to y -20 so that the hull, drawn at the end, hides its foot.
    cairo_move_to(cr, 0, -20);
    cairo_line_to(cr, 0, -118);
    k.Stroke(Colour::Hex(0x7A5A3A), 4);
    double big[] = {4, -114, 4, -26, 46, -26};
    k.Polygon(big, 3);
    k.Shape(o.secondary, -114, -26);
    double small[] = {-4, -100, -4, -30, -34, -30};
    k.Polygon(small, 3);
    k.Shape(kWhite, -100, -30);
    double flag[] = {0, -118, 14, -113, 0, -108};
    k.Polygon(flag, 3);
    k.Flat(o.accent);
    Hull(k, o.primary, 42);
}

void Tractor(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 56, 7);
    k.RoundRect(-6, -52, 50, 30, 5);
    k.Shape(o.primary, -52, -22);
    k.Rect(-40, -86, 36, 64);
    k.Shape(o.primary, -86, -22);
    k.Rect(-34, -80, 24, 22);
    k.Shape(kGlass, -80, -58);
    k.Rect(-44, -90, 44, 6);
    k.Flat(o.primary.Darker(0.25));
    k.Rect(26, -66, 6, 14);
    k.Flat(Colour::Hex(0x4A4A55));
    // Both wheels touch the ground although their sizes differ, because each centre is as far
    // above y 0 as its radius: 26 and 14. Change the two numbers together.
    k.Circle(-24, -26, 26);
    k.Flat(kTyre);
    k.Circle(-24, -26, 12);
    k.Flat(o.secondary);
    k.Circle(32, -14, 14);
    k.Flat(kTyre);
    k.Circle(32, -14, 6);
    k.Flat(o.secondary);
}

void Rocket(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    // Flame and fins are drawn before the body, which then covers their inner edges. The flame's
    // flat top lies on the body's base at y 40, and its tip is at 74.
    double flame[] = {-12, 40, 0, 74, 12, 40};
    k.Polygon(flame, 3);
    k.Shape(Colour::Hex(0xFFB23F), 40, 74);
    double inner[] = {-6, 40, 0, 60, 6, 40};
    k.Polygon(inner, 3);
    k.FillOnly(Colour::Hex(0xFFF27A));
    double finL[] = {-18, 10, -36, 40, -14, 34};
    k.Polygon(finL, 3);
    k.Shape(o.secondary, 10, 40);
    double finR[] = {18, 10, 36, 40, 14, 34};
    k.Polygon(finR, 3);
    k.Shape(o.secondary, 10, 40);
    cairo_move_to(cr, 0, -62);
    cairo_curve_to(cr, 26, -40, 22, 10, 16, 40);
    cairo_line_to(cr, -16, 40);
    cairo_curve_to(cr, -22, 10, -26, -40, 0, -62);
    cairo_close_path(cr);
    k.Shape(o.primary, -62, 40);
    cairo_move_to(cr, 0, -62);
    cairo_curve_to(cr, 12, -52, 17, -44, 19, -34);
    cairo_line_to(cr, -19, -34);
    cairo_curve_to(cr, -17, -44, -12, -52, 0, -62);
    cairo_close_path(cr);
    k.Flat(o.secondary);
    k.Circle(0, -10, 10);
    k.Flat(Colour::Hex(0x9AA4B8));
    k.Circle(0, -10, 6.5);
    k.Shape(kGlass, -17, -3);
    k.Highlight(-8, -30, 4, 10, 0.35);
}

void Ufo(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    // The beam is mostly transparent and goes first, so the saucer covers its upper end at y 10.
    cairo_move_to(cr, -22, 10);
    cairo_line_to(cr, -40, 60);
    cairo_line_to(cr, 40, 60);
    cairo_line_to(cr, 22, 10);
    cairo_close_path(cr);
    k.FillOnly(Colour{1, 1, 0.7, 0.22});
    k.Ellipse(0, -8, 24, 22);
    k.Shape(kGlass.WithAlpha(0.95), -30, 0);
    // The dome reaches down to y 14, but the saucer spans -12 to 20 and is painted over it, so
    // only the upper part of the dome shows.
    k.Ellipse(0, 4, 56, 16);
    k.Shape(o.primary, -12, 20);
    for (int i = -2; i <= 2; ++i) {
        k.Circle(i * 20, 6, 4);
        k.FillOnly(o.accent);
    }
    k.Highlight(-8, -18, 7, 5, 0.5);
}

void Submarine(const DrawKit& k, const SceneObject& o) {
    k.RoundRect(-14, -46, 28, 20, 5);
    k.Shape(o.primary, -46, -26);
    cairo_move_to(k.Cr(), 6, -46);
    cairo_line_to(k.Cr(), 6, -60);
    cairo_line_to(k.Cr(), 16, -60);
    k.Stroke(Colour::Hex(0x5A5A6A), 4);
    // The hull's top is at y -28 and the tower's bottom at -26, so painting the hull afterwards
    // closes the joint.
    k.Ellipse(0, 0, 62, 28);
    k.Shape(o.primary, -28, 28);
    for (int i = -1; i <= 1; ++i) {
        k.Circle(i * 24, -2, 8);
        k.Flat(Colour::Hex(0xC8CCD8));
        // Radius 5 inside radius 8 leaves a rim 3 units wide.
        k.Circle(i * 24, -2, 5);
        k.Shape(kGlass, -7, 3);
    }
    double prop[] = {-60, 0, -74, -14, -74, 14};
    k.Polygon(prop, 3);
    k.Flat(o.secondary);
}

void Balloon(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -12, 38);
    cairo_line_to(cr, -9, 56);
    cairo_move_to(cr, 12, 38);
    cairo_line_to(cr, 9, 56);
    k.Stroke(Colour::Hex(0x6A5A4A), 2);
    k.RoundRect(-12, 54, 24, 18, 3);
    k.Shape(Colour::Hex(0xB07A4A), 54, 72);
    // Rebuilds the balloon's outline as the current path. It is called three times because
    // cairo_clip uses the path up, and the fill and the final outline each need it as well.
    auto envelope = [&] {
        cairo_move_to(cr, -14, 40);
        cairo_curve_to(cr, -40, 10, -50, -20, -44, -38);
        cairo_curve_to(cr, -36, -64, 36, -64, 44, -38);
        cairo_curve_to(cr, 50, -20, 40, 10, 14, 40);
        cairo_close_path(cr);
    };
    envelope();
    k.Shape(o.primary, -60, 40);
    cairo_save(cr);
    envelope();
    cairo_clip(cr);
    for (int i = -1; i <= 1; i += 2) {
        // The stripes run from y -70 to 50, past both ends of the envelope, and rely on the clip.
        // Stepping by 2 skips the middle, which stays in the primary colour.
        k.Ellipse(i * 28, -10, 9, 60);
        k.FillOnly(o.secondary);
    }
    cairo_restore(cr);
    // The outline is stroked again because the stripes have painted over its inner half.
    envelope();
    k.Stroke(k.OutlineColour(o.primary), 2.4);
    k.Highlight(-20, -36, 8, 12, 0.3);
}

void Kite(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, 0, 44);
    cairo_curve_to(cr, 14, 60, -14, 76, 6, 96);
    k.Stroke(Colour::Hex(0x6A5A4A), 1.8);
    for (int i = 0; i < 3; ++i) {
        // The bows hang at y 56, 70 and 84, at x 4, -4 and 4, swaying from side to side with the
        // tail.
        double y = 56 + i * 14, x = i == 1 ? -4 : 4;
        // The point order makes the edges cross, which gives two triangles meeting in the middle.
        // For the first bow the points are (-4, 52), (12, 60), (12, 52) and (-4, 60), crossing at
        // (4, 56). Listing the corners in turn would give a plain rectangle.
        double bow[] = {x - 8, y - 4, x + 8, y + 4, x + 8, y - 4, x - 8, y + 4};
        k.Polygon(bow, 4);
        k.FillOnly(o.secondary);
    }
    double shape[] = {0, -44, 30, -6, 0, 44, -30, -6};
    k.Polygon(shape, 4);
    k.Shape(o.primary, -44, 44);
    // The two coloured panels lie opposite each other and meet at (0, -6), where the kite's
    // diagonals cross.
    double quarter[] = {0, -44, 30, -6, 0, -6};
    k.Polygon(quarter, 3);
    k.FillOnly(o.secondary);
    double quarter2[] = {0, 44, -30, -6, 0, -6};
    k.Polygon(quarter2, 3);
    k.FillOnly(o.secondary);
    // The panels cover part of the first outline, so it is drawn once more on top.
    k.Polygon(shape, 4);
    k.Stroke(k.OutlineColour(o.primary), 2.4);
}

}  // namespace

bool VehiclePainter::Draw(const DrawKit& k, const SceneObject& o) {
    switch (o.kind) {
        case ObjectKind::Car:
            Car(k, o);
            return true;
        case ObjectKind::Bus:
            Bus(k, o);
            return true;
        case ObjectKind::Boat:
            Boat(k, o);
            return true;
        case ObjectKind::Sailboat:
            Sailboat(k, o);
            return true;
        case ObjectKind::Tractor:
            Tractor(k, o);
            return true;
        case ObjectKind::Rocket:
            Rocket(k, o);
            return true;
        case ObjectKind::Ufo:
            Ufo(k, o);
            return true;
        case ObjectKind::Submarine:
            Submarine(k, o);
            return true;
        case ObjectKind::Balloon:
            Balloon(k, o);
            return true;
        case ObjectKind::Kite:
            Kite(k, o);
            return true;
        default:
            return false;
    }
}

}  // namespace picgen
