/*
 * Paints small interface icons with cairo, taking the size and options of each from a SpriteSpec.
 * A method typically reads its options with fallbacks, derives its geometry from the sprite's
 * width and height, and wraps the shape in a path function that the ArtKit helpers can run several
 * times for shadow, outline, fill and shine. Layers go down from back to front, so the order of
 * the calls decides what stays visible. Symbols such as the tick or the play mark come from
 * GlyphPainter. The methods share no state and can be called in any order; transforms, clips and
 * dashes are set between a save and a restore.
 */
#include "uiart/IconPainter.h"

#include <algorithm>
#include <cmath>

#include "cairokit/CairoFontCaches.h"
#include "uiart/ArtKit.h"
#include "uiart/GlyphPainter.h"
#include "uiart/Palette.h"

namespace uiart {

namespace {

// Twinkle used by Logo and NoAdsArt; the second radius follows the first at 28 percent, so the
// star keeps its shape at every size.
void Sparkle(cairo_t* cr, double cx, double cy, double r, const Colour& c) {
    ArtKit::Fill(
        cr, [=](cairo_t* k) { ArtKit::Star(k, cx, cy, r, r * 0.28, 4); }, c);
}

}  // namespace

void IconPainter::RoundButton(cairo_t* cr, const SpriteSpec& s) {
    const Tone tone = Palette::Named(s.Option("tone", "orange"));
    const double w = s.width, h = s.height, m = 7, o = 5, lip = 8;
    // The radius must leave room for margin, outline and lip. For a 96 by 96 sprite the width
    // allows 72 and the height 64, so r is 32 and cy is 44; the lip then ends at 44 + 8 + 32 = 84,
    // and the 5 pixel outline reaches 89, exactly the margin of 7 from the edge.
    const double r = std::min(w - 2 * (m + o), h - 2 * (m + o) - lip) / 2;
    const double cx = w / 2, cy = m + o + r;
    const auto face = [=](cairo_t* c) { ArtKit::Circle(c, cx, cy, r); };
    const auto body = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        // Going from pi to 0, cairo adds a full turn to the end angle, so this arc runs over the
        // top half. The second arc is the bottom half moved down by the lip, and the lines cairo
        // adds between them become the straight sides.
        cairo_arc(c, cx, cy, r, M_PI, 0);
        cairo_arc(c, cx, cy + lip, r, 0, M_PI);
        cairo_close_path(c);
    };
    ArtKit::SoftShadow(cr, body, 0, 4, 4, Palette::Shadow());
    // The stroke is centred on the path and the fill that follows hides its inner half, so a width
    // of o * 2 leaves an outline of o pixels.
    ArtKit::Stroke(cr, body, tone.outline, o * 2);
    // The darker body goes under the face. Because the face is the same circle without the lip,
    // only the lower crescent of this colour stays visible and reads as the button's thickness.
    ArtKit::Fill(cr, body, tone.bottom.Darker(0.22));
    ArtKit::FillVertical(cr, face, tone.top, tone.bottom, cy - r, cy + r);
    ArtKit::Rim(cr, face, 2.5, 0.5);
    ArtKit::Gloss(cr, face, cx - r * 0.8, cy - r * 0.95, r * 1.6, r * 0.9, 0.5);
    // The glyph's side is a share of the face's diameter: with r at 32 and the default scale it is
    // 64 * 0.62, about 39.7 pixels.
    const double g = r * 2 * s.Number("glyph_scale", 0.62);
    GlyphPainter::DrawRaised(cr, s.Option("glyph", "close"), cx - g / 2, cy - g / 2, g,
                             Palette::White(), tone.outline.WithAlpha(0.55));
}

