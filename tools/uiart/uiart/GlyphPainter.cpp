/*
 * Draws small one-colour icons by name. Draw looks the name up in a table of functions, moves and
 * scales the context so that the icon's unit square covers the wanted place, and runs the function
 * inside a cairo group, which is then painted with the colour's alpha. The glyph functions build
 * solid parts first and cut holes with the clear operator, so a detail that sits inside a hole has
 * to be drawn after the cut. DrawRaised stacks two Draw calls, and Names lists the same table.
 */
#include "uiart/GlyphPainter.h"

#include <cmath>
#include <functional>
#include <map>

#include "uiart/ArtKit.h"

namespace uiart {

namespace {

// Every glyph draws in unit space with the current source colour already set.
using GlyphFn = std::function<void(cairo_t*)>;

// Starts its own path and consumes it. Round caps add w / 2 beyond both ends, so callers keep end
// points that far inside the shape they should stay within.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double w) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Poly(cairo_t* cr, const std::vector<std::pair<double, double>>& pts) {
    cairo_new_path(cr);
    ArtKit::Polygon(cr, pts);
    cairo_fill(cr);
}

// Strokes the path the caller has built, which must therefore begin with cairo_new_path. The width
// is in unit space: 0.15 in a glyph of size 40 comes out 6 wide.
void StrokePath(cairo_t* cr, double w) {
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Disc(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    ArtKit::Circle(cr, cx, cy, r);
    cairo_fill(cr);
}

void Box(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_path(cr);
    ArtKit::RoundedRect(cr, x, y, w, h, r);
    cairo_fill(cr);
}

// Cuts with the clear operator, for holes inside a glyph.
void Clear(cairo_t* cr, const std::function<void()>& path) {
    // The callback only adds outlines; this function starts the path and fills it. The restore
    // brings the drawing operator back, without which later parts of the glyph would erase instead
    // of paint.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    path();
    cairo_fill(cr);
    cairo_restore(cr);
}

void Close(cairo_t* cr) {
    Line(cr, 0.25, 0.25, 0.75, 0.75, 0.17);
    Line(cr, 0.75, 0.25, 0.25, 0.75, 0.17);
}

void Back(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0.48, 0.22);
    cairo_line_to(cr, 0.22, 0.5);
    cairo_line_to(cr, 0.48, 0.78);
    StrokePath(cr, 0.15);
    Line(cr, 0.26, 0.5, 0.78, 0.5, 0.15);
}

// Both directions share the same heights and mirror x about 0.5: 0.62 and 0.36 become 0.38 and
// 0.64.
void Chevron(cairo_t* cr, bool left) {
    cairo_new_path(cr);
    const double a = left ? 0.62 : 0.38, b = left ? 0.36 : 0.64;
    cairo_move_to(cr, a, 0.22);
    cairo_line_to(cr, b, 0.5);
    cairo_line_to(cr, a, 0.78);
    StrokePath(cr, 0.16);
}

void Gear(cairo_t* cr) {
    cairo_new_path(cr);
    const int teeth = 8;
    // Four points per tooth, 11.25 degrees apart: phases 1 and 2 lie on the outer radius and form
    // the tooth top, phases 3 and 0 on the inner one and form the gap.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * 2 * M_PI / (teeth * 4) - M_PI / 2;
        const int phase = i % 4;
        const double r = (phase == 1 || phase == 2) ? 0.46 : 0.34;
        const double x = 0.5 + r * std::cos(a), y = 0.5 + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.06);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroking the outline before filling it rounds the corners and grows the shape by half the
    // width, here 0.03, so the teeth reach 0.49 and stay inside the unit square. The preserve
    // variant keeps the path for the fill.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    Clear(cr, [&] { ArtKit::Circle(cr, 0.5, 0.5, 0.14); });
}

