/*
 * Paints frame shapes on a cairo context from the width, height and text options of a SpriteSpec.
 * RoundBox turns a rectangle into a reusable path, and a painter hands that path to ArtKit several
 * times, laying shadow, outline, fill and gloss from back to front, so the order of calls decides
 * what shows. Outlines are mostly stroked before the fill, which then hides their inner half. The
 * painters share no state beyond the context, and those that clip or switch operator undo it
 * before returning.
 */
#include "uiart/FramePainter.h"

#include <algorithm>
#include <cmath>

#include "uiart/ArtKit.h"
#include "uiart/GlyphPainter.h"
#include "uiart/Palette.h"

namespace uiart {

namespace {

// Captures the numbers by value, so one path can be replayed for each layer. It only adds an
// outline; code calling it directly starts with cairo_new_path and does its own fill or clip.
ArtKit::Path RoundBox(double x, double y, double w, double h, double r) {
    return [=](cairo_t* cr) { ArtKit::RoundedRect(cr, x, y, w, h, r); };
}

}  // namespace

// Pressing shortens the lip and lowers the face by the same amount, so the bottom edge stays put.
// With h = 120 the face is 84 high: normally it spans 12 to 96 over a lip of 12, pressed it spans
// 20 to 104 over a lip of 4, and both end at 108.
void FramePainter::Button(cairo_t* cr, const SpriteSpec& s) {
    const std::string state = s.Option("state", "normal");
    const bool pressed = state == "pressed";
    const bool disabled = state == "disabled";
    Tone tone = Palette::Named(disabled ? "grey" : s.Option("tone", "orange"));
    if (pressed) {
        // Held down: the face sinks and shades a little.
        tone.top = tone.top.Darker(0.06);
        tone.bottom = tone.bottom.Darker(0.08);
    }
    const double w = s.width, h = s.height;
    const double m = 7, o = 5, lipMax = 12;
    const double lip = pressed ? 4 : lipMax;
    const double x = m + o, faceW = w - 2 * (m + o);
    const double faceH = h - 2 * (m + o) - lipMax;
    const double y = m + o + (lipMax - lip);
    // Keeps the corner under half the face height so the arcs cannot meet on a low button: a faceH
    // of 84 caps the default 44 at 41.
    const double r = std::min(s.Number("radius", 44), faceH / 2 - 1);
    const auto face = RoundBox(x, y, faceW, faceH, r);
    const auto body = RoundBox(x, y, faceW, faceH + lip, r);

    ArtKit::SoftShadow(cr, body, 0, pressed ? 2 : 4, 5, Palette::Shadow());
    ArtKit::Stroke(cr, body, tone.outline, o * 2);
    // Fills face and lip in the dark shade; the gradient that follows covers the face alone, and
    // the strip left below it is the lip.
    ArtKit::Fill(cr, body, tone.bottom.Darker(disabled ? 0.12 : 0.22));
    ArtKit::FillVertical(cr, face, tone.top, tone.bottom, y, y + faceH);
    // A soft glossy band across the upper face and a faint light line under the outline.
    ArtKit::Rim(cr, face, 2.5, disabled ? 0.25 : 0.55);
    if (!disabled) {
        const auto band = RoundBox(x + 10, y + 6, faceW - 20, faceH * 0.40, r * 0.7);
        ArtKit::FillVertical(cr, band, Colour{1, 1, 1, 0.50}, Colour{1, 1, 1, 0.08}, y + 6,
                             y + 6 + faceH * 0.40);
    }
}

void FramePainter::Pill(cairo_t* cr, const SpriteSpec& s) {
    // Painted near-white so the code's tint decides the colour (the home tabs tint it brown).
    const Tone tone = Palette::Named(s.Option("tone", "white"));
    const double w = s.width, h = s.height, m = 6;
    const double r = (h - 2 * m) / 2;
    const auto body = RoundBox(m, m, w - 2 * m, h - 2 * m - 4, r);
    ArtKit::SoftShadow(cr, body, 0, 3, 3, Palette::Shadow().WithAlpha(0.18));
    ArtKit::FillVertical(cr, body, tone.top, tone.bottom, m, h - m);
    ArtKit::Rim(cr, body, 2, 0.8);
    // Stroked last and in faint black, so its full width lies over the fill and darkens the edge
    // without fixing a colour of its own.
    ArtKit::Stroke(cr, body, Colour{0, 0, 0, 0.10}, 2);
}

// Each named style draws and returns; an unknown one falls through to the header bar at the end.
// The radius option is read by every style but the dialog, whose corners are fixed.
void FramePainter::Panel(cairo_t* cr, const SpriteSpec& s) {
    const std::string style = s.Option("style", "dialog");
    const double w = s.width, h = s.height;
    if (style == "dialog") {
        const double m = 12, o = 7, r = 60;
        const auto outer = RoundBox(m, m, w - 2 * m, h - 2 * m - 6, r);
        ArtKit::SoftShadow(cr, outer, 0, 8, 8, Palette::Shadow());
        ArtKit::Stroke(cr, outer, Palette::Outline(), o * 2);
        ArtKit::FillVertical(cr, outer, Colour::Hex("#FFE7B5"), Colour::Hex("#F8C77E"), m, h - m);
        const double in = 14;
        // The radius shrinks by the same 14 as the inset, to 46, so both corner curves stay
        // parallel. The extra 10 off the height, against 6 for the outer box, makes the bottom
        // border 18 deep instead of 14.
        const auto inner =
            RoundBox(m + in, m + in, w - 2 * (m + in), h - 2 * (m + in) - 10, r - in);
        ArtKit::Stroke(cr, inner, Colour::Hex("#E2A25A"), 3);
        ArtKit::FillVertical(cr, inner, Colour::Hex("#FFFDF6"), Palette::Paper(), m + in,
                             h - m - in);
        ArtKit::Rim(cr, outer, 3, 0.6);
        return;
    }
    if (style == "inset") {
        const double m = 4, r = s.Number("radius", 30);
        const auto box = RoundBox(m, m, w - 2 * m, h - 2 * m, r);
        ArtKit::Fill(cr, box, Palette::PaperDeep());
        // Inside this clip the lowered stroke, 8 wide, shows as a band over the first 8 below the
        // top edge, while its bottom edge lies 10 past the box and is cut off. The save and
        // restore are needed because further clipping can only narrow a cairo clip.
        cairo_save(cr);
        cairo_new_path(cr);
        box(cr);
        cairo_clip(cr);
        // Inner shadow under the top edge, light under the bottom one: a pressed-in tray.
        ArtKit::Stroke(cr, RoundBox(m, m + 4, w - 2 * m, h - 2 * m + 6, r),
                       Colour::Hex("#C98B4A").WithAlpha(0.35), 8);
        cairo_restore(cr);
        ArtKit::Stroke(cr, box, Colour::Hex("#E8C48C"), 2);
        return;
    }
    if (style == "field") {
        const double m = 5, r = s.Number("radius", 26);
        const auto box = RoundBox(m, m, w - 2 * m, h - 2 * m, r);
        ArtKit::Stroke(cr, box, Colour::Hex("#E0B877"), 6);
        ArtKit::Fill(cr, box, Palette::White());
        // Same clipped stroke as the inset, but fainter: it shades the first 6 under the top edge,
        // and its bottom edge falls outside the clip.
        cairo_save(cr);
        cairo_new_path(cr);
        box(cr);
        cairo_clip(cr);
        ArtKit::Stroke(cr, RoundBox(m, m + 3, w - 2 * m, h - 2 * m + 4, r), Colour{0, 0, 0, 0.08},
                       6);
        cairo_restore(cr);
        return;
    }
    if (style == "card") {
        const double m = 10, r = s.Number("radius", 34);
        const auto box = RoundBox(m, m, w - 2 * m, h - 2 * m - 4, r);
        ArtKit::SoftShadow(cr, box, 0, 5, 5, Palette::Shadow().WithAlpha(0.22));
        ArtKit::Stroke(cr, box, Colour::Hex("#E9C48F"), 6);
        ArtKit::FillVertical(cr, box, Palette::White(), Colour::Hex("#FFF6E4"), m, h - m);
        ArtKit::Rim(cr, box, 2, 0.9);
        return;
    }
    // "bar": a toned header strip with a lighter face.
    const Tone tone = Palette::Named(s.Option("tone", "orange"));
    const double m = 8, o = 5, r = s.Number("radius", 40);
    const auto box = RoundBox(m + o, m + o, w - 2 * (m + o), h - 2 * (m + o) - 6, r);
    ArtKit::Material(cr, box, tone, m, m, w - m, h - m, ArtKit::Look{o, 5, 5, 0.0, 0.6});
    const auto band =
        RoundBox(m + o + 8, m + o + 6, w - 2 * (m + o + 8), (h - 2 * m) * 0.36, r * 0.7);
    ArtKit::FillVertical(cr, band, Colour{1, 1, 1, 0.35}, Colour{1, 1, 1, 0.0}, m + o,
                         m + o + (h - 2 * m) * 0.36);
}

// The tails hang 24 lower than the band and reach 34 behind it. With h = 140 the band spans 18 to
// 100 and the tails 42 to 124, leaving 16 below for outline and shadow. Each tail ends 104 from
// its side, so they stay apart only if the sprite is wider than 208.
void FramePainter::Ribbon(cairo_t* cr, const SpriteSpec& s) {
    const Tone tone = Palette::Named(s.Option("tone", "orange"));
    const double w = s.width, h = s.height;
    const double tail = 70, top = 18, bandH = h - 58;
    // Tails first, behind the band, darker and notched.
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? 8 : w - 8;
        const double x1 = side == 0 ? tail + 34 : w - tail - 34;
        // The fifth point pulls the middle of the outer edge 26 inwards, which cuts the notch.
        const auto tailPath = [=](cairo_t* c) {
            ArtKit::Polygon(c, {{x0, top + 24},
                                {x1, top + 24},
                                {x1, top + bandH + 24},
                                {x0, top + bandH + 24},
                                {x0 + (side == 0 ? 26 : -26), top + 24 + bandH / 2}});
        };
        ArtKit::SoftShadow(cr, tailPath, 0, 4, 4, Palette::Shadow());
        ArtKit::Stroke(cr, tailPath, tone.outline, 10);
        ArtKit::FillVertical(cr, tailPath, tone.bottom, tone.bottom.Darker(0.25), top + 24,
                             top + bandH + 24);
        // The fold where the tail meets the band.
        const double fx = side == 0 ? tail : w - tail;
        // A triangle under the band's lower edge, 34 wide from the band's end to the tail's hidden
        // end and 24 deep, the drop between the two.
        const auto fold = [=](cairo_t* c) {
            ArtKit::Polygon(c, {{fx, top + bandH}, {x1, top + bandH}, {x1, top + bandH + 24}});
        };
        ArtKit::Fill(cr, fold, tone.outline.Darker(0.2));
    }
    const auto band = RoundBox(tail, top, w - 2 * tail, bandH, 22);
    ArtKit::Material(cr, band, tone, tail, top, w - tail, top + bandH,
                     ArtKit::Look{5, 4, 4, 0.0, 0.6});
    const auto shine = RoundBox(tail + 10, top + 6, w - 2 * tail - 20, bandH * 0.38, 14);
    ArtKit::FillVertical(cr, shine, Colour{1, 1, 1, 0.45}, Colour{1, 1, 1, 0.05}, top + 6,
                         top + 6 + bandH * 0.38);
}