void IconPainter::Badge(cairo_t* cr, const SpriteSpec& s) {
    const Tone tone = Palette::Named(s.Option("tone", "orange"));
    const double w = s.width, h = s.height, m = 7, o = 4;
    // Any shape other than "round" falls through to the rounded square.
    const bool round = s.Option("shape", "square") == "round";
    const auto face = [=](cairo_t* c) {
        if (round) {
            ArtKit::Circle(c, w / 2, h / 2 - 2, std::min(w, h) / 2 - m - o);
        } else {
            ArtKit::RoundedRect(c, m + o, m + o, w - 2 * (m + o), h - 2 * (m + o) - 4,
                                std::min(w, h) * 0.26);
        }
    };
    ArtKit::Material(cr, face, tone, m, m, w - m, h - m, ArtKit::Look{o, 3, 3, 0.45, 0.45});
    const double g = std::min(w, h) * s.Number("glyph_scale", 0.56);
    // The face's centre lies 2 pixels above the sprite's centre in both shapes: the circle is
    // moved up directly, the square is 4 pixels shorter at the bottom. The glyph takes the same
    // shift to stay centred on it.
    GlyphPainter::DrawRaised(cr, s.Option("glyph", "star"), (w - g) / 2, (h - g) / 2 - 2, g,
                             Palette::White(), tone.outline.WithAlpha(0.5));
}

void IconPainter::Glyph(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, g = std::min(w, h) * s.Number("scale", 0.9);
    const Colour c = Colour::Hex(s.Option("colour", "#FFFFFF"));
    const std::string name = s.Option("glyph", "star");
    // The shade is on unless the option holds something other than "soft". It has to be drawn
    // first so the glyph covers it, and its offset scales with the glyph: at 100 by 100, g is 90
    // and the copy sits 3.6 pixels lower.
    if (s.Option("shade", "soft") == "soft") {
        GlyphPainter::Draw(cr, name, (w - g) / 2, (h - g) / 2 + g * 0.04, g,
                           Colour::Hex("#5A2A0A").WithAlpha(0.22));
    }
    GlyphPainter::Draw(cr, name, (w - g) / 2, (h - g) / 2, g, c);
}

void IconPainter::VideoMark(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, m = 6;
    const Tone tone = Palette::Named("purple");
    // The box spans 9 to h - 11 vertically, so it sits a little high in the sprite and leaves more
    // room below than above.
    const auto body = [=](cairo_t* c) {
        ArtKit::RoundedRect(c, m + 3, m + 3, w - 2 * m - 6, h - 2 * m - 8, 16);
    };
    ArtKit::Material(cr, body, tone, m, m, w - m, h - m, ArtKit::Look{3.5, 3, 3, 0.5, 0.4});
    const double g = (h - 2 * m) * 0.62;
    GlyphPainter::DrawRaised(cr, "play", w / 2 - g / 2 + 2, h / 2 - g / 2 - 3, g, Palette::White(),
                             tone.outline.WithAlpha(0.5));
}

void IconPainter::Lock(cairo_t* cr, const SpriteSpec& s) {
    // The lock is laid out on a 96 by 110 grid. The smaller ratio keeps its proportions and the
    // translation centres what is left over: a 192 by 110 sprite gives k = 1 and a shift of 48 to
    // the right. All coordinates below are grid units.
    const double k = std::min(s.width / 96.0, s.height / 110.0);
    cairo_save(cr);
    cairo_translate(cr, (s.width - 96 * k) / 2, (s.height - 110 * k) / 2);
    cairo_scale(cr, k, k);
    const Tone metal = Palette::Named("silver");
    const Tone body = Palette::Named(s.Option("tone", "gold"));
    const auto shackle = [](cairo_t* c) {
        cairo_move_to(c, 28, 52);
        cairo_line_to(c, 28, 38);
        cairo_arc(c, 48, 38, 20, M_PI, 2 * M_PI);
        cairo_line_to(c, 68, 52);
    };
    // Three strokes of one open path, widest first, build the metal bar: 22 under 13 leaves 4.5
    // units of outline on each side, and the thin white line is the shine. The cut ends at y = 52
    // are hidden by the box, which starts at 46 and is painted later.
    ArtKit::Stroke(cr, shackle, metal.outline, 22);
    ArtKit::Stroke(cr, shackle, metal.bottom, 13);
    ArtKit::Stroke(cr, shackle, Colour{1, 1, 1, 0.6}, 4);
    const auto box = [](cairo_t* c) { ArtKit::RoundedRect(c, 14, 46, 68, 52, 14); };
    ArtKit::Material(cr, box, body, 14, 46, 82, 98, ArtKit::Look{5, 4, 4, 0.5, 0.4});
    ArtKit::Fill(
        cr,
        [](cairo_t* c) {
            // Circle and slot go into a single fill. They overlap from y = 66 to 74, and together
            // they form one keyhole shape.
            ArtKit::Circle(c, 48, 66, 8);
            ArtKit::RoundedRect(c, 44.5, 66, 7, 17, 3);
        },
        body.outline);
    cairo_restore(cr);
}