void Thumb(cairo_t* cr, bool up) {
    cairo_save(cr);
    // Flips about the middle, y to 1 - y, so one drawing serves both: the cuff at 0.44 to 0.86
    // moves to 0.14 to 0.56.
    if (!up) {
        cairo_translate(cr, 0.5, 0.5);
        cairo_scale(cr, 1, -1);
        cairo_translate(cr, -0.5, -0.5);
    }
    Box(cr, 0.14, 0.44, 0.16, 0.42, 0.04);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.36, 0.46);
    cairo_line_to(cr, 0.50, 0.20);
    cairo_curve_to(cr, 0.53, 0.10, 0.66, 0.12, 0.64, 0.24);
    cairo_line_to(cr, 0.60, 0.40);
    cairo_line_to(cr, 0.80, 0.40);
    cairo_curve_to(cr, 0.90, 0.40, 0.92, 0.50, 0.88, 0.56);
    cairo_line_to(cr, 0.80, 0.80);
    cairo_curve_to(cr, 0.77, 0.86, 0.72, 0.87, 0.66, 0.87);
    cairo_line_to(cr, 0.36, 0.87);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.04);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Bulb(cairo_t* cr) {
    cairo_new_path(cr);
    // Runs 252 degrees over the top, leaving the glass open at the bottom, where the next lines
    // narrow it to the neck.
    cairo_arc(cr, 0.5, 0.40, 0.28, M_PI * 0.80, M_PI * 2.20);
    cairo_line_to(cr, 0.62, 0.70);
    cairo_line_to(cr, 0.38, 0.70);
    cairo_close_path(cr);
    cairo_fill(cr);
    Box(cr, 0.37, 0.73, 0.26, 0.07, 0.03);
    Box(cr, 0.40, 0.83, 0.20, 0.07, 0.03);
    // The filament is traced as a closed outline 0.04 thick because Clear fills its path and
    // cannot stroke a line.
    Clear(cr, [&] {
        cairo_move_to(cr, 0.43, 0.62);
        cairo_line_to(cr, 0.43, 0.48);
        cairo_line_to(cr, 0.57, 0.48);
        cairo_line_to(cr, 0.57, 0.62);
        cairo_line_to(cr, 0.53, 0.62);
        cairo_line_to(cr, 0.53, 0.52);
        cairo_line_to(cr, 0.47, 0.52);
        cairo_line_to(cr, 0.47, 0.62);
        cairo_close_path(cr);
    });
}

void Magnifier(cairo_t* cr) {
    cairo_new_path(cr);
    ArtKit::Circle(cr, 0.42, 0.42, 0.24);
    StrokePath(cr, 0.12);
    // The handle starts at the ring; the plus sign that follows reaches 0.14 from the centre with
    // its caps, short of the ring's inner edge at 0.18.
    Line(cr, 0.60, 0.60, 0.80, 0.80, 0.16);
    Line(cr, 0.32, 0.42, 0.52, 0.42, 0.08);
    Line(cr, 0.42, 0.32, 0.42, 0.52, 0.08);
}

// A difference ring with a second ring inside it: the outlined look of the marks.
void Outline(cairo_t* cr) {
    cairo_new_path(cr);
    ArtKit::Circle(cr, 0.5, 0.5, 0.34);
    StrokePath(cr, 0.14);
    cairo_new_path(cr);
    ArtKit::Circle(cr, 0.5, 0.5, 0.13);
    StrokePath(cr, 0.08);
}

void Calendar(cairo_t* cr) {
    Box(cr, 0.14, 0.22, 0.72, 0.64, 0.10);
    // Opens the page before the day boxes are drawn, or it would erase them. Columns at 0.27, 0.44
    // and 0.61, each 0.12 wide, leave 0.05 free on both sides of the window.
    Clear(cr, [&] { ArtKit::RoundedRect(cr, 0.22, 0.42, 0.56, 0.36, 0.05); });
    Box(cr, 0.28, 0.12, 0.10, 0.20, 0.05);
    Box(cr, 0.62, 0.12, 0.10, 0.20, 0.05);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) Box(cr, 0.27 + c * 0.17, 0.47 + r * 0.16, 0.12, 0.10, 0.02);
    }
}

