/*
 * Draws household objects, food and a few small items as layered cairo shapes. Draw picks a
 * function by the object's kind, and that function builds paths through the DrawKit and paints
 * them from back to front, so later parts hide the joints of earlier ones. Coordinates are local
 * with y growing downwards: standing objects rest on y = 0 and rise into negative y, while the
 * framed picture, clock and window are centred on the origin. Colours come from the object's
 * primary, secondary and accent, mixed with fixed ones. Each finishing call consumes its path,
 * which is why some outlines are built twice.
 */
#include "picgen/HomePainter.h"

#include <cmath>

namespace picgen {

namespace {

const Colour kWood = Colour::Hex(0xA8693F);
const Colour kWhite = Colour::Hex(0xFBF7EE);
const Colour kGlass = Colour::Hex(0xBFE7F5);
const Colour kLeaf = Colour::Hex(0x4FA44A);

// Painted as legs, back, seat cushions, arms and pillow. The arms come after the cushions because
// they cover the cushions' outer ends: the left cushion starts at x = -62 and the left arm reaches
// to -58.
void Sofa(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 86, 8);
    k.Rect(-70, -10, 8, 10);
    k.Flat(kWood);
    k.Rect(62, -10, 8, 10);
    k.Flat(kWood);
    k.RoundRect(-66, -86, 132, 56, 16);
    k.Shape(o.primary, -86, -30);
    k.RoundRect(-62, -46, 62, 26, 9);
    k.Shape(o.primary.Lighter(0.08), -46, -20);
    k.RoundRect(0, -46, 62, 26, 9);
    k.Shape(o.primary.Lighter(0.08), -46, -20);
    k.RoundRect(-82, -60, 24, 52, 11);
    k.Shape(o.primary.Darker(0.06), -60, -8);
    k.RoundRect(58, -60, 24, 52, 11);
    k.Shape(o.primary.Darker(0.06), -60, -8);
    k.RoundRect(-46, -76, 30, 28, 8);
    k.Shape(o.accent, -76, -48);
}

// The pole runs up to y = -108, past the lower edge of the shade at -104, so the shade painted
// after it hides the pole's end.
void Lamp(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 24, 5);
    k.Ellipse(0, -4, 20, 6);
    k.Flat(o.secondary);
    k.Rect(-2.5, -108, 5, 104);
    k.Flat(o.secondary);
    double shade[] = {-30, -104, -16, -146, 16, -146, 30, -104};
    k.Polygon(shade, 4);
    k.Shape(o.primary, -146, -104);
    k.Rect(-30, -110, 60, 6);
    k.FillOnly(o.primary.Darker(0.2));
}

// The cord is drawn first, then the frame, then a small landscape in an opening inset by 8 units
// on each side. The inner border comes last so that it covers the edges of the sky and the hill.
void FramedPicture(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -22, -30);
    cairo_line_to(cr, 0, -46);
    cairo_line_to(cr, 22, -30);
    k.Stroke(Colour::Hex(0x6A5A4A), 1.8);
    k.Rect(-40, -30, 80, 60);
    k.Shape(o.secondary, -30, 30);
    k.Rect(-32, -22, 64, 44);
    k.FillOnly(Colour::Hex(0xBFE3F2));
    // The hill shares the bottom corners and side edges of the opening (x from -32 to 32, y down
    // to 22), so it needs no clipping.
    cairo_move_to(cr, -32, 22);
    cairo_line_to(cr, -32, 4);
    cairo_curve_to(cr, -16, -8, 0, -4, 10, 6);
    cairo_curve_to(cr, 18, 0, 26, 0, 32, 4);
    cairo_line_to(cr, 32, 22);
    cairo_close_path(cr);
    k.FillOnly(o.primary);
    k.Circle(16, -10, 6);
    k.FillOnly(o.accent);
    k.Rect(-32, -22, 64, 44);
    k.Stroke(o.secondary.Darker(0.4), 1.6);
}