void IconPainter::Dot(cairo_t* cr, const SpriteSpec& s) {
    // Taking 5 off the radius leaves space for the white ring: in a 40 by 40 sprite r is 15, the 6
    // pixel stroke reaches 18, and 2 pixels stay clear. The red fill then covers the stroke's
    // inner half.
    const double cx = s.width / 2.0, cy = s.height / 2.0, r = std::min(s.width, s.height) / 2.0 - 5;
    const auto p = [=](cairo_t* c) { ArtKit::Circle(c, cx, cy, r); };
    ArtKit::Stroke(cr, p, Palette::White(), 6);
    ArtKit::FillVertical(cr, p, Colour::Hex("#FF6B6B"), Colour::Hex("#E0243A"), cy - r, cy + r);
    ArtKit::Fill(
        cr, [=](cairo_t* c) { ArtKit::Ellipse(c, cx - r * 0.3, cy - r * 0.4, r * 0.35, r * 0.2); },
        Colour{1, 1, 1, 0.6});
}

void IconPainter::CheckBox(cairo_t* cr, const SpriteSpec& s) {
    // Every value except "on" gives the empty box, which is also the result when the option is
    // absent.
    const bool on = s.Option("state", "off") == "on";
    const double w = s.width, h = s.height, m = 7;
    const auto box = [=](cairo_t* c) {
        ArtKit::RoundedRect(c, m, m, w - 2 * m, h - 2 * m - 3, 16);
    };
    if (on) {
        ArtKit::Material(cr, box, Palette::Named("green"), m, m, w - m, h - m,
                         ArtKit::Look{4, 3, 3, 0.4, 0.4});
        const double g = (w - 2 * m) * 0.8;
        GlyphPainter::DrawRaised(cr, "tick", (w - g) / 2, (h - g) / 2 - 2, g, Palette::White(),
                                 Palette::Named("green").outline.WithAlpha(0.6));
        return;
    }
    ArtKit::Stroke(cr, box, Colour::Hex("#C98B4A"), 8);
    ArtKit::Fill(cr, box, Palette::White());
    cairo_save(cr);
    // The clip takes whatever path is current, so earlier leftovers have to be dropped before the
    // box is added.
    cairo_new_path(cr);
    box(cr);
    cairo_clip(cr);
    // Inner shadow of the empty box: a frame shifted 4 pixels down is stroked through the clip.
    // Its top band falls inside the box and its sides show by half, while its bottom edge lies at
    // h - m + 4, below the box's end at h - m - 3, and is cut off entirely.
    ArtKit::Stroke(
        cr, [=](cairo_t* c) { ArtKit::RoundedRect(c, m, m + 4, w - 2 * m, h - 2 * m, 16); },
        Colour{0, 0, 0, 0.10}, 6);
    cairo_restore(cr);
}

void IconPainter::Tick(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, g = std::min(w, h);
    const Tone tone = Palette::Named(s.Option("tone", "green"));
    const double x = (w - g) / 2, y = (h - g) / 2;
    // Drawn before the scaling starts, so the 3 is in sprite pixels; inside the scaled block it
    // would mean three times the tick's size.
    GlyphPainter::Draw(cr, "tick", x, y + 3, g, Palette::Shadow());
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // From here on the tick lives in a unit square, and line widths are shares of g. At g = 100
    // the strokes of 0.28 and 0.17 are 28 and 17 pixels wide, which leaves 5.5 pixels of outline
    // on each side.
    cairo_scale(cr, g, g);
    const auto path = [](cairo_t* c) {
        cairo_move_to(c, 0.18, 0.52);
        cairo_line_to(c, 0.40, 0.74);
        cairo_line_to(c, 0.82, 0.28);
    };
    ArtKit::Stroke(cr, path, tone.outline, 0.28);
    ArtKit::Stroke(cr, path, tone.bottom, 0.17);
    ArtKit::Stroke(
        cr,
        [](cairo_t* c) {
            cairo_move_to(c, 0.20, 0.50);
            cairo_line_to(c, 0.38, 0.68);
        },
        tone.top, 0.06);
    cairo_restore(cr);
}

