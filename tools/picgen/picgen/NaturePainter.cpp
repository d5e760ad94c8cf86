/*
 * Draws plants, sky objects and other natural things in the same layered way for every scene. Draw
 * selects a function by the object's kind; helpers such as Trunk and Stem paint the lower part
 * first, and the crown or blossom then covers their upper end. Objects that stand on the ground
 * have their foot at y = 0 and grow into negative y, whereas cloud, sun, moon and star are placed
 * around the origin. Some functions use the object's variant to switch details such as fruit or a
 * face on and off, so these follow from the object's data and not from chance.
 */
#include "picgen/NaturePainter.h"

#include <cmath>

namespace picgen {

namespace {

const Colour kBark = Colour::Hex(0x8A5A3B);

// Tapers from the full width w at the ground to 0.6 * w at height h, so a width of 20 ends at 12.
// Callers paint the foliage afterwards, over the flat top.
void Trunk(const DrawKit& k, double w, double h, const Colour& c) {
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -w * 0.5, 0);
    cairo_curve_to(cr, -w * 0.4, -h * 0.4, -w * 0.35, -h * 0.8, -w * 0.3, -h);
    cairo_line_to(cr, w * 0.3, -h);
    cairo_curve_to(cr, w * 0.35, -h * 0.8, w * 0.4, -h * 0.4, w * 0.5, 0);
    cairo_close_path(cr);
    k.Shape(c, -h, 0);
}

void Tree(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 42, 8);
    // A secondary colour with zero alpha counts as not set and gives the default bark. The trunk
    // is 62 high while the crown reaches down to y = -34, so the two overlap well.
    Trunk(k, 20, 62, o.secondary.a > 0 ? o.secondary : kBark);
    const double c[] = {-26, -70, 26, 26, -72, 27, 0, -96, 31, -12, -58, 24, 14, -58, 24};
    // The shade runs over the crown's real extent: the top circle ends at -96 - 31 = -127 and the
    // lowest ones at -58 + 24 = -34.
    k.Blob(c, 5, o.primary, -127, -34);
    k.Highlight(-12, -102, 12, 8, 0.3);
    k.Highlight(-32, -78, 7, 5, 0.25);
    // Every third variant bears fruit.
    if (o.variant % 3 == 0) {
        const double fruit[] = {-20, -66, 18, -80, 4, -54, 26, -60, -6, -92};
        for (int i = 0; i < 5; ++i) {
            k.Circle(fruit[2 * i], fruit[2 * i + 1], 5.5);
            k.Flat(o.accent);
        }
    }
}

// Serves both the plain and the snowy pine, which differ just in the white caps.
void PineTree(const DrawKit& k, const SceneObject& o, bool snow) {
    k.Shadow(0, 0, 34, 7);
    Trunk(k, 14, 30, kBark);
    cairo_t* cr = k.Cr();
    // Each row holds base, half width and height, listed from bottom to top. A tier's tip lies
    // above the next tier's base (the first ends at -22 - 42 = -64, the second starts at -52), so
    // drawing in this order makes the upper tiers overlap the lower ones without gaps.
    const double tiers[3][3] = {{-22, 40, 42}, {-52, 32, 36}, {-80, 23, 32}};
    for (const auto& t : tiers) {
        double base = t[0], half = t[1], h = t[2];
        cairo_move_to(cr, -half, base);
        cairo_curve_to(cr, -half * 0.5, base + 4, half * 0.5, base + 4, half, base);
        cairo_line_to(cr, 3, base - h);
        cairo_curve_to(cr, 1, base - h - 3, -1, base - h - 3, -3, base - h);
        cairo_close_path(cr);
        k.Shape(o.primary, base - h, base);
        if (snow) {
            // At 45 percent of the tier's height the cap is 0.45 * half wide on each side,
            // narrower than the tier there, so the snow stays inside the green and needs no
            // clipping.
            cairo_move_to(cr, -half * 0.45, base - h * 0.45);
            cairo_line_to(cr, 3, base - h);
            cairo_line_to(cr, half * 0.45, base - h * 0.45);
            cairo_curve_to(cr, half * 0.2, base - h * 0.3, 0, base - h * 0.5, -half * 0.2,
                           base - h * 0.32);
            cairo_close_path(cr);
            k.FillOnly(Colour::Hex(0xF7FBFF));
        }
    }
}

