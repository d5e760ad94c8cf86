/*
 * Paints small cartoon figures with cairo, in local coordinates where y grows downwards. Draw
 * picks the painter for the object's kind, and the painter lays its parts from back to front so
 * that later parts hide the joins of earlier ones. Standing figures have their feet near y = 0 and
 * rise into negative y; the bird, butterfly, fish and starfish are spread around the origin. The
 * painters keep no state of their own: path, clip and transform live in the shared cairo context,
 * so a painter that clips or rotates restores the context before it goes on.
 */
#include "picgen/AnimalPainter.h"

#include <cmath>

namespace picgen {

namespace {

const Colour kWhite = Colour::Hex(0xFBF7EE);
const Colour kBeak = Colour::Hex(0xFFB23F);
const Colour kBlush = Colour{1.0, 0.45, 0.5, 0.4};

// xs holds the n centre lines, and each leg is 10 wide, hence the 5 taken off. Callers pass a top
// equal to minus the length, such as -26 and 26, so the feet end at y = 0. Call it before painting
// the body, which then covers the upper ends.
void Legs(const DrawKit& k, const double* xs, int n, double top, double len, const Colour& c) {
    for (int i = 0; i < n; ++i) {
        k.RoundRect(xs[i] - 5, top, 10, len, 4);
        k.Shape(c, top, top + len);
    }
}

void Bird(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    // Points are stored as x, y pairs and Polygon takes the number of points, so six numbers go
    // with a 3. The first point, (-20, -2), lies inside the 22 by 17 body ellipse, which hides the
    // join.
    double tail[] = {-20, -2, -36, -12, -34, 6};
    k.Polygon(tail, 3);
    k.Flat(o.primary.Darker(0.15));
    k.Ellipse(0, 0, 22, 17);
    k.Shape(o.primary, -17, 17);
    // The belly ends at y = 14 and the body at y = 17, so it stays inside without a clip.
    k.Ellipse(2, 6, 13, 8);
    k.FillOnly(o.secondary);
    cairo_move_to(cr, -8, -4);
    cairo_curve_to(cr, -2, -22, 10, -22, 8, -2);
    cairo_close_path(cr);
    k.Flat(o.primary.Darker(0.1));
    double beak[] = {20, -6, 32, -2, 20, 2};
    k.Polygon(beak, 3);
    k.Flat(kBeak);
    k.Eye(12, -6, 2.8);
}

void Butterfly(const DrawKit& k, const SceneObject& o) {
    // s takes the values -1 and 1, and multiplying each x by it mirrors the wing parts about the
    // middle line.
    for (int s = -1; s <= 1; s += 2) {
        k.Ellipse(s * 15, -10, 15, 13);
        // The two numbers are the top and bottom of the part: centre -10 with radius 13 spans -23
        // to 3. They have to be changed along with the ellipse.
        k.Shape(o.primary, -23, 3);
        k.Ellipse(s * 12, 12, 10, 9);
        k.Shape(o.secondary, 3, 21);
        k.Circle(s * 16, -12, 4);
        k.FillOnly(kWhite.WithAlpha(0.8));
    }
    // Painted after the wings because the upper pair meets at x = 0 (15 - 15); the body covers
    // that seam.
    k.Ellipse(0, 0, 3.5, 18);
    k.Flat(Colour::Hex(0x4A3A4A));
    // Each move_to starts a new piece of the same path, so both feelers are drawn by the single
    // stroke below.
    cairo_move_to(k.Cr(), -1, -16);
    cairo_curve_to(k.Cr(), -4, -24, -8, -28, -10, -28);
    cairo_move_to(k.Cr(), 1, -16);
    cairo_curve_to(k.Cr(), 4, -24, 8, -28, 10, -28);
    k.Stroke(Colour::Hex(0x4A3A4A), 1.8);
}

void Fish(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    double tail[] = {-28, 0, -50, -18, -46, 0, -50, 18};
    k.Polygon(tail, 4);
    k.Shape(o.secondary, -18, 18);
    double fin[] = {-8, -20, 6, -32, 14, -18};
    k.Polygon(fin, 3);
    k.Flat(o.secondary);
    // A cubic curve does not reach its control points: between ends at y = 0, controls at -30 lift
    // the back to 0.75 * 30 = 22.5 and controls at 28 lower the belly to 21. That is why Shape is
    // given -22 and 22.
    cairo_move_to(cr, -32, 0);
    cairo_curve_to(cr, -20, -30, 26, -30, 38, 0);
    cairo_curve_to(cr, 26, 28, -20, 28, -32, 0);
    cairo_close_path(cr);
    k.Shape(o.primary, -22, 22);
    cairo_save(cr);
    // The outline is traced again to serve as a clip. It must match the body path above, or the
    // stripes would spill over the edge or stop short of it.
    cairo_move_to(cr, -32, 0);
    cairo_curve_to(cr, -20, -30, 26, -30, 38, 0);
    cairo_curve_to(cr, 26, 28, -20, 28, -32, 0);
    cairo_clip(cr);
    for (int i = 0; i < 2; ++i) {
        // The stripes start at x = -14 and x = 2 and run from -24 to 24, taller than the body, so
        // the clip shapes their ends.
        k.Rect(-14 + i * 16, -24, 6, 48);
        k.FillOnly(o.accent.WithAlpha(0.9));
    }
    // Lifts the clip before the eye and mouth are drawn.
    cairo_restore(cr);
    k.Eye(22, -5, 4);
    // With y pointing down, cairo's angles grow clockwise on screen: 0.6 to 1.2 pi runs from just
    // past the lowest point of the circle up its left side.
    cairo_arc(cr, 30, 8, 4, 0.6 * M_PI, 1.2 * M_PI);
    k.Stroke(Colour::Hex(0x5A3A3A), 1.8);
}

void Jellyfish(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 9, 0);
        // The controls swing 8 to the right and then 8 to the left, which gives an S shape. The
        // lengths are 42 in the middle, then 38, then 34 at the outside.
        cairo_curve_to(cr, i * 9 + 8, 14, i * 9 - 8, 26, i * 9 + 2, 42 - std::abs(i) * 4);
        k.Stroke(o.secondary, 4);
    }
    // The bell comes after the tentacles and reaches below y = 0, where they start, so their upper
    // ends are hidden.
    cairo_move_to(cr, -30, 2);
    cairo_curve_to(cr, -32, -40, 32, -40, 30, 2);
    cairo_curve_to(cr, 20, 6, -20, 6, -30, 2);
    cairo_close_path(cr);
    k.Shape(o.primary, -30, 4);
    k.Eye(-9, -10, 2.8);
    k.Eye(9, -10, 2.8);
    k.Highlight(-12, -22, 7, 4, 0.45);
}