void IconPainter::Spinner(cairo_t* cr, const SpriteSpec& s) {
    // The frame option counts from 1, so frame 1 puts the head on dot 0 at the top. Frame 13 would
    // look the same as frame 1, so twelve frames close the loop.
    const int frame = static_cast<int>(s.Number("frame", 1)) - 1;
    const int dots = 12;
    const double w = s.width, h = s.height, cx = w / 2, cy = h / 2;
    const double R = std::min(w, h) / 2 - 14;
    const Tone tone = Palette::Named("orange");
    for (int i = 0; i < dots; ++i) {
        // The head dot leads clockwise; the ones behind it shrink and fade.
        const int age = ((frame - i) % dots + dots) % dots;
        // Runs from 1 for the head down to 1/12 for the oldest dot, so the radius falls from 12 to
        // about 5.6 and never reaches zero.
        const double t = 1.0 - age / static_cast<double>(dots);
        // The angle starts at the top, and since y grows downwards, rising angles move clockwise.
        const double a = -M_PI / 2 + i * 2 * M_PI / dots;
        const double x = cx + R * std::cos(a), y = cy + R * std::sin(a);
        const double r = 5 + 7 * t;
        const auto p = [=](cairo_t* c) { ArtKit::Circle(c, x, y, r); };
        ArtKit::Stroke(cr, p, Palette::White().WithAlpha(0.35 + 0.6 * t), 5);
        ArtKit::FillVertical(cr, p, tone.top.WithAlpha(0.3 + 0.7 * t),
                             tone.bottom.WithAlpha(0.3 + 0.7 * t), y - r, y + r);
    }
}

void IconPainter::Logo(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height;
    const std::string text = s.Option("text", "Pictavo");
    const double size = h * 0.52;
    cairo_save(cr);
    cairokit::CairoFontCaches::ReleaseAtExit();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Long text is shrunk to leave 60 pixels free across the width, and short text is never
    // enlarged. For a width of 600 and an advance of 675 the scale is 540 / 675 = 0.8.
    const double scale = std::min(1.0, (w - 60) / ext.x_advance);
    // Centres the visible ink, not the advance: the bearings are the ink's offset from the text
    // origin, so they are taken out again. The vertical bearing is normally negative because the
    // ink rises above the baseline, which puts ty below the middle.
    const double tx = (w - ext.width * scale) / 2 - ext.x_bearing * scale;
    const double ty = h * 0.5 - (ext.height / 2 + ext.y_bearing) * scale;
    const auto path = [&](cairo_t* c) {
        // Restoring the context undoes the transform but keeps the path, which is not part of the
        // saved state. The letters are therefore scaled while the stroke widths below stay in
        // sprite pixels.
        cairo_save(c);
        cairo_translate(c, tx, ty);
        cairo_scale(c, scale, scale);
        cairo_move_to(c, 0, 0);
        cairo_text_path(c, text.c_str());
        cairo_restore(c);
    };
    ArtKit::SoftShadow(cr, path, 0, 7, 5, Palette::Shadow());
    ArtKit::Stroke(cr, path, Palette::Outline(), 22);
    ArtKit::Stroke(cr, path, Palette::White(), 10);
    ArtKit::FillVertical(cr, path, Colour::Hex("#FFD45A"), Colour::Hex("#FF7A2B"), ty - size * 0.75,
                         ty + 4);
    ArtKit::Gloss(cr, path, tx, ty - size * 0.78, ext.width * scale, size * 0.42, 0.55);
    cairo_restore(cr);
    // Two little picture frames leaning on the last letter: the two pictures of the game.
    const double fx = w - 70, fy = 18;
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, fx + i * 16, fy + i * 12);
        // The first frame leans clockwise by 0.25 and the second the other way by 0.10. Each is
        // drawn around its own origin so that it turns about its centre, and the second overlaps
        // the first.
        cairo_rotate(cr, 0.25 - i * 0.35);
        const auto frame = [](cairo_t* c) { ArtKit::RoundedRect(c, -22, -17, 44, 34, 7); };
        ArtKit::Stroke(cr, frame, Palette::Outline(), 8);
        ArtKit::FillVertical(cr, frame, Colour::Hex("#9BE2FF"), Colour::Hex("#5BB8F0"), -17, 17);
        ArtKit::Fill(
            cr,
            [](cairo_t* c) {
                ArtKit::Polygon(c, {{-18, 14}, {-4, -2}, {6, 8}, {12, 2}, {18, 14}});
            },
            Colour::Hex(i == 0 ? "#58C23A" : "#FF6FA3"));
        cairo_restore(cr);
    }
    Sparkle(cr, 34, 30, 14, Colour::Hex("#FFE066"));
    Sparkle(cr, 56, h - 34, 9, Palette::White());
}