void PalmTree(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 36, 7);
    cairo_t* cr = k.Cr();
    // The trunk is six stacked pieces that lean further right with height. Each piece starts at
    // the x where the last one ended, since x1 for i equals x0 for i + 1. They are 22 high but
    // placed 20 apart, so they overlap by 2.
    for (int i = 0; i < 6; ++i) {
        double y0 = -i * 20.0, x0 = std::sin(i * 0.35) * 10.0 * i / 5.0;
        double x1 = std::sin((i + 1) * 0.35) * 10.0 * (i + 1) / 5.0;
        cairo_move_to(cr, x0 - 9 + i * 0.5, y0);
        cairo_line_to(cr, x1 - 8 + i * 0.5, y0 - 22);
        cairo_line_to(cr, x1 + 8 - i * 0.5, y0 - 22);
        cairo_line_to(cr, x0 + 9 - i * 0.5, y0);
        cairo_close_path(cr);
        k.Shape(Colour::Hex(0xB07A4A), y0 - 22, y0);
    }
    // The crown's centre continues the trunk formula at i = 6, where the factor 10 * 6 / 5 is 12,
    // and the last piece ends at -100 - 22 = -122. Changing the number of trunk pieces means
    // changing both values.
    double tx = std::sin(6 * 0.35) * 12.0, ty = -122;
    for (int i = 0; i < 6; ++i) {
        // Six fronds sweep from left over the top to right in steps of 36 degrees. The added 22
        // makes the tips droop: the outermost end 22 below the centre, those near the middle about
        // 6 above it.
        double a = -M_PI + i * (M_PI / 5.0);
        double ex = tx + std::cos(a) * 62, ey = ty + std::sin(a) * 30 + 22;
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, tx + std::cos(a) * 30, ty + std::sin(a) * 30 - 18, ex, ey - 12, ex, ey);
        cairo_curve_to(cr, ex - std::cos(a) * 10, ey - 4, tx + std::cos(a) * 26,
                       ty + std::sin(a) * 14 + 2, tx, ty + 6);
        cairo_close_path(cr);
        k.Shape(o.primary, ty - 30, ey);
    }
    // The two nuts come last and cover the point where the fronds meet.
    k.Circle(tx - 6, ty + 6, 6);
    k.Flat(Colour::Hex(0x7A4E2C));
    k.Circle(tx + 6, ty + 8, 6);
    k.Flat(Colour::Hex(0x7A4E2C));
}

void Bush(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 44, 7);
    const double c[] = {-28, -18, 18, 28, -18, 18, -10, -30, 22, 14, -32, 20, 0, -16, 22};
    k.Blob(c, 5, o.primary, -52, 0);
    k.Highlight(-8, -42, 10, 6, 0.28);
    // Even variants carry berries or blossoms in the accent colour.
    if (o.variant % 2 == 0) {
        const double dots[] = {-24, -26, 6, -38, 20, -22, 30, -14, -2, -20};
        for (int i = 0; i < 5; ++i) {
            k.Circle(dots[2 * i], dots[2 * i + 1], 4.2);
            k.Flat(o.accent);
        }
    }
}

// Draws a slightly S-shaped stalk up to y = -h with one leaf on the right. The leaf's position
// scales with h, while the stalk keeps its on-screen width. Flower heads are drawn afterwards and
// cover the upper end.
void Stem(const DrawKit& k, double h) {
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -3, -h * 0.3, 3, -h * 0.7, 0, -h);
    k.Stroke(Colour::Hex(0x3E8A3A), 4.5);
    cairo_move_to(cr, 0, -h * 0.35);
    cairo_curve_to(cr, 8, -h * 0.45, 16, -h * 0.5, 18, -h * 0.58);
    cairo_curve_to(cr, 10, -h * 0.58, 4, -h * 0.5, 0, -h * 0.42);
    cairo_close_path(cr);
    k.Flat(Colour::Hex(0x5DB04F));
}