void Clock(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    k.Circle(0, 0, 30);
    k.Shape(o.primary, -30, 30);
    k.Circle(0, 0, 23);
    k.Flat(kWhite);
    // All twelve ticks gather in one path and are stroked together after the loop. Every third
    // tick starts further in, at radius 14 instead of 17, which marks the quarter hours.
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, std::cos(a) * 19, std::sin(a) * 19);
        cairo_line_to(cr, std::cos(a) * (i % 3 == 0 ? 14 : 17),
                      std::sin(a) * (i % 3 == 0 ? 14 : 17));
    }
    k.Stroke(Colour::Hex(0x4A4A5A), 1.8);
    // Angle 0 points right in cairo, so a quarter turn is taken off to start at the top. With
    // variant 3 the sum is 3 * 30 - 90 = 0 degrees, and the hand points right to three o'clock.
    // The other hand stays at the top, so the clock shows a full hour.
    double h = (o.variant % 12) * M_PI / 6 - M_PI / 2;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, std::cos(h) * 11, std::sin(h) * 11);
    k.Stroke(Colour::Hex(0x3A3A4A), 3);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -17);
    k.Stroke(o.accent, 2);
    k.Circle(0, 0, 2.5);
    k.FillOnly(Colour::Hex(0x3A3A4A));
}

void PottedPlant(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 26, 5);
    cairo_t* cr = k.Cr();
    // Five leaves fan out around straight up in steps of 0.42 radians, from -0.84 to +0.84. The
    // middle one (i = 2) has its tip at (0, -80). They are drawn before the pot because its rim,
    // from y = -38 to -30, has to hide their common root at y = -32.
    for (int i = 0; i < 5; ++i) {
        double a = -M_PI / 2 + (i - 2) * 0.42;
        double ex = std::cos(a) * 46, ey = -34 + std::sin(a) * 46;
        cairo_move_to(cr, 0, -32);
        cairo_curve_to(cr, ex * 0.2 - 10, -40, ex - 6, ey + 10, ex, ey);
        cairo_curve_to(cr, ex + 6, ey + 12, ex * 0.3 + 10, -40, 0, -32);
        cairo_close_path(cr);
        k.Shape(i % 2 == 0 ? kLeaf : kLeaf.Darker(0.12), ey, -32);
    }
    double pot[] = {-20, -34, 20, -34, 14, 0, -14, 0};
    k.Polygon(pot, 4);
    k.Shape(o.primary, -34, 0);
    k.Rect(-23, -38, 46, 8);
    k.Flat(o.primary.Darker(0.1));
}

// The books are random-looking but depend on the variant alone, so the same object gives the same
// shelf whenever it is drawn. One number sequence runs on through all three shelves, so changing
// how many steps one shelf takes also changes the shelves above it.
void Bookshelf(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 54, 6);
    k.Rect(-48, -130, 96, 130);
    k.Shape(o.primary, -130, 0);
    static const uint32_t kBooks[] = {0xE8574A, 0x4A8FE8, 0xF2C14E, 0x5DB07A, 0x9A6AD8, 0xF28A4E};
    uint32_t bits = o.variant * 2246822519u + 7;
    for (int shelf = 0; shelf < 3; ++shelf) {
        // Shelf floors lie at y = -8, -48 and -88, and each niche is 34 high. Books are 22 to 31
        // high, so they fit below the next board.
        double base = -8 - shelf * 40;
        k.Rect(-42, base - 34, 84, 34);
        k.FillOnly(o.primary.Darker(0.35));
        double x = -40;
        while (x < 34) {
            // Unsigned arithmetic wraps on overflow, which this generator relies on. Its lowest
            // bits repeat after short periods, so width, height and colour are taken from higher
            // bits.
            bits = bits * 1103515245u + 12345u;
            double w = 8 + (bits >> 16) % 6;
            double h = 22 + (bits >> 20) % 10;
            // Ends the row when the next book would pass the right side: at x = 32 a width of 8
            // still fits, while 9 would reach 41. The rest of the niche stays empty.
            if (x + w > 40) break;
            k.Rect(x, base - h, w, h);
            // The modulus must equal the number of entries in kBooks.
            k.Flat(Colour::Hex(kBooks[(bits >> 8) % 6]));
            x += w + 1;
        }
        k.Rect(-46, base, 92, 5);
        k.Flat(o.primary.Lighter(0.1));
    }
}