void FramePainter::Flat(cairo_t* cr, const SpriteSpec& s) {
    ArtKit::Set(cr, Colour::Hex(s.Option("colour", "#FFFFFF")));
    const double r = s.Number("radius", 0);
    cairo_new_path(cr);
    ArtKit::RoundedRect(cr, 0, 0, s.width, s.height, r);
    cairo_fill(cr);
}

// Track and fill share one inner box, so a fill laid over a track of equal size lands inside its
// rim. With h = 40 the outer box is 36 high with radius 18 and the inner 28 with radius 14, which
// keeps the ends half circles. A part other than track paints the fill.
void FramePainter::Bar(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, m = 2;
    const double r = (h - 2 * m) / 2;
    const auto box = RoundBox(m, m, w - 2 * m, h - 2 * m, r);
    if (s.Option("part", "track") == "track") {
        ArtKit::Fill(cr, box, Colour::Hex("#8C4110").WithAlpha(0.85));
        const auto inner = RoundBox(m + 4, m + 4, w - 2 * m - 8, h - 2 * m - 8, r - 4);
        ArtKit::FillVertical(cr, inner, Colour::Hex("#C9925A"), Colour::Hex("#E9C291"), m + 4,
                             h - m - 4);
        return;
    }
    const Tone tone = Palette::Named(s.Option("tone", "green"));
    const auto inner = RoundBox(m + 4, m + 4, w - 2 * m - 8, h - 2 * m - 8, r - 4);
    ArtKit::FillVertical(cr, inner, tone.top, tone.bottom, m + 4, h - m - 4);
    const auto shine = RoundBox(m + 10, m + 7, w - 2 * m - 20, (h - 2 * m) * 0.28, r * 0.4);
    ArtKit::Fill(cr, shine, Colour{1, 1, 1, 0.55});
}