void Starfish(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up. Even ones lie at radius 30 and odd
        // ones at 13, so i = 0 gives (0, -30) and i = 1 about (7.6, -10.5), a notch between two
        // arms.
        double a = -M_PI / 2 + i * M_PI / 5;
        double r = i % 2 == 0 ? 30 : 13;
        if (i == 0) {
            cairo_move_to(cr, std::cos(a) * r, std::sin(a) * r);
        } else {
            cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
        }
    }
    cairo_close_path(cr);
    k.Shape(o.primary, -30, 26);
    for (int i = 0; i < 5; ++i) {
        // Steps of 72 degrees from the same start put one spot on the middle line of each arm.
        double a = -M_PI / 2 + i * 2 * M_PI / 5;
        k.Circle(std::cos(a) * 16, std::sin(a) * 16, 2.5);
        k.FillOnly(o.primary.Lighter(0.5));
    }
}

void Crab(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    for (int s = -1; s <= 1; s += 2) {
        for (int i = 0; i < 3; ++i) {
            // The three legs of a side gather in one path and are stroked together after the loop.
            // Their feet end at y = 4, 8 and 12.
            cairo_move_to(cr, s * 14, -10 + i * 4);
            cairo_line_to(cr, s * 34, -4 + i * 6);
            cairo_line_to(cr, s * 38, 4 + i * 4);
        }
        k.Stroke(o.primary.Darker(0.2), 3.5);
        cairo_move_to(cr, s * 20, -22);
        cairo_line_to(cr, s * 32, -38);
        k.Stroke(o.primary.Darker(0.2), 4);
        k.Circle(s * 34, -44, 9);
        k.Flat(o.primary);
        // The open claw is a wedge painted in a fixed pale colour, not a hole. The ".0" keeps the
        // products double; an int variable in this braced list of doubles would be a narrowing
        // conversion and would not compile.
        double notch[] = {s * 34.0, -44, s * 44.0, -54, s * 30.0, -56};
        k.Polygon(notch, 3);
        k.FillOnly(Colour::Hex(0xE8F4FA));
        cairo_move_to(cr, s * 7, -24);
        cairo_line_to(cr, s * 9, -36);
        k.Stroke(o.primary.Darker(0.2), 3);
        k.Circle(s * 9, -38, 5);
        k.Flat(kWhite);
        k.Circle(s * 9, -38, 2.4);
        k.FillOnly(Colour::Hex(0x2A2A3A));
    }
    // Painted last so that the shell covers the inner ends of legs and eye stalks. The lowest leg
    // starts at (14, -2), only just inside this ellipse, so a smaller shell would show the ends.
    k.Ellipse(0, -14, 24, 15);
    k.Shape(o.primary, -29, 1);
    k.Highlight(-8, -20, 7, 4, 0.35);
}