// A side view with two legs and the back at the left. The seat is painted last and covers both the
// leg tops at y = -44 and the lower end of the back at y = -42.
void Chair(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 30, 5);
    k.Rect(-24, -44, 6, 44);
    k.Flat(o.primary.Darker(0.1));
    k.Rect(18, -44, 6, 44);
    k.Flat(o.primary.Darker(0.1));
    k.Rect(-24, -104, 8, 62);
    k.Shape(o.primary, -104, -42);
    k.RoundRect(-24, -100, 10, 30, 3);
    k.FillOnly(o.accent);
    k.RoundRect(-28, -50, 56, 10, 4);
    k.Shape(o.primary, -50, -40);
}

void Cup(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    // The handle is a thick stroke in the outline colour with a thinner one on top, which leaves
    // (10 - 6) / 2 = 2 pixels of outline on each side. The arc is added again because Stroke
    // clears the path. The body follows and hides both handle ends.
    cairo_arc(cr, 22, -24, 11, -M_PI / 2, M_PI / 2);
    k.Stroke(k.OutlineColour(o.primary), 10);
    cairo_arc(cr, 22, -24, 11, -M_PI / 2, M_PI / 2);
    k.Stroke(o.primary, 6);
    k.RoundRect(-22, -46, 44, 46, 8);
    k.Shape(o.primary, -46, 0);
    k.Rect(-22, -30, 44, 7);
    k.FillOnly(o.secondary);
    k.Highlight(-12, -36, 4, 8, 0.35);
    // Two wisps of steam, at x = -7 and x = 7, collected in one path for a single stroke.
    for (int i = -1; i <= 1; i += 2) {
        cairo_move_to(cr, i * 7, -52);
        cairo_curve_to(cr, i * 7 - 6, -60, i * 7 + 6, -66, i * 7, -74);
    }
    k.Stroke(Colour{1, 1, 1, 0.7}, 3);
}

// Spout and handle are painted before the round body, which covers the places where they join it.
// The handle uses two strokes like the cup's, here 11 and 7 wide.
void Teapot(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 44, 5);
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, 24, -26);
    cairo_curve_to(cr, 40, -30, 44, -44, 52, -56);
    cairo_line_to(cr, 56, -52);
    cairo_curve_to(cr, 50, -36, 44, -16, 22, -12);
    cairo_close_path(cr);
    k.Shape(o.primary, -56, -12);
    cairo_arc(cr, -32, -34, 14, M_PI / 2, 3 * M_PI / 2);
    k.Stroke(k.OutlineColour(o.primary), 11);
    cairo_arc(cr, -32, -34, 14, M_PI / 2, 3 * M_PI / 2);
    k.Stroke(o.primary, 7);
    k.Ellipse(0, -32, 32, 30);
    k.Shape(o.primary, -62, -2);
    k.Ellipse(0, -60, 16, 5);
    k.Flat(o.secondary);
    k.Circle(0, -68, 5);
    k.Flat(o.secondary);
    k.Ellipse(0, -30, 32, 6);
    k.FillOnly(o.accent.WithAlpha(0.85));
    k.Highlight(-14, -44, 6, 9, 0.35);
}

void Apple(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    k.Shadow(0, 0, 22, 4);
    cairo_move_to(cr, 0, -34);
    cairo_curve_to(cr, -10, -44, -28, -38, -26, -20);
    cairo_curve_to(cr, -24, -4, -10, 2, 0, -4);
    cairo_curve_to(cr, 10, 2, 24, -4, 26, -20);
    cairo_curve_to(cr, 28, -38, 10, -44, 0, -34);
    cairo_close_path(cr);
    k.Shape(o.primary, -40, 0);
    cairo_move_to(cr, 0, -34);
    cairo_line_to(cr, 2, -46);
    k.Stroke(Colour::Hex(0x6A4A2A), 3);
    cairo_move_to(cr, 3, -42);
    cairo_curve_to(cr, 10, -50, 18, -48, 20, -44);
    cairo_curve_to(cr, 14, -40, 8, -40, 3, -42);
    k.Flat(kLeaf);
    k.Highlight(-12, -26, 4, 7, 0.4);
}