void FramePainter::MenuButton(cairo_t* cr, const SpriteSpec& s) {
    const bool selected = s.Option("state", "normal") == "selected";
    const double w = s.width, h = s.height, m = 8, o = 5, r = 46;
    const Tone tone =
        selected ? Palette::Named("orange")
                 : Tone{Colour::Hex("#F9DDAA"), Colour::Hex("#EDBE7C"), Colour::Hex("#C98B4A")};
    // Ends 8 above lipBody, whose dark fill shows there as the lip: at h = 120 they end at 99 and
    // 107. Both states use these boxes, so selecting does not move the shape.
    const auto body = RoundBox(m + o, m + o, w - 2 * (m + o), h - 2 * (m + o) - 8, r);
    const auto lipBody = RoundBox(m + o, m + o, w - 2 * (m + o), h - 2 * (m + o), r);
    ArtKit::SoftShadow(cr, lipBody, 0, 3, 4, Palette::Shadow().WithAlpha(selected ? 0.3 : 0.18));
    ArtKit::Stroke(cr, lipBody, tone.outline, o * 2);
    ArtKit::Fill(cr, lipBody, tone.bottom.Darker(0.18));
    ArtKit::FillVertical(cr, body, tone.top, tone.bottom, m + o, h - m - o - 8);
    ArtKit::Rim(cr, body, 2.5, 0.6);
    if (selected) {
        const auto band = RoundBox(m + o + 10, m + o + 6, w - 2 * (m + o + 10), h * 0.30, r * 0.6);
        ArtKit::FillVertical(cr, band, Colour{1, 1, 1, 0.5}, Colour{1, 1, 1, 0.05}, m + o + 6,
                             m + o + 6 + h * 0.30);
    }
}