void IconPainter::Finger(cairo_t* cr, const SpriteSpec& s) {
    const std::string pose = s.Option("pose", "point");
    // Same fitting as in Lock, here on a 130 by 170 grid.
    const double k = std::min(s.width / 130.0, s.height / 170.0);
    cairo_save(cr);
    cairo_translate(cr, (s.width - 130 * k) / 2, (s.height - 170 * k) / 2);
    cairo_scale(cr, k, k);
    const Tone skin{Colour::Hex("#FFF1E4"), Colour::Hex("#FFD2B0"), Colour::Hex("#8C4110")};
    const Tone cuff = Palette::Named("blue");
    const ArtKit::Look look{5, 4, 3, 0.0, 0.0};
    // Fingers as rounded capsules from a knuckle point along an angle.
    const auto capsule = [](double x, double y, double len, double wid, double angle) {
        // The values are captured by copy because the returned function outlives this call. The
        // box reaches wid / 2 below the knuckle and has that same corner radius, so the round end
        // is centred on the knuckle and turning the finger keeps the joint in place. For the
        // "point" pose, 66 units at -0.10 from (60, 78) put the tip near (53, 12).
        return [=](cairo_t* c) {
            cairo_save(c);
            cairo_translate(c, x, y);
            cairo_rotate(c, angle);
            ArtKit::RoundedRect(c, -wid / 2, -len, wid, len + wid / 2, wid / 2);
            cairo_restore(c);
        };
    };
    std::vector<ArtKit::Path> fingers;
    ArtKit::Path thumb;
    if (pose == "point") {
        fingers.push_back(capsule(60, 78, 66, 26, -0.10));
        thumb = capsule(40, 106, 30, 24, -1.0);
    } else {
        // Index finger and thumb: wide apart for the spread, tips together for the pinch.
        const bool spread = pose == "spread";
        // A pose that is neither "point" nor "spread" ends up here as the pinch.
        fingers.push_back(capsule(56, 80, 62, 25, spread ? -0.42 : -0.10));
        thumb = capsule(spread ? 84 : 88, 96, spread ? 46 : 48, 25, spread ? 0.72 : 0.34);
    }
    const auto palm = [](cairo_t* c) { ArtKit::RoundedRect(c, 34, 70, 68, 66, 26); };
    const auto sleeve = [](cairo_t* c) { ArtKit::RoundedRect(c, 36, 128, 64, 34, 10); };
    // Captures by reference, so the fingers and the thumb must be set before the first use below.
    const auto hand = [&](cairo_t* c) {
        for (const auto& f : fingers) f(c);
        palm(c);
        thumb(c);
    };
    ArtKit::SoftShadow(
        cr,
        [&](cairo_t* c) {
            hand(c);
            sleeve(c);
        },
        3, 5, 4, Palette::Shadow());
    // One outline around the whole hand, then the fills, so no seam shows where parts meet.
    ArtKit::Stroke(cr, hand, skin.outline, 10);
    // One gradient over the full height, down to the palm's lower edge at 136, gives neighbouring
    // parts the same colour at the same height.
    ArtKit::FillVertical(cr, hand, skin.top, skin.bottom, 0, 136);
    // Two creases on the palm, 14 units apart, hint at the folded fingers. They come after the
    // fill, which would otherwise cover them.
    for (int i = 0; i < 2; ++i) {
        ArtKit::Stroke(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, 72 + i * 3, 96 + i * 14);
                cairo_line_to(c, 92, 96 + i * 14);
            },
            skin.outline.WithAlpha(0.5), 4);
    }
    // Painted after the hand so that the cuff, starting at 128, hides the palm's lower edge at
    // 136.
    ArtKit::Material(cr, sleeve, cuff, 36, 128, 100, 162, look);
    ArtKit::Fill(
        cr, [](cairo_t* c) { ArtKit::RoundedRect(c, 42, 132, 52, 7, 3); }, Colour{1, 1, 1, 0.45});
    cairo_restore(cr);
}