void Home(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0.5, 0.14);
    cairo_line_to(cr, 0.88, 0.48);
    cairo_line_to(cr, 0.78, 0.48);
    cairo_line_to(cr, 0.78, 0.86);
    cairo_line_to(cr, 0.22, 0.86);
    cairo_line_to(cr, 0.22, 0.48);
    cairo_line_to(cr, 0.12, 0.48);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.06);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // The door ends at 0.87 while the stroked wall reaches 0.89, so a thin sill stays below it.
    Clear(cr, [&] { ArtKit::RoundedRect(cr, 0.42, 0.60, 0.16, 0.27, 0.05); });
}

void Pictures(cairo_t* cr) {
    // Two overlapping photo frames: the game's own "spot the difference" mark.
    cairo_save(cr);
    cairo_translate(cr, 0.58, 0.42);
    cairo_rotate(cr, 0.18);
    cairo_new_path(cr);
    ArtKit::RoundedRect(cr, -0.28, -0.22, 0.56, 0.44, 0.07);
    cairo_set_line_width(cr, 0.08);
    cairo_stroke(cr);
    cairo_restore(cr);
    Box(cr, 0.10, 0.36, 0.58, 0.48, 0.08);
    // Cuts the front frame's window and, with it, the part of the tilted frame that crosses it, so
    // the front one really looks in front. The hills and the sun come afterwards to survive the
    // cut.
    Clear(cr, [&] { ArtKit::RoundedRect(cr, 0.16, 0.42, 0.46, 0.36, 0.04); });
    Poly(cr, {{0.18, 0.76}, {0.32, 0.56}, {0.42, 0.68}, {0.50, 0.60}, {0.60, 0.76}});
    Disc(cr, 0.50, 0.50, 0.05);
}

void Album(cairo_t* cr) {
    Box(cr, 0.18, 0.14, 0.64, 0.74, 0.08);
    Clear(cr, [&] { ArtKit::RoundedRect(cr, 0.28, 0.22, 0.46, 0.58, 0.04); });
    // The binding tabs stick out 0.06 past the cover's left edge and end at 0.26, just before the
    // page cut at 0.28.
    Box(cr, 0.12, 0.22, 0.14, 0.06, 0.03);
    Box(cr, 0.12, 0.48, 0.14, 0.06, 0.03);
    Box(cr, 0.12, 0.74, 0.14, 0.06, 0.03);
    cairo_new_path(cr);
    ArtKit::Heart(cr, 0.51, 0.50, 0.30, 0.26);
    cairo_fill(cr);
}

void Download(cairo_t* cr) {
    // The shaft's round end reaches 0.65 and disappears inside the arrow head, whose tip is at
    // 0.70.
    Line(cr, 0.5, 0.14, 0.5, 0.58, 0.14);
    Poly(cr, {{0.28, 0.46}, {0.72, 0.46}, {0.5, 0.70}});
    cairo_new_path(cr);
    cairo_move_to(cr, 0.16, 0.64);
    cairo_line_to(cr, 0.16, 0.84);
    cairo_line_to(cr, 0.84, 0.84);
    cairo_line_to(cr, 0.84, 0.64);
    StrokePath(cr, 0.12);
}

