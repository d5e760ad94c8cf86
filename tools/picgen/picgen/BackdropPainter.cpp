/*
 * Paints the backdrop of a scene with cairo, from the farthest layer to the nearest, so later
 * calls cover the seams and rough edges of earlier ones. Draw seeds one random generator from the
 * scene and hands it to the painter for the scene's kind, which may pass it on to shared helpers
 * such as Meadow, Hills and Stars. Adding, removing or reordering a random call therefore shifts
 * the values that follow it and changes existing pictures. Y grows downwards, and the scene's
 * horizon separates the upper part from the ground.
 */
#include "picgen/BackdropPainter.h"

#include <cmath>

#include "picgen/DrawKit.h"
#include "picgen/Rng.h"

namespace picgen {

namespace {

constexpr double W = Scene::kWidth;
constexpr double H = Scene::kHeight;

// Fills a band across the full width with a gradient from `a` at y0 to `b` at y1. The stops are
// opaque, so the alpha of both colours is ignored.
void Vertical(cairo_t* cr, double y0, double y1, const Colour& a, const Colour& b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_rectangle(cr, 0, y0, W, y1 - y0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so ours must be dropped here or it
    // leaks.
    cairo_pattern_destroy(p);
}

void SetColour(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// A rolling hill line across the picture at height `y`, filled down to `bottom`.
void Hills(cairo_t* cr, Rng& rng, double y, double amp, double bottom, const Colour& fill,
           const Colour& fill2) {
    // The frequency range gives waves of about 570 to 1050 units, and the phases slide them
    // sideways. Separate declarators run left to right, which fixes the order of the random calls.
    double phase = rng.Range(0, 6.28), freq = rng.Range(0.006, 0.011);
    double phase2 = rng.Range(0, 6.28);
    cairo_move_to(cr, 0, bottom);
    for (int x = 0; x <= W; x += 10) {
        // The second, faster wave breaks up the regular rhythm. Both together can reach 1.35 times
        // `amp`, which callers must allow for when they place things near the line.
        double v =
            std::sin(x * freq + phase) * amp + std::sin(x * freq * 2.3 + phase2) * amp * 0.35;
        cairo_line_to(cr, x, y - v);
    }
    cairo_line_to(cr, W, bottom);
    cairo_close_path(cr);
    // Crests above y - amp lie outside the gradient and take its first colour, because cairo
    // extends the end colours of a gradient.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - amp, 0, bottom);
    cairo_pattern_add_color_stop_rgb(p, 0, fill.r, fill.g, fill.b);
    cairo_pattern_add_color_stop_rgb(p, 1, fill2.r, fill2.g, fill2.b);
    cairo_set_source(cr, p);
    // The path is kept for the outline stroke below, which also runs along the sides and `bottom`.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, fill.Darker(0.25).WithAlpha(0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Sky, distant hills, near ground and grass, in that order. Garden, Farm and Winter start from
// this and paint over it.
void Meadow(cairo_t* cr, const Scene& s, Rng& rng, int hillLayers) {
    // The sky runs 40 past the horizon so that dips in the hills have paint behind them: the front
    // line can sink to horizon + 14 + 8 * 1.35, about 25.
    Vertical(cr, 0, s.horizon + 40, s.skyTop, s.skyBottom);
    for (int i = 0; i < hillLayers; ++i) {
        // `t` goes from 0 for the farthest layer to 1 for the nearest. A single layer is treated
        // as the nearest, which also avoids dividing zero by zero.
        double t = hillLayers == 1 ? 1.0 : static_cast<double>(i) / (hillLayers - 1);
        Colour far = s.groundFar.Mix(s.skyBottom, 0.45 * (1 - t));
        // Nearer layers sit lower and are flatter: with two layers the first is at horizon - 50
        // with amplitude 26, the second at horizon - 10 with amplitude 18. Each is filled to the
        // bottom, so the next one covers its lower part.
        Hills(cr, rng, s.horizon - 50 + t * 40, 26 - t * 8, H, far, far.Darker(0.08));
    }
    Hills(cr, rng, s.horizon + 14, 8, H, s.groundFar, s.groundNear);
    // Grass tufts give the ground some texture without competing with the objects.
    for (int i = 0; i < 70; ++i) {
        double x = rng.Range(0, W), y = rng.Range(s.horizon + 30, H);
        // Tufts grow towards the viewer: 4.9 high at 30 below the horizon, 10 high at 200 below.
        double h = 4 + (y - s.horizon) * 0.03;
        cairo_move_to(cr, x - 3, y);
        cairo_line_to(cr, x - 1, y - h);
        cairo_move_to(cr, x + 1, y);
        cairo_line_to(cr, x + 3, y - h * 0.8);
        SetColour(cr, s.groundNear.Darker(0.18));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
}

void Stars(cairo_t* cr, Rng& rng, int count, double maxY) {
    for (int i = 0; i < count; ++i) {
        double x = rng.Range(0, W), y = rng.Range(0, maxY), r = rng.Range(0.6, 2.0);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 0.9, rng.Range(0.4, 0.95));
        // Filling clears the path, so the next arc starts afresh instead of being joined to this
        // star by a line.
        cairo_fill(cr);
    }
}

void Sea(cairo_t* cr, const Scene& s, Rng& rng) {
    Vertical(cr, 0, s.horizon, s.skyTop, s.skyBottom);
    double beach = s.horizon + 170;
    // The water extends 20 below the beach line because the shore's wave dips up to 6 under it;
    // the sand then covers the surplus.
    Vertical(cr, s.horizon, beach + 20, s.detail, s.detail.Darker(0.25));
    for (int row = 0; row < 7; ++row) {
        // Wavelets become wider apart, thicker and more opaque towards the shore. Row 0 is at
        // horizon + 14 with a spacing of 70, row 6 at horizon + 146 with a spacing of 106, still
        // short of the beach.
        double y = s.horizon + 14 + row * 22;
        // Starting each row up to 60 left of the edge keeps the wavelets from lining up in
        // columns.
        double off = rng.Range(0, 60);
        for (double x = -off; x < W; x += 70 + row * 6) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 8, y - 5, x + 16, y - 5, x + 24, y);
            SetColour(cr, Colour{1, 1, 1, 0.35 + row * 0.04});
            cairo_set_line_width(cr, 2 + row * 0.2);
            cairo_stroke(cr);
        }
    }
    cairo_move_to(cr, 0, beach);
    for (int x = 0; x <= W; x += 20) cairo_line_to(cr, x, beach + std::sin(x * 0.02) * 6);
    cairo_line_to(cr, W, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, beach, 0, H);
    cairo_pattern_add_color_stop_rgb(p, 0, s.groundFar.r, s.groundFar.g, s.groundFar.b);
    cairo_pattern_add_color_stop_rgb(p, 1, s.groundNear.r, s.groundNear.g, s.groundNear.b);
    cairo_set_source(cr, p);
    // The sand's path is kept so that the white foam line can be stroked along the same shore.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 60; ++i) {
        cairo_arc(cr, rng.Range(0, W), rng.Range(beach + 20, H), 1.3, 0, 2 * M_PI);
        SetColour(cr, s.groundNear.Darker(0.2).WithAlpha(0.5));
        cairo_fill(cr);
    }
}

void Room(cairo_t* cr, const Scene& s, Rng& rng) {
    Vertical(cr, 0, s.horizon, s.skyTop, s.skyBottom);
    // 0 gives stripes, 1 gives dots of radius 5, and any other value dots of radius 3.
    int pattern = rng.Int(0, 2);
    if (pattern == 0) {
        for (double x = 0; x < W; x += 48) {
            cairo_rectangle(cr, x, 0, 20, s.horizon);
        }
        SetColour(cr, s.detail.WithAlpha(0.35));
        cairo_fill(cr);
    } else {
        for (double y = 30; y < s.horizon - 20; y += 56) {
            // Odd rows shift by half the 56 spacing: y = 30 has row number 0 and starts at x = 14,
            // y = 86 has row number 1 and starts at 42.
            for (double x = (static_cast<int>(y / 56) % 2) * 28 + 14; x < W; x += 56) {
                cairo_arc(cr, x, y, pattern == 1 ? 5 : 3, 0, 2 * M_PI);
                // Cairo joins an arc to the current point with a line. Closing each dot makes that
                // line double back and enclose no area; left open, the dots would form one large
                // shape and the fill would spill between the rows.
                cairo_close_path(cr);
            }
        }
        SetColour(cr, s.detail.WithAlpha(0.45));
        cairo_fill(cr);
    }
    Vertical(cr, s.horizon, H, s.groundFar, s.groundNear);
    // Board lines spread out towards the viewer to suggest depth: they fall 22, 50.2 and 81.2
    // below the horizon, and so on.
    for (double y = s.horizon + 22; y < H; y += 26 + (y - s.horizon) * 0.1) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
    }
    // Short upright joints are added to the same path as the boards, so one stroke draws both.
    for (int i = 0; i < 24; ++i) {
        double x = rng.Range(0, W), y = rng.Range(s.horizon, H);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + 20);
    }
    SetColour(cr, s.groundNear.Darker(0.2).WithAlpha(0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The skirting board spans horizon - 16 to horizon + 2 and hides the seam between wall and
    // floor, so it has to come after both.
    cairo_rectangle(cr, 0, s.horizon - 16, W, 18);
    SetColour(cr, Colour::Hex(0xFBF7EE));
    cairo_fill_preserve(cr);
    SetColour(cr, s.skyBottom.Darker(0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A rug in the middle of the floor.
    DrawKit k(cr, 1.0);
    double cx = rng.Range(380, 620);
    k.Ellipse(cx, s.horizon + 120, 260, 54);
    k.Flat(s.detail.Lighter(0.2));
    k.Ellipse(cx, s.horizon + 120, 220, 40);
    k.Stroke(Colour{1, 1, 1, 0.6}, 4);
}

// Takes no random values, so kitchens with equal colours and horizon have the same backdrop.
void Kitchen(cairo_t* cr, const Scene& s, Rng& rng) {
    Vertical(cr, 0, s.horizon, s.skyTop, s.skyBottom);
    double tile = 50;
    // Three rows of tiles end exactly at the horizon. Each is inset by 2 on every side, which
    // leaves 4 units of wall showing as grout.
    for (double y = s.horizon - 150; y < s.horizon; y += tile) {
        for (double x = 0; x < W; x += tile) {
            cairo_rectangle(cr, x + 2, y + 2, tile - 4, tile - 4);
        }
    }
    SetColour(cr, s.detail.WithAlpha(0.55));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, s.horizon - 156, W, 6);
    SetColour(cr, s.detail.Darker(0.2));
    cairo_fill(cr);
    // The table: a tablecloth with checks, seen from slightly above.
    Vertical(cr, s.horizon, H, s.groundFar, s.groundNear);
    for (double x = -200; x < W + 200; x += 60) {
        cairo_move_to(cr, x, s.horizon);
        // Stripes fan out from x = 500 by a factor of 1.6 for perspective: the edge at x = 100
        // reaches the bottom at -140, and a 30 wide stripe ends 48 wide.
        cairo_line_to(cr, 500 + (x - 500) * 1.6, H);
        cairo_line_to(cr, 500 + (x + 30 - 500) * 1.6, H);
        cairo_line_to(cr, x + 30, s.horizon);
        cairo_close_path(cr);
    }
    SetColour(cr, Colour{1, 1, 1, 0.28});
    cairo_fill(cr);
    // Cross bands get thicker and farther apart downwards: the first is 10.8 high at horizon + 20,
    // the next starts at horizon + 48.4.
    for (double y = s.horizon + 20; y < H; y += 26 + (y - s.horizon) * 0.12) {
        cairo_rectangle(cr, 0, y, W, 10 + (y - s.horizon) * 0.04);
    }
    SetColour(cr, Colour{1, 1, 1, 0.2});
    // This is a second translucent fill over the stripes, so the crossings turn out brighter and
    // read as checks. Merging the two paths into one fill would lose that.
    cairo_fill(cr);
    cairo_rectangle(cr, 0, s.horizon - 4, W, 8);
    SetColour(cr, s.groundFar.Darker(0.25));
    cairo_fill(cr);
    (void)rng;
}

void Garden(cairo_t* cr, const Scene& s, Rng& rng) {
    Meadow(cr, s, rng, 1);
    double top = s.horizon - 40;
    DrawKit k(cr, 1.0);
    for (double x = 6; x < W; x += 34) {
        // Five points, the middle one being the tip. Pickets are 22 wide on a pitch of 34, leaving
        // gaps of 12. Polygon is given the number of points, not of doubles.
        double pts[] = {x,   s.horizon + 18, x,       top + 8, x + 11,
                        top, x + 22,         top + 8, x + 22,  s.horizon + 18};
        k.Polygon(pts, 5);
        k.Flat(s.detail);
    }
    k.Rect(0, top + 20, W, 8);
    k.Flat(s.detail.Darker(0.05));
    k.Rect(0, s.horizon - 2, W, 8);
    k.Flat(s.detail.Darker(0.05));
    // Repaints the ground from about horizon + 30 down, over the grass Meadow drew there. The
    // crests stay below the picket feet at horizon + 18.
    Hills(cr, rng, s.horizon + 30, 4, H, s.groundFar, s.groundNear);
}

void Space(cairo_t* cr, const Scene& s, Rng& rng) {
    Vertical(cr, 0, H, s.skyTop, s.skyBottom);
    for (int i = 0; i < 5; ++i) {
        double x = rng.Range(0, W), y = rng.Range(0, H), r = rng.Range(120, 260);
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
        Colour c = i % 2 == 0 ? s.detail : s.groundFar;
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.28);
        // The outer stop has the same colour at zero alpha and the arc has the gradient's radius,
        // so the cloud fades out with no visible rim.
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    Stars(cr, rng, 220, H);
    // A large moon surface in a bottom corner anchors the composition.
    bool left = rng.Chance(0.5);
    DrawKit k(cr, 1.0);
    // The centre lies 330 below the picture and the radius is 420, so the surface peaks at H - 90,
    // the same value the shading below starts from.
    k.Circle(left ? 60 : W - 60, H + 330, 420);
    k.Shape(s.groundNear, H - 90, H);
    for (int i = 0; i < 6; ++i) {
        double x = left ? rng.Range(0, 420) : rng.Range(W - 420, W);
        double cy = rng.Range(H - 50, H - 10);
        k.Ellipse(x, cy, rng.Range(14, 30), rng.Range(5, 9));
        k.FillOnly(s.groundNear.Darker(0.2));
    }
}

// The scene's horizon serves as the level of the sea bed here, and the water fills the whole
// picture behind it.
void Underwater(cairo_t* cr, const Scene& s, Rng& rng) {
    Vertical(cr, 0, H, s.skyTop, s.skyBottom);
    for (int i = 0; i < 6; ++i) {
        double x = rng.Range(0, W);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 60, 0);
        cairo_line_to(cr, x + 220, H);
        cairo_line_to(cr, x + 120, H);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
        // Light shafts are filled one at a time, so they brighten where they overlap.
        cairo_fill(cr);
    }
    for (int i = 0; i < 40; ++i) {
        double x = rng.Range(0, W), y = rng.Range(0, s.horizon), r = rng.Range(2, 7);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 0, H);
    for (int x = 0; x <= W; x += 20) {
        // The phase is fixed, so the bed has the same outline for any seed and stays within 16 of
        // the horizon. The ripples further down start at horizon + 30 and so always lie on sand.
        cairo_line_to(cr, x, s.horizon + std::sin(x * 0.012 + 1.3) * 16);
    }
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, s.horizon, 0, H);
    cairo_pattern_add_color_stop_rgb(p, 0, s.groundFar.r, s.groundFar.g, s.groundFar.b);
    cairo_pattern_add_color_stop_rgb(p, 1, s.groundNear.r, s.groundNear.g, s.groundNear.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 14; ++i) {
        double x = rng.Range(0, W), y = rng.Range(s.horizon + 30, H);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 10, y - 4, x + 20, y - 4, x + 30, y);
        SetColour(cr, s.groundNear.Darker(0.15));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void Farm(cairo_t* cr, const Scene& s, Rng& rng) {
    Meadow(cr, s, rng, 2);
    // Ploughed rows on a far field.
    double y0 = s.horizon - 6, x0 = rng.Range(0, 400);
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, x0 + i * 12, y0 + i * 8);
        // The right ends move out faster than the left ones, so the rows lengthen from 420 to 452
        // as they come nearer.
        cairo_line_to(cr, x0 + 420 + i * 20, y0 + i * 8);
    }
    SetColour(cr, s.detail.WithAlpha(0.5));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    DrawKit k(cr, 1.0);
    double fy = s.horizon + 60;
    for (double x = 10; x < W; x += 70) {
        k.Rect(x, fy - 40, 8, 44);
        k.Flat(Colour::Hex(0xC98A55));
    }
    // Rails come after the posts and so pass in front of them.
    k.Rect(0, fy - 32, W, 6);
    k.Flat(Colour::Hex(0xC98A55));
    k.Rect(0, fy - 16, W, 6);
    k.Flat(Colour::Hex(0xC98A55));
}