// Today is a ring without a fill, so it can lie over another cell; a state not named here paints
// the flash.
void FramePainter::DayCell(cairo_t* cr, const SpriteSpec& s) {
    const std::string state = s.Option("state", "normal");
    const double w = s.width, h = s.height, m = 6, r = 26;
    const auto box = RoundBox(m, m, w - 2 * m, h - 2 * m - 3, r);
    if (state == "normal" || state == "future") {
        const bool future = state == "future";
        ArtKit::SoftShadow(cr, box, 0, 3, 2, Palette::Shadow().WithAlpha(future ? 0.08 : 0.16));
        ArtKit::Stroke(cr, box, Colour::Hex(future ? "#E3DDD4" : "#EBC68F"), 4);
        ArtKit::FillVertical(cr, box, Colour::Hex(future ? "#F7F4EF" : "#FFFCF2"),
                             Colour::Hex(future ? "#ECE7E0" : "#FCE9C6"), m, h - m);
        ArtKit::Rim(cr, box, 2, 0.9);
        return;
    }
    if (state == "select") {
        const Tone tone = Palette::Named("orange");
        ArtKit::Material(cr, box, tone, m, m, w - m, h - m, ArtKit::Look{3, 3, 3, 0.35, 0.5});
        return;
    }
    if (state == "today") {
        const auto ring = RoundBox(m + 2, m + 2, w - 2 * m - 4, h - 2 * m - 7, r - 2);
        ArtKit::Stroke(cr, ring, Colour::Hex("#FF8A1F"), 6);
        ArtKit::Stroke(cr, ring, Colour{1, 1, 1, 0.8}, 1.5);
        return;
    }
    // "flash": a soft white burst for the finish animation.
    ArtKit::FillRadial(cr, box, Colour{1, 1, 1, 0.95}, Colour{1, 0.95, 0.7, 0.0}, w / 2, h / 2,
                       w * 0.62);
}