void Orange(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 22, 4);
    k.Circle(0, -22, 22);
    k.Shape(o.primary, -44, 0);
    // Six pores in two rows of three: i % 3 selects the column and i / 3 the row.
    for (int i = 0; i < 6; ++i) {
        k.Circle(-8 + (i % 3) * 8, -30 + (i / 3) * 12, 1.2);
        k.FillOnly(o.primary.Darker(0.15));
    }
    cairo_move_to(k.Cr(), 0, -44);
    cairo_curve_to(k.Cr(), 6, -52, 14, -52, 16, -48);
    cairo_curve_to(k.Cr(), 10, -44, 4, -44, 0, -44);
    k.Flat(kLeaf);
    k.Highlight(-9, -30, 5, 6, 0.4);
}

void Cake(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 50, 5);
    cairo_t* cr = k.Cr();
    k.Ellipse(0, -4, 50, 8);
    k.Flat(Colour::Hex(0xE8ECF2));
    k.Rect(-38, -44, 76, 40);
    k.Shape(o.secondary, -44, -4);
    k.Rect(-38, -26, 76, 5);
    k.FillOnly(o.primary.Lighter(0.3));
    cairo_move_to(cr, -40, -48);
    cairo_line_to(cr, 40, -48);
    cairo_line_to(cr, 40, -38);
    // Five drips, each 16 wide, fill the 80 units of icing from right to left. For i = 4 the
    // centre is x = 32, so the curve runs from 40 down to y = -28 and back up at 24, which is
    // where the next drip begins. Reversing the loop would break the outline.
    for (int i = 4; i >= 0; --i) {
        double x = -40 + i * 16 + 8;
        cairo_curve_to(cr, x + 8, -38, x + 4, -28, x, -28);
        cairo_curve_to(cr, x - 4, -28, x - 8, -38, x - 8, -38);
    }
    cairo_close_path(cr);
    k.Shape(o.primary, -48, -28);
    // The rounded top overlaps the icing's upper edge at y = -48 and hides that line.
    k.RoundRect(-40, -54, 80, 10, 5);
    k.Shape(o.primary, -54, -44);
    k.Rect(-2.5, -76, 5, 22);
    k.Flat(kWhite);
    cairo_move_to(cr, 0, -90);
    cairo_curve_to(cr, 6, -84, 4, -78, 0, -78);
    cairo_curve_to(cr, -4, -78, -6, -84, 0, -90);
    k.Flat(Colour::Hex(0xFFB23F));
    k.Circle(18, -58, 7);
    k.Flat(o.accent);
}

void Bread(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 44, 5);
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -42, 0);
    cairo_curve_to(cr, -50, -30, -30, -44, 0, -44);
    cairo_curve_to(cr, 30, -44, 50, -30, 42, 0);
    cairo_close_path(cr);
    k.Shape(o.primary, -44, 0);
    // Three slanted cuts share one path, so one stroke paints them all.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, i * 18 - 6, -18);
        cairo_line_to(cr, i * 18 + 6, -34);
    }
    k.Stroke(o.primary.Lighter(0.4), 3.5);
}

void Bottle(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 18, 4);
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, -14, 0);
    cairo_line_to(cr, -14, -44);
    cairo_curve_to(cr, -14, -54, -6, -56, -6, -64);
    cairo_line_to(cr, -6, -80);
    cairo_line_to(cr, 6, -80);
    cairo_line_to(cr, 6, -64);
    cairo_curve_to(cr, 6, -56, 14, -54, 14, -44);
    cairo_line_to(cr, 14, 0);
    cairo_close_path(cr);
    k.Shape(o.primary.WithAlpha(0.92), -80, 0);
    k.Rect(-14, -36, 28, 20);
    k.Flat(o.secondary);
    // The cap reaches from y = -86 to -78 and so covers the open top of the neck at -80.
    k.Rect(-7, -86, 14, 8);
    k.Flat(o.accent);
    k.Highlight(-8, -46, 2.5, 10, 0.4);
}

void Gift(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 32, 5);
    cairo_t* cr = k.Cr();
    k.Rect(-26, -44, 52, 44);
    k.Shape(o.primary, -44, 0);
    k.Rect(-30, -54, 60, 12);
    k.Shape(o.primary, -54, -42);
    k.Rect(-5, -54, 10, 54);
    k.FillOnly(o.secondary);
    // The sign s mirrors one bow loop to both sides of the ribbon.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, 0, -54);
        cairo_curve_to(cr, s * 8, -70, s * 24, -68, s * 18, -56);
        cairo_close_path(cr);
        k.Flat(o.secondary);
    }
}