void Play(cairo_t* cr) {
    cairo_new_path(cr);
    ArtKit::Polygon(cr, {{0.34, 0.20}, {0.80, 0.50}, {0.34, 0.80}});
    // The round-joined stroke gives the sharp triangle soft corners and pushes its edges out by
    // 0.06.
    cairo_set_line_width(cr, 0.12);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void Filter(cairo_t* cr) {
    cairo_new_path(cr);
    ArtKit::Polygon(
        cr, {{0.14, 0.20}, {0.86, 0.20}, {0.58, 0.52}, {0.58, 0.80}, {0.42, 0.88}, {0.42, 0.52}});
    cairo_set_line_width(cr, 0.07);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void Cup(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0.26, 0.16);
    cairo_line_to(cr, 0.74, 0.16);
    cairo_curve_to(cr, 0.74, 0.44, 0.66, 0.58, 0.5, 0.60);
    cairo_curve_to(cr, 0.34, 0.58, 0.26, 0.44, 0.26, 0.16);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_new_path(cr);
    // Cairo angles grow clockwise on screen, so this half circle bulges left, and the one from -90
    // to 90 degrees bulges right.
    cairo_arc(cr, 0.26, 0.30, 0.12, M_PI * 0.5, M_PI * 1.5);
    StrokePath(cr, 0.07);
    cairo_new_path(cr);
    cairo_arc(cr, 0.74, 0.30, 0.12, -M_PI * 0.5, M_PI * 0.5);
    StrokePath(cr, 0.07);
    Box(cr, 0.44, 0.56, 0.12, 0.18, 0.02);
    Box(cr, 0.30, 0.72, 0.40, 0.12, 0.04);
}

void NoAds(cairo_t* cr) {
    cairo_new_path(cr);
    ArtKit::Circle(cr, 0.5, 0.5, 0.36);
    StrokePath(cr, 0.10);
    // Text needs an explicit colour, so the one set by Draw is read back from the source. The
    // pattern is only borrowed and must not be destroyed; the values stay at 1 if the source is
    // not a plain colour.
    double r = 1, g = 1, b = 1, a = 1;
    cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
    ArtKit::Text(cr, "AD", 0.5, 0.5, 0.30, Colour{r, g, b, a}, Colour{}, 0);
    Line(cr, 0.25, 0.25, 0.75, 0.75, 0.10);
}

void Music(cairo_t* cr) {
    Disc(cr, 0.30, 0.74, 0.13);
    Disc(cr, 0.70, 0.66, 0.13);
    Line(cr, 0.40, 0.74, 0.40, 0.24, 0.08);
    Line(cr, 0.80, 0.66, 0.80, 0.16, 0.08);
    // The beam spans 0.36 to 0.84, the outer edges of the two stems, and rises by 0.10 to cover
    // both their tops.
    Poly(cr, {{0.36, 0.20}, {0.84, 0.10}, {0.84, 0.26}, {0.36, 0.36}});
}

void Sound(cairo_t* cr) {
    Poly(cr, {{0.12, 0.38}, {0.28, 0.38}, {0.50, 0.18}, {0.50, 0.82}, {0.28, 0.62}, {0.12, 0.62}});
    cairo_new_path(cr);
    cairo_arc(cr, 0.52, 0.5, 0.16, -0.9, 0.9);
    StrokePath(cr, 0.08);
    // A fresh path per wave matters: cairo_arc draws a line from the current point, which would
    // tie the two arcs together.
    cairo_new_path(cr);
    cairo_arc(cr, 0.52, 0.5, 0.30, -0.9, 0.9);
    StrokePath(cr, 0.08);
}

void Vibrate(cairo_t* cr) {
    Box(cr, 0.34, 0.14, 0.32, 0.72, 0.07);
    Clear(cr, [&] { ArtKit::RoundedRect(cr, 0.39, 0.22, 0.22, 0.50, 0.03); });
    Disc(cr, 0.5, 0.79, 0.03);
    // Runs for -1 and +1 only, mirroring the zigzag so that its points face away from the phone on
    // both sides.
    for (int side = -1; side <= 1; side += 2) {
        const double x = 0.5 + side * 0.28;
        cairo_new_path(cr);
        cairo_move_to(cr, x, 0.30);
        cairo_line_to(cr, x + side * 0.06, 0.40);
        cairo_line_to(cr, x, 0.50);
        cairo_line_to(cr, x + side * 0.06, 0.60);
        cairo_line_to(cr, x, 0.70);
        StrokePath(cr, 0.06);
    }
}

void Globe(cairo_t* cr) {
    cairo_new_path(cr);
    ArtKit::Circle(cr, 0.5, 0.5, 0.34);
    StrokePath(cr, 0.08);
    cairo_new_path(cr);
    ArtKit::Ellipse(cr, 0.5, 0.5, 0.14, 0.34);
    StrokePath(cr, 0.07);
    // The lines end underneath the ring, which hides their round caps.
    Line(cr, 0.18, 0.5, 0.82, 0.5, 0.07);
    Line(cr, 0.24, 0.34, 0.76, 0.34, 0.05);
    Line(cr, 0.24, 0.66, 0.76, 0.66, 0.05);
}

void Shield(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0.5, 0.12);
    cairo_line_to(cr, 0.82, 0.24);
    cairo_curve_to(cr, 0.82, 0.58, 0.70, 0.78, 0.5, 0.88);
    cairo_curve_to(cr, 0.30, 0.78, 0.18, 0.58, 0.18, 0.24);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Sets the clear operator by hand because the tick is a stroked line, while Clear can only
    // fill.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.36, 0.50);
    cairo_line_to(cr, 0.47, 0.61);
    cairo_line_to(cr, 0.66, 0.40);
    StrokePath(cr, 0.09);
    cairo_restore(cr);
}