// The knob moves between the centres of the track's round ends. With h = 60, r is 24, the track
// spans 6 to 52 and the knob, radius 18, sits at y = 29, half-way down.
void FramePainter::Toggle(cairo_t* cr, const SpriteSpec& s) {
    const bool on = s.Option("state", "on") == "on";
    const double w = s.width, h = s.height, m = 6;
    const double r = (h - 2 * m) / 2;
    const auto track = RoundBox(m, m, w - 2 * m, h - 2 * m - 2, r);
    const Tone tone = Palette::Named(on ? "green" : "grey");
    ArtKit::Stroke(cr, track, tone.outline, 6);
    ArtKit::FillVertical(cr, track, tone.bottom.Darker(0.1), tone.top, m, h - m);
    const double kr = r - 6;
    const double kx = on ? w - m - r : m + r, ky = m + r - 1;
    const auto knob = [=](cairo_t* c) { ArtKit::Circle(c, kx, ky, kr); };
    ArtKit::SoftShadow(cr, knob, 0, 3, 3, Palette::Shadow());
    ArtKit::FillVertical(cr, knob, Palette::White(), Colour::Hex("#EDE7DD"), ky - kr, ky + kr);
    ArtKit::Stroke(cr, knob, Colour{0, 0, 0, 0.12}, 2);
    if (on) {
        // Centred on m + r, the end the knob has left, since 0.35 r plus half of 1.3 r is r.
        GlyphPainter::Draw(cr, "tick", m + r * 0.35, m + r * 0.35, r * 1.3, Colour{1, 1, 1, 0.95});
    }
}

void FramePainter::Veil(cairo_t* cr, const SpriteSpec& s) {
    const Colour c = Colour::Hex(s.Option("colour", "#FFFFFF73"));
    ArtKit::Fill(cr, RoundBox(0, 0, s.width, s.height, s.Number("radius", 28)), c);
}

void FramePainter::Frame(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, m = 8, thick = s.Number("thick", 22);
    const double r = s.Number("radius", 40);
    // The window is cut with the clear operator, so the frame is built in a group; cutting
    // directly on the context would also wipe what was painted there before.
    cairo_push_group(cr);
    const auto outer = RoundBox(m, m, w - 2 * m, h - 2 * m - 4, r);
    ArtKit::SoftShadow(cr, outer, 0, 5, 5, Palette::Shadow());
    ArtKit::Stroke(cr, outer, Palette::Outline(), 8);
    ArtKit::FillVertical(cr, outer, Colour::Hex("#FFF3D6"), Colour::Hex("#F6CF8E"), m, h - m);
    ArtKit::Rim(cr, outer, 2.5, 0.7);
    const auto inner = RoundBox(m + thick, m + thick, w - 2 * (m + thick), h - 2 * (m + thick) - 4,
                                r - thick * 0.6);
    ArtKit::Stroke(cr, inner, Colour::Hex("#C98B4A"), 6);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    inner(cr);
    cairo_fill(cr);
    // Popping also brings back the state saved by the push, so the paint runs with the earlier
    // operator, not with clear.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void FramePainter::Bubble(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, m = 8, tailH = 34, r = 40;
    // Body and tail form one path, so they share shadow and outline. The tail overlaps the body by
    // 6, and the fill hides the outline pieces crossing the join. Its base, 52 to 100, and its tip
    // at 44 are fixed from the left whatever the width.
    const auto shape = [=](cairo_t* c) {
        ArtKit::RoundedRect(c, m, m, w - 2 * m, h - 2 * m - tailH, r);
        ArtKit::Polygon(
            c, {{m + 44, h - m - tailH - 6}, {m + 92, h - m - tailH - 6}, {m + 36, h - m}});
    };
    ArtKit::SoftShadow(cr, shape, 0, 5, 5, Palette::Shadow());
    ArtKit::Stroke(cr, shape, Palette::Outline(), 10);
    ArtKit::Fill(cr, shape, Palette::White());
    ArtKit::FillVertical(cr, RoundBox(m, m, w - 2 * m, h - 2 * m - tailH, r), Palette::White(),
                         Palette::Paper(), m, h - m - tailH);
}

void FramePainter::Placeholder(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height;
    const auto box = RoundBox(0, 0, w, h, s.Number("radius", 18));
    ArtKit::FillVertical(cr, box, Colour::Hex("#FFF4DC"), Colour::Hex("#F7DDB0"), 0, h);
    cairo_save(cr);
    cairo_new_path(cr);
    box(cr);
    cairo_clip(cr);
    ArtKit::Set(cr, Colour{1, 1, 1, 0.35});
    // Each stripe climbs at 45 degrees from the bottom edge to the top. Starting at -h puts the
    // first upper end on the top left corner, so no gap is left there: 200 by 100 gives x from
    // -100 to 188, nine stripes.
    for (double x = -h; x < w; x += 36) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h, 0);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    const double g = std::min(w, h) * 0.46;
    GlyphPainter::Draw(cr, "pictures", (w - g) / 2, (h - g) / 2, g,
                       Colour::Hex("#D9A464").WithAlpha(0.9));
}

}  // namespace uiart