void Forest(cairo_t* cr, const Scene& s, Rng& rng) {
    Vertical(cr, 0, s.horizon + 40, s.skyTop, s.skyBottom);
    for (int layer = 0; layer < 2; ++layer) {
        Colour c = s.groundFar.Mix(s.skyBottom, 0.5 - layer * 0.25);
        double base = s.horizon + layer * 16;
        // The second layer is shifted by 18, half the tree spacing, so its trees stand in the gaps
        // of the first.
        for (double x = -20 + layer * 18; x < W + 40; x += 36) {
            double h = rng.Range(70, 130) - layer * 10;
            cairo_move_to(cr, x - 22, base);
            cairo_line_to(cr, x, base - h);
            cairo_line_to(cr, x + 22, base);
            cairo_close_path(cr);
        }
        SetColour(cr, c);
        // Trees are 44 wide on a pitch of 36 and overlap; one fill for the whole layer merges them
        // into a single silhouette.
        cairo_fill(cr);
    }
    Hills(cr, rng, s.horizon + 20, 6, H, s.groundFar, s.groundNear);
    for (int i = 0; i < 50; ++i) {
        double x = rng.Range(0, W), y = rng.Range(s.horizon + 40, H);
        cairo_arc(cr, x, y, rng.Range(2, 4), 0, 2 * M_PI);
        SetColour(cr, s.detail.WithAlpha(0.7));
        cairo_fill(cr);
    }
}