void Chat(cairo_t* cr) {
    Box(cr, 0.12, 0.18, 0.76, 0.52, 0.14);
    Poly(cr, {{0.28, 0.62}, {0.46, 0.66}, {0.24, 0.86}});
    Clear(cr, [&] {
        for (int i = 0; i < 3; ++i) ArtKit::Circle(cr, 0.32 + i * 0.18, 0.44, 0.055);
    });
}

void Folder(cairo_t* cr) {
    Box(cr, 0.12, 0.22, 0.32, 0.16, 0.05);
    Box(cr, 0.12, 0.30, 0.76, 0.52, 0.07);
    // A slot across the full width separates the back of the folder from its front.
    Clear(cr, [&] { ArtKit::RoundedRect(cr, 0.12, 0.38, 0.76, 0.04, 0.0); });
}

void Tick(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0.18, 0.52);
    cairo_line_to(cr, 0.40, 0.74);
    cairo_line_to(cr, 0.82, 0.28);
    StrokePath(cr, 0.17);
}

void Lock(cairo_t* cr) {
    cairo_new_path(cr);
    // Draws the arch from left to right and then the right leg; the left leg is a separate piece
    // of the same stroke. Both legs run down to 0.48, below the body's top at 0.44, so the body
    // covers their ends.
    cairo_arc(cr, 0.5, 0.40, 0.18, M_PI, 2 * M_PI);
    cairo_line_to(cr, 0.68, 0.48);
    cairo_move_to(cr, 0.32, 0.48);
    cairo_line_to(cr, 0.32, 0.40);
    StrokePath(cr, 0.09);
    Box(cr, 0.22, 0.44, 0.56, 0.42, 0.08);
    Clear(cr, [&] {
        ArtKit::Circle(cr, 0.5, 0.60, 0.06);
        ArtKit::RoundedRect(cr, 0.475, 0.60, 0.05, 0.14, 0.02);
    });
}