void IconPainter::Picture(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, m = 8, o = 5;
    const auto box = [=](cairo_t* c) {
        ArtKit::RoundedRect(c, m + o, m + o, w - 2 * (m + o), h - 2 * (m + o) - 4, 22);
    };
    ArtKit::SoftShadow(cr, box, 0, 4, 4, Palette::Shadow());
    ArtKit::Stroke(cr, box, Palette::Outline(), o * 2);
    ArtKit::FillVertical(cr, box, Colour::Hex("#BDEBFF"), Colour::Hex("#7CCBF5"), m, h - m);
    cairo_save(cr);
    cairo_new_path(cr);
    // Everything up to the restore is clipped to the box. The hills run out to the sprite's edges
    // and would otherwise spill over the rounded corners and the outline.
    box(cr);
    cairo_clip(cr);
    ArtKit::Fill(
        cr, [=](cairo_t* c) { ArtKit::Circle(c, w * 0.70, h * 0.34, w * 0.10); },
        Colour::Hex("#FFE066"));
    ArtKit::Fill(
        cr, [=](cairo_t* c) { ArtKit::Ellipse(c, w * 0.28, h * 0.30, w * 0.14, h * 0.06); },
        Colour{1, 1, 1, 0.9});
    ArtKit::FillVertical(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, 0, h);
            cairo_line_to(c, 0, h * 0.72);
            cairo_curve_to(c, w * 0.25, h * 0.48, w * 0.45, h * 0.52, w * 0.62, h * 0.70);
            cairo_curve_to(c, w * 0.75, h * 0.60, w * 0.9, h * 0.60, w, h * 0.68);
            cairo_line_to(c, w, h);
            cairo_close_path(c);
        },
        Colour::Hex("#8EE05A"), Colour::Hex("#3FA33A"), h * 0.5, h);
    cairo_restore(cr);
    ArtKit::Gloss(cr, box, m, m, w - 2 * m, (h - 2 * m) * 0.4, 0.35);
}