void CityNight(cairo_t* cr, const Scene& s, Rng& rng) {
    Vertical(cr, 0, s.horizon, s.skyTop, s.skyBottom);
    Stars(cr, rng, 90, s.horizon - 120);
    // The step is drawn after each building's width and height, and may be larger or smaller than
    // the width, so buildings can overlap or leave gaps of sky.
    for (double x = -10; x < W; x += rng.Range(40, 80)) {
        double w = rng.Range(40, 90), h = rng.Range(80, 200);
        // The extra 2 units reach under the pavement painted next, so no sky shows along the
        // horizon.
        cairo_rectangle(cr, x, s.horizon - h, w, h + 2);
    }
    SetColour(cr, s.skyBottom.Darker(0.35));
    cairo_fill(cr);
    double road = s.horizon + 40;
    Vertical(cr, s.horizon, road, s.groundFar, s.groundFar.Darker(0.1));
    Vertical(cr, road, road + 120, s.groundNear, s.groundNear.Darker(0.1));
    for (double x = 20; x < W; x += 90) cairo_rectangle(cr, x, road + 56, 46, 6);
    SetColour(cr, Colour::Hex(0xF2E27A));
    cairo_fill(cr);
    Vertical(cr, road + 120, H, s.groundFar, s.groundFar.Darker(0.15));
}