void Flower(const DrawKit& k, const SceneObject& o) {
    Stem(k, 44);
    // Five petals, 72 degrees apart and starting at the top, are circles whose inner parts
    // disappear under the yellow centre.
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5 - M_PI / 2;
        k.Circle(std::cos(a) * 10, -50 + std::sin(a) * 10, 8.5);
        k.Flat(o.primary);
    }
    k.Circle(0, -50, 6.5);
    k.Flat(Colour::Hex(0xFFD23F));
}

void Tulip(const DrawKit& k, const SceneObject& o) {
    Stem(k, 40);
    cairo_t* cr = k.Cr();
    // The zigzag between x = -13 and 13 forms the petal tips, and the two curves close the cup
    // below. Its lowest point at y = -38 lies under the stem's end at -40, so no gap shows.
    cairo_move_to(cr, -13, -58);
    cairo_line_to(cr, -6, -50);
    cairo_line_to(cr, 0, -60);
    cairo_line_to(cr, 6, -50);
    cairo_line_to(cr, 13, -58);
    cairo_curve_to(cr, 14, -44, 8, -38, 0, -38);
    cairo_curve_to(cr, -8, -38, -14, -44, -13, -58);
    cairo_close_path(cr);
    k.Shape(o.primary, -60, -38);
}

void Sunflower(const DrawKit& k, const SceneObject& o) {
    Stem(k, 78);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // Each petal is drawn upright in a frame moved to the flower's centre and turned by its
        // angle. Without the restore, the shifts and turns would add up from petal to petal.
        cairo_save(k.Cr());
        cairo_translate(k.Cr(), 0, -86);
        cairo_rotate(k.Cr(), a);
        k.Ellipse(0, -17, 6, 11);
        k.Flat(o.primary);
        cairo_restore(k.Cr());
    }
    // The disc of radius 12 hides the inner ends of the petals, which begin 6 from the centre, as
    // well as the top of the stem.
    k.Circle(0, -86, 12);
    k.Flat(Colour::Hex(0x7A4A26));
    k.Circle(-3, -89, 3);
    k.FillOnly(Colour::Hex(0x9A6A3A));
}

void Mushroom(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 24, 5);
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -9, 0);
    cairo_curve_to(cr, -11, -12, -8, -22, -7, -28);
    cairo_line_to(cr, 7, -28);
    cairo_curve_to(cr, 8, -22, 11, -12, 9, 0);
    cairo_close_path(cr);
    k.Shape(Colour::Hex(0xF4E6CF), -28, 0);
    // The cap follows the stalk and reaches below its top at y = -28, which hides the joint.
    cairo_move_to(cr, -30, -24);
    cairo_curve_to(cr, -30, -50, 30, -50, 30, -24);
    cairo_curve_to(cr, 16, -20, -16, -20, -30, -24);
    cairo_close_path(cr);
    k.Shape(o.primary, -48, -20);
    // Spots are stored as x, y and radius, so the index advances by three.
    const double dots[] = {-15, -33, 4, 3, -40, 5, 16, -31, 3.5};
    for (int i = 0; i < 3; ++i) {
        k.Circle(dots[3 * i], dots[3 * i + 1], dots[3 * i + 2]);
        k.FillOnly(Colour::Hex(0xFFF8EE));
    }
}

void Rock(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 40, 7);
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -38, 0);
    cairo_curve_to(cr, -42, -18, -24, -38, -4, -40);
    cairo_curve_to(cr, 18, -42, 36, -26, 38, 0);
    cairo_close_path(cr);
    k.Shape(o.primary, -40, 0);
    cairo_move_to(cr, -18, -26);
    cairo_curve_to(cr, -10, -32, 0, -32, 6, -30);
    k.Stroke(o.primary.Lighter(0.4), 3);
    cairo_move_to(cr, 8, -8);
    cairo_line_to(cr, 16, -16);
    k.Stroke(o.primary.Darker(0.3), 2);
}