void IconPainter::Hole(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, cx = w / 2, cy = h / 2;
    const double r = std::min(w, h) / 2 * s.Number("hole", 0.74);
    // The veil is built on a separate transparent layer. Cutting the hole directly in the target
    // would also erase what had been drawn there before.
    cairo_push_group(cr);
    ArtKit::Set(cr, Colour::Hex(s.Option("colour", "#1A0C04B8")));
    cairo_paint(cr);
    // Soft edge: the cut fades out over the last few pixels.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r - 10, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    // This operator removes the target in proportion to the source's alpha; the gradient's colour
    // has no effect.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_new_path(cr);
    ArtKit::Circle(cr, cx, cy, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so only ours is dropped here.
    cairo_pattern_destroy(p);
    // Ending the group also restores the graphics state saved when it began, so the final paint
    // uses the caller's operator again.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void IconPainter::DashRing(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 14;
    const auto ring = [=](cairo_t* c) { ArtKit::Circle(c, cx, cy, r); };
    ArtKit::Stroke(cr, ring, Colour::Hex("#FFD23F").WithAlpha(0.35), 22);
    cairo_save(cr);
    const double dash[] = {22, 14};
    // The dash is set after the soft band, which stays unbroken, and the restore keeps it from
    // leaking into later strokes. One period is 36 pixels: at 200 by 200 the radius is 86 and the
    // circumference about 540, almost exactly 15 periods. Other sizes can leave a cut dash where
    // the ring closes.
    cairo_set_dash(cr, dash, 2, 0);
    ArtKit::Stroke(cr, ring, Palette::White(), 8);
    cairo_restore(cr);
}

void IconPainter::Arrow(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height;
    const Tone tone = Palette::Named(s.Option("tone", "yellow"));
    const auto p = [=](cairo_t* c) {
        // Seven points, clockwise from the shaft's top left and mirrored about the middle; as
        // fractions of the sprite they stretch with it.
        ArtKit::Polygon(c, {{w * 0.36, h * 0.10},
                            {w * 0.64, h * 0.10},
                            {w * 0.64, h * 0.46},
                            {w * 0.86, h * 0.46},
                            {w * 0.5, h * 0.88},
                            {w * 0.14, h * 0.46},
                            {w * 0.36, h * 0.46}});
    };
    ArtKit::Material(cr, p, tone, 0, h * 0.1, w, h * 0.88, ArtKit::Look{5, 4, 3, 0.45, 0.0});
}

void IconPainter::Slash(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, m = 16;
    const auto p = [=](cairo_t* c) {
        cairo_move_to(c, w - m, m);
        cairo_line_to(c, m, h - m);
    };
    // Widest stroke first: 22, 15 and 9 leave 3.5 pixels of white and 3 of dark red on each side
    // of the bright core. The margin of 16 leaves room for half of the widest stroke.
    ArtKit::Stroke(cr, p, Palette::White(), 22);
    ArtKit::Stroke(cr, p, Colour::Hex("#9E2231"), 15);
    ArtKit::Stroke(cr, p, Colour::Hex("#F2404F"), 9);
}

void IconPainter::NoAdsArt(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height;
    const Tone tv = Palette::Named("purple");
    const double sx = w * 0.16, sy = h * 0.14, sw = w * 0.68, sh = h * 0.56;
    const auto screen = [=](cairo_t* c) { ArtKit::RoundedRect(c, sx, sy, sw, sh, 26); };
    const auto stand = [=](cairo_t* c) {
        ArtKit::RoundedRect(c, w / 2 - 14, sy + sh - 4, 28, h * 0.12, 6);
        ArtKit::RoundedRect(c, w / 2 - 50, sy + sh + h * 0.10, 100, 18, 9);
    };
    // The stand goes first because its post starts 4 pixels above the screen's lower edge, and the
    // screen hides that joint.
    ArtKit::Material(cr, stand, tv, w / 2 - 50, sy + sh, w / 2 + 50, sy + sh + h * 0.2,
                     ArtKit::Look{5, 4, 3, 0.0, 0.0});
    ArtKit::Material(cr, screen, tv, sx, sy, sx + sw, sy + sh, ArtKit::Look{6, 6, 5, 0.45, 0.4});
    ArtKit::Text(cr, "AD", w / 2, sy + sh / 2, sh * 0.42, Palette::White(), tv.outline, 4);
    // The prohibition ring over the screen.
    const double r = std::min(w, h) * 0.40;
    const auto ring = [=](cairo_t* c) { ArtKit::Circle(c, w / 2, sy + sh / 2, r); };
    const auto bar = [=](cairo_t* c) {
        // An offset of 0.7 r on both axes puts the ends about 0.99 r from the centre, so the bar
        // finishes within the ring's own line.
        cairo_move_to(c, w / 2 - r * 0.7, sy + sh / 2 - r * 0.7);
        cairo_line_to(c, w / 2 + r * 0.7, sy + sh / 2 + r * 0.7);
    };
    // The two lambdas have different types, so both are turned into ArtKit::Path to share one
    // list. All strokes of the ring are done before the bar, which therefore lies on top where
    // they meet.
    for (const auto& part : {ArtKit::Path(ring), ArtKit::Path(bar)}) {
        ArtKit::Stroke(cr, part, Palette::White(), 30);
        ArtKit::Stroke(cr, part, Colour::Hex("#9E2231"), 22);
        ArtKit::Stroke(cr, part, Colour::Hex("#F2404F"), 14);
    }
    Sparkle(cr, w * 0.1, h * 0.16, 14, Colour::Hex("#FFE066"));
    Sparkle(cr, w * 0.9, h * 0.78, 11, Colour::Hex("#FFE066"));
}

}  // namespace uiart