void Cow(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 50, 6);
    const double legs[] = {-30, -16, 18, 30};
    Legs(k, legs, 4, -26, 26, kWhite);
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -38, -44);
    cairo_curve_to(cr, -48, -46, -50, -32, -44, -30);
    k.Stroke(Colour::Hex(0x4A3A3A), 3);
    k.RoundRect(-40, -62, 76, 40, 18);
    k.Shape(kWhite, -62, -22);
    // The body outline is repeated as a clip for the two patches, so a patch can be moved or
    // enlarged without leaving the body. Keep both RoundRect calls equal.
    cairo_save(cr);
    k.RoundRect(-40, -62, 76, 40, 18);
    cairo_clip(cr);
    k.Ellipse(-16, -50, 12, 9);
    k.FillOnly(o.primary);
    k.Ellipse(14, -36, 10, 8);
    k.FillOnly(o.primary);
    cairo_restore(cr);
    k.Ellipse(-4, -22, 9, 5);
    k.Flat(Colour::Hex(0xF7B8C4));
    // The horn comes before the head, whose top at y = -80 covers its base.
    double hornL[] = {34, -78, 30, -90, 40, -80};
    k.Polygon(hornL, 3);
    k.Flat(Colour::Hex(0xF2E2C2));
    k.RoundRect(30, -80, 28, 32, 12);
    k.Shape(kWhite, -80, -48);
    k.Ellipse(48, -52, 12, 8);
    k.Flat(Colour::Hex(0xF7B8C4));
    k.Ellipse(28, -76, 8, 4);
    k.Flat(o.primary);
    k.Eye(46, -68, 2.8);
}

void Sheep(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 42, 6);
    const double legs[] = {-22, -8, 10, 22};
    Legs(k, legs, 4, -22, 22, Colour::Hex(0x4A4048));
    // Triples of x, y and radius, so 18 numbers make the 6 puffs passed to Blob. The -60 and -14
    // given there roughly follow the highest and lowest edges, -46 - 15 and -28 + 15.
    const double wool[] = {-24, -38, 14, -8,  -46, 15, 10, -46, 15,
                           24,  -36, 14, -10, -28, 15, 12, -28, 15};
    k.Blob(wool, 6, o.primary, -60, -14);
    k.Ellipse(34, -44, 11, 14);
    k.Shape(Colour::Hex(0x4A4048), -58, -30);
    k.Ellipse(26, -52, 7, 4);
    k.Flat(Colour::Hex(0x4A4048));
    k.Eye(38, -46, 2.4);
    // This tuft is painted after the head, so it lies on the brow while the main fleece stays
    // behind the face.
    const double top[] = {30, -58, 7, 38, -56, 6};
    k.Blob(top, 2, o.primary, -65, -50);
}