void Star(cairo_t* cr) {
    cairo_new_path(cr);
    ArtKit::Star(cr, 0.5, 0.54, 0.40, 0.18, 5);
    cairo_set_line_width(cr, 0.08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void Gamepad(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0.30, 0.30);
    cairo_line_to(cr, 0.70, 0.30);
    cairo_curve_to(cr, 0.90, 0.30, 0.96, 0.76, 0.84, 0.78);
    cairo_curve_to(cr, 0.74, 0.80, 0.70, 0.64, 0.62, 0.64);
    cairo_line_to(cr, 0.38, 0.64);
    cairo_curve_to(cr, 0.30, 0.64, 0.26, 0.80, 0.16, 0.78);
    cairo_curve_to(cr, 0.04, 0.76, 0.10, 0.30, 0.30, 0.30);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The two bars of the cross share the centre (0.30, 0.465) and go in one fill; both wind the
    // same way, so their overlap is cut as well.
    Clear(cr, [&] {
        ArtKit::RoundedRect(cr, 0.22, 0.44, 0.16, 0.05, 0.02);
        ArtKit::RoundedRect(cr, 0.275, 0.385, 0.05, 0.16, 0.02);
        ArtKit::Circle(cr, 0.66, 0.42, 0.04);
        ArtKit::Circle(cr, 0.75, 0.50, 0.04);
    });
}

void Ball(cairo_t* cr) {
    Disc(cr, 0.5, 0.5, 0.36);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // Needs no new path, since the fill in Disc has already emptied the old one.
    ArtKit::Star(cr, 0.5, 0.5, 0.13, 0.09, 5);
    cairo_fill(cr);
    // Five seams 72 degrees apart, the first pointing up. They stop at 0.33 so that the ball,
    // radius 0.36, keeps an unbroken rim.
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        Line(cr, 0.5 + 0.15 * std::cos(a), 0.5 + 0.15 * std::sin(a), 0.5 + 0.33 * std::cos(a),
             0.5 + 0.33 * std::sin(a), 0.045);
    }
    cairo_restore(cr);
}

void Atom(cairo_t* cr) {
    for (int i = 0; i < 3; ++i) {
        // Saved and restored per orbit, or the moves and turns would add up. An ellipse looks the
        // same after half a turn, so 0, 60 and 120 degrees space the three evenly.
        cairo_save(cr);
        cairo_translate(cr, 0.5, 0.5);
        cairo_rotate(cr, i * M_PI / 3);
        cairo_new_path(cr);
        ArtKit::Ellipse(cr, 0, 0, 0.38, 0.14);
        StrokePath(cr, 0.06);
        cairo_restore(cr);
    }
    Disc(cr, 0.5, 0.5, 0.09);
}

void Leaf(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0.20, 0.82);
    cairo_curve_to(cr, 0.14, 0.40, 0.40, 0.14, 0.84, 0.16);
    cairo_curve_to(cr, 0.86, 0.60, 0.60, 0.86, 0.20, 0.82);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.26, 0.76);
    cairo_curve_to(cr, 0.42, 0.56, 0.56, 0.42, 0.72, 0.28);
    StrokePath(cr, 0.05);
    cairo_restore(cr);
    // The stem continues the cut vein from its lower end to outside the leaf; it comes after the
    // restore so that it paints rather than clears.
    Line(cr, 0.12, 0.90, 0.26, 0.76, 0.06);
}

void Mug(cairo_t* cr) {
    Box(cr, 0.18, 0.34, 0.50, 0.50, 0.10);
    cairo_new_path(cr);
    cairo_arc(cr, 0.68, 0.56, 0.12, -M_PI / 2, M_PI / 2);
    StrokePath(cr, 0.08);
    for (int i = 0; i < 3; ++i) {
        const double x = 0.28 + i * 0.15;
        cairo_new_path(cr);
        cairo_move_to(cr, x, 0.26);
        // The two control points pull to opposite sides, which bends each wisp of steam into an S.
        cairo_curve_to(cr, x - 0.05, 0.20, x + 0.05, 0.16, x, 0.10);
        StrokePath(cr, 0.05);
    }
}