void Town(cairo_t* cr, const Scene& s, Rng& rng) {
    Vertical(cr, 0, s.horizon, s.skyTop, s.skyBottom);
    // The hills end 2 below the horizon, where the pavement painted afterwards hides their bottom
    // outline.
    Hills(cr, rng, s.horizon - 60, 20, s.horizon + 2, s.detail.Mix(s.skyBottom, 0.5),
          s.detail.Mix(s.skyBottom, 0.3));
    double road = s.horizon + 50;
    Vertical(cr, s.horizon, road, s.groundFar, s.groundFar.Darker(0.08));
    Vertical(cr, road, road + 110, s.groundNear, s.groundNear.Darker(0.12));
    for (double x = 10; x < W; x += 100) cairo_rectangle(cr, x, road + 52, 56, 7);
    SetColour(cr, Colour::Hex(0xFBF7EE));
    cairo_fill(cr);
    Vertical(cr, road + 110, H, s.groundFar, s.groundFar.Darker(0.1));
    for (double x = 0; x < W; x += 60) {
        cairo_move_to(cr, x, road + 110);
        // Paving joints lean left by 20 towards the bottom; they share one stroke with the cross
        // line added below.
        cairo_line_to(cr, x - 20, H);
    }
    cairo_move_to(cr, 0, road + 160);
    cairo_line_to(cr, W, road + 160);
    SetColour(cr, s.groundFar.Darker(0.18));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void Winter(cairo_t* cr, const Scene& s, Rng& rng) {
    Meadow(cr, s, rng, 2);
    for (int i = 0; i < 80; ++i) {
        // Snowflakes stay above the horizon, over the sky and the upper hills.
        double x = rng.Range(0, W), y = rng.Range(0, s.horizon), r = rng.Range(1.5, 3.5);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
}

}  // namespace

// There is no default case: a kind added to the enum paints nothing until it gets a case here.
// Changing the constant mixed into the seed would alter the random details of existing scenes.
void BackdropPainter::Draw(cairo_t* cr, const Scene& s) {
    Rng rng(Rng::Mix(s.seed, 0xBAC4D409));
    switch (s.kind) {
        case SceneKind::Landscape:
            Meadow(cr, s, rng, 2);
            break;
        case SceneKind::Town:
            Town(cr, s, rng);
            break;
        case SceneKind::Seaside:
            Sea(cr, s, rng);
            break;
        case SceneKind::Room:
            Room(cr, s, rng);
            break;
        case SceneKind::Kitchen:
            Kitchen(cr, s, rng);
            break;
        case SceneKind::Garden:
            Garden(cr, s, rng);
            break;
        case SceneKind::Space:
            Space(cr, s, rng);
            break;
        case SceneKind::Underwater:
            Underwater(cr, s, rng);
            break;
        case SceneKind::Farm:
            Farm(cr, s, rng);
            break;
        case SceneKind::Forest:
            Forest(cr, s, rng);
            break;
        case SceneKind::CityNight:
            CityNight(cr, s, rng);
            break;
        case SceneKind::Winter:
            Winter(cr, s, rng);
            break;
    }
}

}  // namespace picgen