// Floats around the origin and therefore has no ground shadow.
void Cloud(const DrawKit& k, const SceneObject& o) {
    const double c[] = {-34, 4, 20, 34, 4, 20, -12, -8, 26, 16, -12, 24, 0, 8, 20};
    k.Blob(c, 5, o.primary, -34, 28);
    k.Highlight(-14, -20, 12, 6, 0.5);
}

void Sun(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    // The glow fades to zero alpha at radius 70, the same radius as the circle filled below, so no
    // edge is visible.
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 20, 0, 0, 70);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.6, 0);
    cairo_arc(cr, 0, 0, 70, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // Each ray is a triangle with its base at radius 36, just outside the disc of 34, and its
        // tip at 52. The base spans 0.13 radians to either side of the ray's angle.
        double pts[] = {std::cos(a - 0.13) * 36, std::sin(a - 0.13) * 36, std::cos(a) * 52,
                        std::sin(a) * 52,        std::cos(a + 0.13) * 36, std::sin(a + 0.13) * 36};
        k.Polygon(pts, 3);
        k.Flat(o.secondary);
    }
    k.Circle(0, 0, 34);
    k.Shape(o.primary, -34, 34);
    k.Highlight(-12, -14, 10, 7, 0.45);
    // Even variants get a face. As y grows downwards, the arc from 0.2 to 0.8 pi is the lower part
    // of the circle and reads as a smile.
    if (o.variant % 2 == 0) {
        k.Eye(-10, -2, 3.4);
        k.Eye(10, -2, 3.4);
        cairo_arc(cr, 0, 6, 9, 0.2 * M_PI, 0.8 * M_PI);
        k.Stroke(Colour::Hex(0x8A4A1A), 2.5);
        k.Circle(-18, 8, 4.5);
        k.FillOnly(Colour{1, 0.5, 0.4, 0.45});
        k.Circle(18, 8, 4.5);
        k.FillOnly(Colour{1, 0.5, 0.4, 0.45});
    }
}

void Moon(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 24, 0, 0, 72);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.85, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 0.85, 0);
    cairo_arc(cr, 0, 0, 72, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    k.Circle(0, 0, 34);
    k.Shape(o.primary, -34, 34);
    // Craters are x, y and radius triples that all lie within the disc of radius 34, so they are
    // filled without clipping.
    const double craters[] = {-10, -8, 7, 12, 6, 9, -8, 16, 5, 14, -16, 4};
    for (int i = 0; i < 4; ++i) {
        k.Circle(craters[3 * i], craters[3 * i + 1], craters[3 * i + 2]);
        k.FillOnly(o.primary.Darker(0.12));
    }
}

void Star(const DrawKit& k, const SceneObject& o) {
    double pts[20];
    // Ten corners alternate between radius 22 and 10, beginning with a tip straight up. Even
    // indices are the five tips; the lower two reach y = 22 * sin(54 degrees), about 18, where the
    // shade ends.
    for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5;
        double r = i % 2 == 0 ? 22 : 10;
        pts[2 * i] = std::cos(a) * r;
        pts[2 * i + 1] = std::sin(a) * r;
    }
    k.Polygon(pts, 10);
    k.Shape(o.primary, -22, 18);
}

void Haystack(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 48, 8);
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -46, 0);
    cairo_curve_to(cr, -48, -40, -24, -66, 0, -66);
    cairo_curve_to(cr, 24, -66, 48, -40, 46, 0);
    cairo_close_path(cr);
    k.Shape(o.primary, -66, 0);
    // Seven straws lean together towards the top: the outermost goes from x = 33 near the ground
    // to 15 at y = -56.
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, i * 11, -4);
        cairo_curve_to(cr, i * 10, -20, i * 8, -40, i * 5, -56);
        k.Stroke(o.primary.Darker(0.25), 2);
    }
}

void Log(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 48, 6);
    k.RoundRect(-44, -26, 80, 26, 10);
    k.Shape(o.primary, -26, 0);
    // The cut face is centred near the right end of the body and has its full height of 26, so it
    // covers the rounded corners there.
    k.Ellipse(38, -13, 9, 13);
    k.Flat(Colour::Hex(0xE7C08A));
    k.Ellipse(38, -13, 4.5, 7);
    k.Stroke(Colour::Hex(0xB98B55), 2);
    cairo_move_to(k.Cr(), -30, -16);
    cairo_line_to(k.Cr(), 10, -16);
    k.Stroke(o.primary.Darker(0.3), 2);
}