void Pig(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 40, 6);
    const double legs[] = {-20, 14};
    Legs(k, legs, 2, -20, 20, o.primary.Darker(0.08));
    cairo_t* cr = k.Cr();
    // The tail goes first, so the body ellipse covers the end where it is attached.
    cairo_move_to(cr, -32, -34);
    cairo_curve_to(cr, -44, -40, -40, -50, -34, -44);
    k.Stroke(o.primary.Darker(0.2), 2.5);
    k.Ellipse(0, -36, 34, 22);
    k.Shape(o.primary, -58, -14);
    k.Circle(30, -44, 16);
    k.Shape(o.primary, -60, -28);
    double ear[] = {22, -56, 26, -68, 34, -58};
    k.Polygon(ear, 3);
    k.Flat(o.primary.Darker(0.1));
    k.Ellipse(44, -42, 6, 7);
    k.Flat(o.primary.Darker(0.12));
    k.Circle(43, -44, 1.4);
    k.FillOnly(Colour::Hex(0x7A3A4A));
    k.Circle(45, -39, 1.4);
    k.FillOnly(Colour::Hex(0x7A3A4A));
    k.Eye(32, -50, 2.5);
    k.Circle(26, -40, 3.5);
    k.FillOnly(kBlush);
}

void Chicken(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 24, 4);
    cairo_t* cr = k.Cr();
    // Both legs share one stroke and begin at y = -12, above the body's lower edge at -8, so the
    // body painted later hides their tops.
    cairo_move_to(cr, -4, -12);
    cairo_line_to(cr, -6, 0);
    cairo_move_to(cr, 6, -12);
    cairo_line_to(cr, 6, 0);
    k.Stroke(kBeak, 3);
    double tail[] = {-16, -30, -30, -48, -20, -22};
    k.Polygon(tail, 3);
    k.Flat(o.primary);
    k.Ellipse(0, -24, 20, 16);
    k.Shape(o.primary, -40, -8);
    k.Circle(14, -40, 11);
    k.Shape(o.primary, -51, -29);
    const double comb[] = {10, -52, 4, 15, -53, 4, 20, -50, 3.5};
    k.Blob(comb, 3, Colour::Hex(0xE8453C), -57, -47);
    double beak[] = {24, -42, 32, -39, 24, -36};
    k.Polygon(beak, 3);
    k.Flat(kBeak);
    k.Eye(17, -42, 2.2);
    // The wing is just a line on plumage of the same base colour, so it needs the darker shade to
    // be seen.
    cairo_move_to(cr, -8, -26);
    cairo_curve_to(cr, -2, -18, 6, -18, 8, -24);
    k.Stroke(o.primary.Darker(0.25), 2);
}

void Cat(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 32, 5);
    cairo_t* cr = k.Cr();
    // The same curve is stroked twice, 11 wide in the outline colour and then 7 wide in the fur
    // colour, which leaves a rim of 2 on either side. A change to one curve must be made to the
    // other.
    cairo_move_to(cr, -18, -6);
    cairo_curve_to(cr, -44, -4, -44, -32, -34, -40);
    k.Stroke(k.OutlineColour(o.primary), 11);
    cairo_move_to(cr, -18, -6);
    cairo_curve_to(cr, -44, -4, -44, -32, -34, -40);
    k.Stroke(o.primary, 7);
    cairo_move_to(cr, -20, 0);
    cairo_curve_to(cr, -26, -30, -14, -46, 2, -46);
    cairo_curve_to(cr, 18, -46, 26, -30, 20, 0);
    cairo_close_path(cr);
    k.Shape(o.primary, -46, 0);
    k.Ellipse(2, -14, 10, 12);
    k.FillOnly(o.secondary);
    // The ears precede the head so that it covers their bases.
    double earL[] = {-12, -62, -14, -82, 0, -70};
    k.Polygon(earL, 3);
    k.Flat(o.primary);
    double earR[] = {10, -66, 22, -82, 22, -60};
    k.Polygon(earR, 3);
    k.Flat(o.primary);
    k.Ellipse(4, -60, 20, 17);
    k.Shape(o.primary, -77, -43);
    k.Eye(-3, -62, 2.8);
    k.Eye(13, -62, 2.8);
    double nose[] = {4, -56, 8, -56, 6, -53};
    k.Polygon(nose, 3);
    k.FillOnly(Colour::Hex(0xE86A7A));
    // The whiskers mirror about x = 6, the tip of the nose, not about 0: the right pair runs from
    // 14 to 28 and the left from -2 to -16. All four share the stroke after the loop.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, 6 + s * 8, -54);
        cairo_line_to(cr, 6 + s * 22, -56);
        cairo_move_to(cr, 6 + s * 8, -52);
        cairo_line_to(cr, 6 + s * 22, -49);
    }
    k.Stroke(Colour::Hex(0x5A4A4A), 1.2);
}