void Shell(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -30, -4, -34, -30, -18, -40);
    cairo_curve_to(cr, -8, -46, 8, -46, 18, -40);
    cairo_curve_to(cr, 34, -30, 30, -4, 0, 0);
    cairo_close_path(cr);
    k.Shape(o.primary, -46, 0);
    // Five ribs spread from the hinge. The outer ones end lower, at y = -32 for i = 2 against -40
    // in the middle, to follow the rounded rim.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, 0, -2);
        cairo_line_to(cr, i * 11, -40 + std::abs(i) * 4);
    }
    k.Stroke(o.primary.Darker(0.25), 1.8);
    k.Rect(-7, -2, 14, 6);
    k.Flat(o.primary.Darker(0.1));
}

// Layers run from the frame through sky, cloud, hill and glazing bars to the curtains, with the
// rod last. The rod spans y = -76 to -68 and hides the curtain tops at -70.
void Window(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    k.Rect(-52, -62, 104, 124);
    k.Shape(kWhite, -62, 62);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, -54, 0, 54);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.72, 0.95);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.78, 0.9, 0.98);
    cairo_rectangle(cr, -44, -54, 88, 108);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this releases just the local one.
    cairo_pattern_destroy(sky);
    const double cloud[] = {-10, -26, 10, 6, -30, 12, 20, -24, 8};
    k.Blob(cloud, 3, kWhite, -42, -16);
    cairo_move_to(cr, -44, 54);
    cairo_curve_to(cr, -20, 20, 10, 30, 44, 24);
    cairo_line_to(cr, 44, 54);
    cairo_close_path(cr);
    k.FillOnly(Colour::Hex(0x7CC46A));
    k.Rect(-3, -54, 6, 108);
    k.FillOnly(kWhite);
    k.Rect(-44, -3, 88, 6);
    k.FillOnly(kWhite);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, s * 60, -70);
        cairo_line_to(cr, s * 34, -70);
        cairo_curve_to(cr, s * 40, -20, s * 30, 30, s * 44, 70);
        cairo_line_to(cr, s * 60, 70);
        cairo_close_path(cr);
        k.Shape(o.primary, -70, 70);
    }
    k.Rect(-66, -76, 132, 8);
    k.Flat(o.secondary);
}

}  // namespace

// Returns true once the object has been drawn. For a kind that has no case here it returns false
// and leaves the context untouched. A new object needs both a function above and a case in this
// switch.
bool HomePainter::Draw(const DrawKit& k, const SceneObject& o) {
    switch (o.kind) {
        case ObjectKind::Sofa:
            Sofa(k, o);
            return true;
        case ObjectKind::Lamp:
            Lamp(k, o);
            return true;
        case ObjectKind::FramedPicture:
            FramedPicture(k, o);
            return true;
        case ObjectKind::Clock:
            Clock(k, o);
            return true;
        case ObjectKind::PottedPlant:
            PottedPlant(k, o);
            return true;
        case ObjectKind::Bookshelf:
            Bookshelf(k, o);
            return true;
        case ObjectKind::Chair:
            Chair(k, o);
            return true;
        case ObjectKind::Cup:
            Cup(k, o);
            return true;
        case ObjectKind::Teapot:
            Teapot(k, o);
            return true;
        case ObjectKind::Apple:
            Apple(k, o);
            return true;
        case ObjectKind::Orange:
            Orange(k, o);
            return true;
        case ObjectKind::Cake:
            Cake(k, o);
            return true;
        case ObjectKind::Bread:
            Bread(k, o);
            return true;
        case ObjectKind::Bottle:
            Bottle(k, o);
            return true;
        case ObjectKind::Gift:
            Gift(k, o);
            return true;
        case ObjectKind::Shell:
            Shell(k, o);
            return true;
        case ObjectKind::Window:
            Window(k, o);
            return true;
        default:
            return false;
    }
}

}  // namespace picgen