// Three blades, 84, 110 and 84 high, painted from left to right so that each one lies over its
// left neighbour.
void Seaweed(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    for (int s = -1; s <= 1; ++s) {
        double h = 110 - std::abs(s) * 26;
        double x = s * 12;
        cairo_move_to(cr, x - 6, 0);
        // The path goes up the left edge and back down the right one. Both edges use the same sine
        // offset, which bends the blade without pinching it, while (1 - t) narrows it to a tip 1
        // unit wide. Adding s shifts the wave so that the blades do not sway alike.
        for (int i = 1; i <= 6; ++i) {
            double t = i / 6.0;
            cairo_line_to(cr, x - 6 * (1 - t) + std::sin(t * 7 + s) * 8, -h * t);
        }
        for (int i = 6; i >= 0; --i) {
            double t = i / 6.0;
            cairo_line_to(cr, x + 6 * (1 - t) + std::sin(t * 7 + s) * 8 + 1, -h * t);
        }
        cairo_close_path(cr);
        k.Shape(s == 0 ? o.primary : o.primary.Darker(0.12), -h, 0);
    }
}

void Coral(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    // All branches form one path that is stroked three times, from wide to narrow. Each pass
    // covers the whole coral before the next, so no outline crosses a fork. The lambda rebuilds
    // the path because Stroke clears it.
    auto branches = [&] {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -40);
        cairo_line_to(cr, -16, -62);
        cairo_move_to(cr, 0, -40);
        cairo_line_to(cr, 14, -70);
        cairo_move_to(cr, 0, -22);
        cairo_line_to(cr, -26, -36);
        cairo_line_to(cr, -30, -54);
        cairo_move_to(cr, 0, -18);
        cairo_line_to(cr, 24, -32);
        cairo_line_to(cr, 30, -48);
    };
    branches();
    // 16.8 less the 12 of the body leaves 2.4 pixels on each side, the same width that DrawKit's
    // Outline uses.
    k.Stroke(k.OutlineColour(o.primary), 16.8 * 1.0);
    branches();
    k.Stroke(o.primary, 12);
    branches();
    k.Stroke(o.primary.Lighter(0.25), 4);
}

}  // namespace

// Returns false without drawing when the kind has no case here, and true after a drawing. PineTree
// and SnowPine share one function and differ in its last argument.
bool NaturePainter::Draw(const DrawKit& k, const SceneObject& o) {
    switch (o.kind) {
        case ObjectKind::Tree:
            Tree(k, o);
            return true;
        case ObjectKind::PineTree:
            PineTree(k, o, false);
            return true;
        case ObjectKind::SnowPine:
            PineTree(k, o, true);
            return true;
        case ObjectKind::PalmTree:
            PalmTree(k, o);
            return true;
        case ObjectKind::Bush:
            Bush(k, o);
            return true;
        case ObjectKind::Flower:
            Flower(k, o);
            return true;
        case ObjectKind::Tulip:
            Tulip(k, o);
            return true;
        case ObjectKind::Sunflower:
            Sunflower(k, o);
            return true;
        case ObjectKind::Mushroom:
            Mushroom(k, o);
            return true;
        case ObjectKind::Rock:
            Rock(k, o);
            return true;
        case ObjectKind::Cloud:
            Cloud(k, o);
            return true;
        case ObjectKind::Sun:
            Sun(k, o);
            return true;
        case ObjectKind::Moon:
            Moon(k, o);
            return true;
        case ObjectKind::Star:
            Star(k, o);
            return true;
        case ObjectKind::Haystack:
            Haystack(k, o);
            return true;
        case ObjectKind::Log:
            Log(k, o);
            return true;
        case ObjectKind::Seaweed:
            Seaweed(k, o);
            return true;
        case ObjectKind::Coral:
            Coral(k, o);
            return true;
        default:
            return false;
    }
}

}  // namespace picgen