void Fox(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 44, 6);
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -24, -30);
    cairo_curve_to(cr, -56, -34, -66, -20, -58, -8);
    cairo_curve_to(cr, -48, -10, -36, -14, -22, -20);
    cairo_close_path(cr);
    k.Shape(o.primary, -36, -8);
    k.Circle(-58, -12, 6);
    k.FillOnly(kWhite);
    const double legs[] = {-16, 16};
    Legs(k, legs, 2, -18, 18, Colour::Hex(0x4A3034));
    k.Ellipse(0, -30, 28, 15);
    k.Shape(o.primary, -45, -15);
    double earL[] = {18, -56, 20, -76, 30, -60};
    k.Polygon(earL, 3);
    k.Flat(o.primary);
    double earR[] = {30, -58, 38, -74, 40, -56};
    k.Polygon(earR, 3);
    k.Flat(o.primary);
    double head[] = {14, -50, 34, -62, 44, -52, 56, -42, 36, -36, 20, -38};
    k.Polygon(head, 6);
    k.Shape(o.primary, -62, -36);
    // Two of its corners, (56, -42) and (36, -36), are corners of the head as well, so the white
    // follows the jaw line exactly.
    double cheek[] = {34, -44, 56, -42, 36, -36};
    k.Polygon(cheek, 3);
    k.FillOnly(kWhite);
    k.Circle(56, -43, 2.8);
    k.FillOnly(Colour::Hex(0x2A2A3A));
    k.Eye(36, -50, 2.6);
}

void Owl(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    k.Shadow(0, 0, 24, 4);
    cairo_move_to(cr, -22, -4);
    cairo_curve_to(cr, -30, -40, -20, -62, 0, -62);
    cairo_curve_to(cr, 20, -62, 30, -40, 22, -4);
    cairo_curve_to(cr, 10, 2, -10, 2, -22, -4);
    cairo_close_path(cr);
    k.Shape(o.primary, -62, 0);
    double tuftL[] = {-18, -56, -22, -72, -8, -60};
    k.Polygon(tuftL, 3);
    k.Flat(o.primary);
    double tuftR[] = {18, -56, 22, -72, 8, -60};
    k.Polygon(tuftR, 3);
    k.Flat(o.primary);
    k.Ellipse(0, -18, 13, 14);
    k.FillOnly(o.secondary);
    // The eyes are built by hand from three circles. The shifts of 2 and 3.5 are not multiplied by
    // s, so both pupils and glints sit to the right and the owl looks one way instead of
    // squinting.
    for (int s = -1; s <= 1; s += 2) {
        k.Circle(s * 10, -44, 10);
        k.Flat(kWhite);
        k.Circle(s * 10 + 2, -44, 5);
        k.FillOnly(Colour::Hex(0x2A2A3A));
        k.Circle(s * 10 + 3.5, -46, 1.8);
        k.FillOnly(kWhite);
    }
    double beak[] = {-4, -36, 4, -36, 0, -28};
    k.Polygon(beak, 3);
    k.Flat(kBeak);
    double feet[] = {-10, -2, -4, -2, 4, -2, 10, -2};
    for (int i = 0; i < 4; ++i) {
        // feet holds x, y pairs, so toe i is found at 2 * i and 2 * i + 1.
        k.Circle(feet[2 * i], feet[2 * i + 1], 2.5);
        k.FillOnly(kBeak);
    }
}

void Rabbit(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 28, 5);
    k.Circle(-20, -14, 7);
    k.Flat(kWhite);
    k.Ellipse(0, -20, 22, 18);
    k.Shape(o.primary, -38, -2);
    cairo_save(k.Cr());
    // Moves the origin to the root of the ears, so each rotation turns an ear about that point.
    // The ellipses and the Shape limits that follow are in these turned coordinates.
    cairo_translate(k.Cr(), 14, -48);
    cairo_rotate(k.Cr(), -0.2);
    k.Ellipse(-2, -22, 5.5, 17);
    k.Shape(o.primary, -40, -5);
    // Rotations add up: -0.2 + 0.45 leaves the second ear leaning 0.25 radians to the right, while
    // the first leans 0.2 to the left.
    cairo_rotate(k.Cr(), 0.45);
    k.Ellipse(6, -20, 5.5, 16);
    k.Shape(o.primary, -36, -4);
    k.Ellipse(6, -20, 2.5, 11);
    k.FillOnly(Colour::Hex(0xF7B8C4));
    // The head that follows is in the figure's own coordinates again and covers the ear roots.
    cairo_restore(k.Cr());
    k.Circle(16, -38, 13);
    k.Shape(o.primary, -51, -25);
    k.Eye(20, -40, 2.4);
    k.Circle(28, -35, 2.2);
    k.FillOnly(Colour::Hex(0xE86A7A));
    k.Circle(16, -33, 3);
    k.FillOnly(kBlush);
}