void Mask(cairo_t* cr) {
    // A cute round face with big eyes: the anime style.
    Disc(cr, 0.5, 0.54, 0.36);
    Poly(cr, {{0.18, 0.40}, {0.22, 0.10}, {0.42, 0.24}});
    Poly(cr, {{0.82, 0.40}, {0.78, 0.10}, {0.58, 0.24}});
    Clear(cr, [&] {
        ArtKit::Ellipse(cr, 0.37, 0.52, 0.075, 0.10);
        ArtKit::Ellipse(cr, 0.63, 0.52, 0.075, 0.10);
    });
    // Small lights inside the cut eyes, shifted up and to the right, and drawn after the cut so
    // they remain.
    Disc(cr, 0.39, 0.49, 0.025);
    Disc(cr, 0.65, 0.49, 0.025);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    // With y pointing down, the arc from 0.2 to pi - 0.2 passes through the bottom of the circle
    // and makes a smile.
    cairo_arc(cr, 0.5, 0.66, 0.07, 0.2, M_PI - 0.2);
    StrokePath(cr, 0.04);
    cairo_restore(cr);
}

// Built once, on first use. The transparent std::less lets find take a string_view without making
// a string. Glyphs with a direction are wrapped in lambdas because an entry may take only the
// context. Two equal names would silently leave one entry.
const std::map<std::string, GlyphFn, std::less<>>& Table() {
    static const std::map<std::string, GlyphFn, std::less<>> table{
        {"close", Close},
        {"back", Back},
        {"chevron_l", [](cairo_t* cr) { Chevron(cr, true); }},
        {"chevron_r", [](cairo_t* cr) { Chevron(cr, false); }},
        {"gear", Gear},
        {"thumbup", [](cairo_t* cr) { Thumb(cr, true); }},
        {"thumbdown", [](cairo_t* cr) { Thumb(cr, false); }},
        {"bulb", Bulb},
        {"magnifier", Magnifier},
        {"calendar", Calendar},
        {"outline", Outline},
        {"home", Home},
        {"pictures", Pictures},
        {"album", Album},
        {"download", Download},
        {"play", Play},
        {"filter", Filter},
        {"cup", Cup},
        {"noads", NoAds},
        {"music", Music},
        {"sound", Sound},
        {"vibrate", Vibrate},
        {"globe", Globe},
        {"shield", Shield},
        {"chat", Chat},
        {"folder", Folder},
        {"tick", Tick},
        {"lock", Lock},
        {"star", Star},
        {"gamepad", Gamepad},
        {"ball", Ball},
        {"atom", Atom},
        {"leaf", Leaf},
        {"mug", Mug},
        {"mask", Mask},
    };
    return table;
}

}  // namespace

// Returns false for an unknown name before touching the context. The position is the top left
// corner: size 40 at (10, 20) puts the unit point (0.5, 0.5) at (30, 40).
bool GlyphPainter::Draw(cairo_t* cr, std::string_view name, double x, double y, double size,
                        const Colour& c) {
    const auto& table = Table();
    const auto it = table.find(name);
    if (it == table.end()) return false;
    // Drawn on its own group so the glyph's cut-outs clear only the glyph, not the face below.
    cairo_save(cr);
    cairo_push_group(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size, size);
    // Full opacity inside the group, with the alpha applied once in the final paint; otherwise
    // overlapping strokes, such as the two bars of the cross, would show darker where they meet.
    ArtKit::Set(cr, Colour{c.r, c.g, c.b, 1});
    it->second(cr);
    // Also drops the move and scale made since the push, so the group lands where it was drawn.
    // The outer restore then gives the caller its own source back.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, c.a);
    cairo_restore(cr);
    return true;
}

// Paints the shade first, lower by 4.5 percent of the size (4.5 for size 100), so it peeks out
// below the glyph. An unknown name fails on that first call and nothing is painted.
bool GlyphPainter::DrawRaised(cairo_t* cr, std::string_view name, double x, double y, double size,
                              const Colour& c, const Colour& shade) {
    if (!Draw(cr, name, x, y + size * 0.045, size, shade)) return false;
    return Draw(cr, name, x, y, size, c);
}

// Copied once from the map, so the names come in sorted order, and the returned reference stays
// valid until the program ends.
const std::vector<std::string>& GlyphPainter::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, fn] : Table()) out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace uiart