void Snowman(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 40, 6);
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -20, -62);
    cairo_line_to(cr, -44, -80);
    cairo_move_to(cr, 20, -62);
    cairo_line_to(cr, 44, -82);
    // A twig that branches off the right arm: three quarters of the way from (20, -62) to (44,
    // -82) is (38, -77), where this piece starts.
    cairo_move_to(cr, 38, -77);
    cairo_line_to(cr, 44, -70);
    k.Stroke(Colour::Hex(0x7A5A3A), 3.5);
    // The balls overlap so that no gap shows: the lowest reaches up to -58 and the middle one down
    // to -52, then the middle one up to -96 and the head down to -92.
    k.Circle(0, -28, 30);
    k.Shape(o.primary, -58, 2);
    k.Circle(0, -74, 22);
    k.Shape(o.primary, -96, -52);
    k.Circle(0, -108, 16);
    k.Shape(o.primary, -124, -92);
    for (int i = 0; i < 3; ++i) {
        k.Circle(0, -82 + i * 12, 2.8);
        k.FillOnly(Colour::Hex(0x3A3A4A));
    }
    // Spans y = -96 to -87 and so covers the join between head and middle ball; the hanging end
    // follows on top.
    k.RoundRect(-19, -96, 38, 9, 4);
    k.Flat(o.secondary);
    k.RoundRect(4, -94, 9, 24, 4);
    k.Flat(o.secondary);
    // The crown ends at -120 and the brim starts at -122, so the brim laid over it closes the hat.
    // The band then sits on the crown, just above the brim.
    k.Rect(-14, -140, 28, 20);
    k.Flat(Colour::Hex(0x3A3444));
    k.Rect(-20, -122, 40, 5);
    k.Flat(Colour::Hex(0x3A3444));
    k.Rect(-14, -128, 28, 4);
    k.FillOnly(o.accent);
    double nose[] = {2, -108, 18, -104, 2, -102};
    k.Polygon(nose, 3);
    k.Flat(Colour::Hex(0xFF8A2A));
    k.Eye(-6, -114, 2.4);
    k.Eye(8, -114, 2.4);
}

}  // namespace

// Returns false without drawing when the kind has no painter here, so the caller can tell that the
// object is still to be drawn. A new figure needs its own case, as default would silently pass it
// over.
bool AnimalPainter::Draw(const DrawKit& k, const SceneObject& o) {
    switch (o.kind) {
        case ObjectKind::Bird:
            Bird(k, o);
            return true;
        case ObjectKind::Butterfly:
            Butterfly(k, o);
            return true;
        case ObjectKind::Fish:
            Fish(k, o);
            return true;
        case ObjectKind::Jellyfish:
            Jellyfish(k, o);
            return true;
        case ObjectKind::Starfish:
            Starfish(k, o);
            return true;
        case ObjectKind::Crab:
            Crab(k, o);
            return true;
        case ObjectKind::Cow:
            Cow(k, o);
            return true;
        case ObjectKind::Sheep:
            Sheep(k, o);
            return true;
        case ObjectKind::Pig:
            Pig(k, o);
            return true;
        case ObjectKind::Chicken:
            Chicken(k, o);
            return true;
        case ObjectKind::Cat:
            Cat(k, o);
            return true;
        case ObjectKind::Fox:
            Fox(k, o);
            return true;
        case ObjectKind::Owl:
            Owl(k, o);
            return true;
        case ObjectKind::Rabbit:
            Rabbit(k, o);
            return true;
        case ObjectKind::Snowman:
            Snowman(k, o);
            return true;
        default:
            return false;
    }
}

}  // namespace picgen
