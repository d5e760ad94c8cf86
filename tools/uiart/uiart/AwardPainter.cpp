/*
 * Paints the reward and feedback sprites: hearts, crowns, trophies, medals, rings, faces and light
 * effects. A painter reads its variant and size from the SpriteSpec, describes its shapes as path
 * callbacks and passes them to ArtKit from back to front, usually shadow, wide outline, gradient,
 * then highlights. Outlines are stroked before the fill, which hides their inner half, so changing
 * that order changes how thick they look. Callbacks take their geometry from the enclosing
 * painter, and painters that scale the context save and restore it around their work.
 */
#include "uiart/AwardPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "uiart/ArtKit.h"
#include "uiart/GlyphPainter.h"
#include "uiart/Palette.h"

namespace uiart {

namespace {

// Stands in for the palette tone when Crown, Star or TipsIcon has a state other than "on".
const Tone kGrey{Colour::Hex("#E6E1DA"), Colour::Hex("#BDB5AA"), Colour::Hex("#8F877C")};

// The inner radius of 0.28 pulls the sides in hard, giving four thin rays: r = 10 puts the tips at
// 10 and the notches at 2.8.
void Sparkle(cairo_t* cr, double cx, double cy, double r, const Colour& c) {
    ArtKit::Fill(
        cr, [=](cairo_t* k) { ArtKit::Star(k, cx, cy, r, r * 0.28, 4); }, c);
}

// One of twelve month emblems, white, on a cup's medallion.
void MonthEmblem(cairo_t* cr, int month, double cx, double cy, double r, const Colour& c) {
    // GlyphPainter takes a top-left corner and a size, so the centre and radius are turned into a
    // box: r = 18 gives a box 36 wide.
    const auto glyph = [&](const char* name) {
        GlyphPainter::Draw(cr, name, cx - r, cy - r, 2 * r, c);
    };
    // Months 1, 6 and 8 stroke directly on the context and rely on this source. ArtKit::Fill sets
    // the colour again for itself.
    ArtKit::Set(cr, c);
    switch (month) {
        case 1:  // snowflake
            for (int i = 0; i < 3; ++i) {
                const double a = i * M_PI / 3;
                cairo_new_path(cr);
                cairo_move_to(cr, cx - r * 0.8 * std::cos(a), cy - r * 0.8 * std::sin(a));
                cairo_line_to(cr, cx + r * 0.8 * std::cos(a), cy + r * 0.8 * std::sin(a));
                cairo_set_line_width(cr, r * 0.2);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }
            ArtKit::Fill(
                cr, [&](cairo_t* k) { ArtKit::Circle(k, cx, cy, r * 0.22); }, c);
            break;
        case 2:
            ArtKit::Fill(
                cr, [&](cairo_t* k) { ArtKit::Heart(k, cx, cy, r * 1.6, r * 1.4); }, c);
            break;
        case 3:  // clover
            // The leaves sit on the diagonals. Neighbouring centres are about 0.54r apart, less
            // than the two radii of 0.36r together, so the circles merge into one clover.
            for (int i = 0; i < 4; ++i) {
                const double a = i * M_PI / 2 + M_PI / 4;
                ArtKit::Fill(
                    cr,
                    [&](cairo_t* k) {
                        ArtKit::Circle(k, cx + r * 0.38 * std::cos(a), cy + r * 0.38 * std::sin(a),
                                       r * 0.36);
                    },
                    c);
            }
            break;
        case 4:  // raindrop
            ArtKit::Fill(
                cr,
                [&](cairo_t* k) {
                    cairo_move_to(k, cx, cy - r * 0.9);
                    cairo_curve_to(k, cx + r * 0.2, cy - r * 0.4, cx + r * 0.7, cy + r * 0.05,
                                   cx + r * 0.7, cy + r * 0.35);
                    // With y growing downwards, the arc from 0 to pi runs through the bottom. It
                    // begins exactly where the right-hand curve ended and stops where the
                    // left-hand curve begins.
                    cairo_arc(k, cx, cy + r * 0.35, r * 0.7, 0, M_PI);
                    cairo_curve_to(k, cx - r * 0.7, cy + r * 0.05, cx - r * 0.2, cy - r * 0.4, cx,
                                   cy - r * 0.9);
                    cairo_close_path(k);
                },
                c);
            break;
        case 5:  // flower
            // The first petal points up. Petals overlap their neighbours but stop 0.16r short of
            // the centre, so the medallion shows through as the flower's eye.
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * M_PI / 5 - M_PI / 2;
                ArtKit::Fill(
                    cr,
                    [&](cairo_t* k) {
                        ArtKit::Circle(k, cx + r * 0.5 * std::cos(a), cy + r * 0.5 * std::sin(a),
                                       r * 0.34);
                    },
                    c);
            }
            break;
        case 6:  // sun
            // Rays start at 0.6r and their round caps reach in to 0.51r, which leaves a thin gap
            // around the disc of 0.44r.
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                cairo_new_path(cr);
                cairo_move_to(cr, cx + r * 0.6 * std::cos(a), cy + r * 0.6 * std::sin(a));
                cairo_line_to(cr, cx + r * 0.95 * std::cos(a), cy + r * 0.95 * std::sin(a));
                cairo_set_line_width(cr, r * 0.18);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }
            ArtKit::Fill(
                cr, [&](cairo_t* k) { ArtKit::Circle(k, cx, cy, r * 0.44); }, c);
            break;
        case 7:
            glyph("star");
            break;
        case 8:  // wave
            cairo_new_path(cr);
            // Each cairo_move_to opens a separate sub-path, so the single stroke after the loop
            // draws both waves without a line joining them.
            for (int row = 0; row < 2; ++row) {
                const double y = cy - r * 0.2 + row * r * 0.5;
                cairo_move_to(cr, cx - r * 0.8, y);
                cairo_curve_to(cr, cx - r * 0.4, y - r * 0.4, cx - r * 0.2, y + r * 0.3, cx, y);
                cairo_curve_to(cr, cx + r * 0.2, y - r * 0.4, cx + r * 0.4, y + r * 0.3,
                               cx + r * 0.8, y);
            }
            cairo_set_line_width(cr, r * 0.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            break;
        case 9:
            glyph("leaf");
            break;
        case 10:  // pumpkin
            // Three ellipses 0.36r apart, each 0.42r in half-width, overlap into one lobed body
            // 0.78r to either side.
            for (int i = -1; i <= 1; ++i) {
                ArtKit::Fill(
                    cr,
                    [&](cairo_t* k) {
                        ArtKit::Ellipse(k, cx + i * r * 0.36, cy + r * 0.1, r * 0.42, r * 0.6);
                    },
                    c);
            }
            ArtKit::Fill(
                cr,
                [&](cairo_t* k) {
                    ArtKit::RoundedRect(k, cx - r * 0.1, cy - r * 0.85, r * 0.2, r * 0.4, r * 0.08);
                },
                c);
            break;
        case 11:  // mushroom
            ArtKit::Fill(
                cr,
                [&](cairo_t* k) {
                    // The arc from pi to two pi is the upper half, and closing it makes the flat
                    // underside of the cap. The stem begins one unit higher to avoid a seam, and
                    // both run clockwise, so their overlap stays filled.
                    cairo_arc(k, cx, cy, r * 0.8, M_PI, 2 * M_PI);
                    cairo_close_path(k);
                    ArtKit::RoundedRect(k, cx - r * 0.25, cy - 1, r * 0.5, r * 0.8, r * 0.15);
                },
                c);
            break;
        // December lands here, and so does any month outside 1 to 12, since the number is not
        // checked.
        default:  // fir tree
            ArtKit::Fill(
                cr,
                [&](cairo_t* k) {
                    ArtKit::Polygon(k, {{cx, cy - r * 0.95},
                                        {cx + r * 0.55, cy - r * 0.2},
                                        {cx + r * 0.3, cy - r * 0.2},
                                        {cx + r * 0.75, cy + r * 0.5},
                                        {cx - r * 0.75, cy + r * 0.5},
                                        {cx - r * 0.3, cy - r * 0.2},
                                        {cx - r * 0.55, cy - r * 0.2}});
                    // The trunk starts at 0.45r, slightly above the tree's lower edge at 0.5r, so
                    // the two join without a gap.
                    ArtKit::RoundedRect(k, cx - r * 0.14, cy + r * 0.45, r * 0.28, r * 0.4, 2);
                },
                c);
            break;
    }
}

// The twelve cup colours, one per month, cycling through the palette's candy tones.
Tone MonthTone(int month) {
    // Blue and green each appear twice, so colour alone does not identify a month; the emblem and
    // the printed number do.
    static const std::array<const char*, 12> names{"blue",   "pink",   "green", "teal",
                                                   "purple", "yellow", "red",   "blue",
                                                   "orange", "bronze", "brown", "green"};
    // Adding 12 before the modulo lets month 0 wrap to index 11, green, while month 13 returns to
    // index 0, blue.
    return Palette::Named(names[static_cast<size_t>((month - 1 + 12) % 12)]);
}

}  // namespace

// The states "empty" and "outline" have their own short branches that return early. Any other
// state is drawn as a full heart.
void AwardPainter::Heart(cairo_t* cr, const SpriteSpec& s) {
    const std::string state = s.Option("state", "full");
    const double w = s.width, h = s.height, m = 8;
    // The heart is inset 11 on each side and raised by 2, leaving room for the outline and the
    // shadow below. A width of 100 gives hw = 78.
    const double cx = w / 2, cy = h / 2 - 2, hw = w - 2 * m - 6, hh = h - 2 * m - 6;
    const auto path = [=](cairo_t* c) { ArtKit::Heart(c, cx, cy, hw, hh); };
    if (state == "empty") {
        ArtKit::SoftShadow(cr, path, 0, 3, 3, Palette::Shadow().WithAlpha(0.15));
        // The fill hides the inner half of this stroke, leaving 4.5 visible, the same as the
        // outline of the full heart. Switching states therefore does not change the silhouette's
        // size.
        ArtKit::Stroke(cr, path, Colour::Hex("#B8A08F"), 9);
        ArtKit::FillVertical(cr, path, Colour::Hex("#EADDD3"), Colour::Hex("#D6C3B6"), cy - hh / 2,
                             cy + hh / 2);
        return;
    }
    if (state == "outline") {
        ArtKit::SoftShadow(cr, path, 0, 3, 3, Palette::Shadow().WithAlpha(0.2));
        ArtKit::Stroke(cr, path, Colour::Hex("#E8434F"), 10);
        // White covers the inside of the red stroke, so only a band of 5 remains around the edge.
        ArtKit::Fill(cr, path, Palette::White());
        return;
    }
    // Gloss is set to 0 because the two white spots drawn next serve as the highlight.
    ArtKit::Material(cr, path, Palette::Named("red"), cx - hw / 2, cy - hh / 2, cx + hw / 2,
                     cy + hh / 2, ArtKit::Look{4.5, 4, 4, 0.0, 0.0});
    ArtKit::Fill(
        cr,
        [=](cairo_t* c) {
            cairo_save(c);
            // Path points are transformed as they are added, so the ellipse stays tilted after the
            // restore. The negative angle, about 34 degrees, raises its right end.
            cairo_translate(c, cx - hw * 0.22, cy - hh * 0.16);
            cairo_rotate(c, -0.6);
            ArtKit::Ellipse(c, 0, 0, hw * 0.14, hh * 0.08);
            cairo_restore(c);
        },
        Colour{1, 1, 1, 0.85});
    ArtKit::Fill(
        cr, [=](cairo_t* c) { ArtKit::Circle(c, cx - hw * 0.36, cy + hh * 0.0, hw * 0.04); },
        Colour{1, 1, 1, 0.7});
}

// Tiers differ in tone, number of points, gems and sparkles, all derived from one number. A crown
// that is not on keeps its tier's shape and gem count but turns grey, so the tier can still be
// recognised.
void AwardPainter::Crown(cairo_t* cr, const SpriteSpec& s) {
    const int tier = static_cast<int>(s.Number("tier", 1));
    const bool on = s.Option("state", "on") == "on";
    const double w = s.width, h = s.height, m = 10;
    static const std::array<const char*, 4> tones{"bronze", "silver", "gold", "purple"};
    // Clamping applies to the tone lookup only: tier 0 uses bronze and tier 9 uses the last entry.
    // The other tier checks see the raw number.
    Tone tone = on ? Palette::Named(tones[static_cast<size_t>(std::clamp(tier, 1, 4) - 1)]) : kGrey;
    // Tier 4 replaces the palette's purple with its own tone, so the last table entry only shows
    // for tiers above 4.
    if (on && tier == 4)
        tone = {Colour::Hex("#FFB3F0"), Colour::Hex("#8C5BFF"), Colour::Hex("#4A2A9E")};
    const int points = tier == 4 ? 5 : 3;
    const double x0 = m + 6, x1 = w - m - 6, top = m + 14, base = h - m - 26, bottom = h - m - 6;
    const auto body = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        // The outline starts at the left tip, and each turn of the loop adds a valley and the next
        // tip. For a width of 100 and three points, the tips fall at x = 16, 50 and 84 and the
        // valleys at 33 and 67.
        cairo_move_to(c, x0, top + 18);
        const double span = (x1 - x0) / (points - 1);
        for (int i = 0; i < points - 1; ++i) {
            const double px = x0 + i * span;
            const double vx = px + span / 2;
            const double vy = top + (h - 2 * m) * 0.34;
            cairo_line_to(c, vx, vy);
            // Only the middle tip of a three-point crown reaches top. The others, and all five
            // tips of tier 4, sit 18 lower. The balls below repeat this rule and must change with
            // it.
            cairo_line_to(c, px + span, i == points / 2 - 1 && points == 3 ? top : top + 18);
        }
        cairo_line_to(c, x1 - 8, base);
        cairo_line_to(c, x0 + 8, base);
        cairo_close_path(c);
    };
    const auto band = [=](cairo_t* c) {
        // The band starts 8 above the body's base, so the two shapes overlap and no background
        // shows between them.
        ArtKit::RoundedRect(c, x0 + 2, base - 8, x1 - x0 - 4, bottom - base + 8, 10);
    };
    // Body and band share one shadow path. Two separate translucent shadows would add up to a
    // darker patch where the shapes overlap.
    ArtKit::SoftShadow(
        cr,
        [&](cairo_t* c) {
            body(c);
            band(c);
        },
        0, 5, 4, Palette::Shadow());
    // Both outlines go down before either fill. The body's fill then covers the part of the band's
    // outline that crosses it, so the crown reads as one piece.
    ArtKit::Stroke(cr, body, tone.outline, 10);
    ArtKit::Stroke(cr, band, tone.outline, 10);
    ArtKit::FillVertical(cr, body, tone.top, tone.bottom, top, base);
    ArtKit::FillVertical(cr, band, tone.bottom.Lighter(0.25), tone.bottom.Darker(0.15), base - 8,
                         bottom);
    ArtKit::Gloss(cr, body, x0, top + 10, x1 - x0, (base - top) * 0.5, on ? 0.55 : 0.35);
    // Balls on the tips and gems on the band.
    const double span = (x1 - x0) / (points - 1);
    for (int i = 0; i < points; ++i) {
        const double px = x0 + i * span;
        // These heights must match the tips in body, or the balls would float off them.
        const double py = (points == 3 && i == 1) ? top : top + 18;
        const auto ball = [=](cairo_t* c) { ArtKit::Circle(c, px, py - 2, 9); };
        ArtKit::Stroke(cr, ball, tone.outline, 7);
        // The ball is centred at py - 2 with radius 9, so the gradient runs exactly from its top
        // to its bottom.
        ArtKit::FillVertical(cr, ball, tone.top.Lighter(0.4), tone.bottom, py - 11, py + 7);
    }
    static const std::array<const char*, 5> gems{"#FF4F7B", "#33C7FF", "#7BE05A", "#FFD23F",
                                                 "#B46CFF"};
    // Tiers 1 and 2 get one gem, tiers 3 and 4 get three.
    const int gemCount = tier == 4 ? 3 : 1 + (tier >= 3 ? 2 : 0);
    const double gy = (base - 8 + bottom) / 2;
    for (int i = 0; i < gemCount; ++i) {
        // Offsets are counted from the middle gem: three gems use -1, 0 and 1 times 30 percent of
        // the crown's width, while a single gem stays centred.
        const double gx = w / 2 + (i - (gemCount - 1) / 2.0) * (x1 - x0) * 0.3;
        // Tier 4 shows three different colours, tier 1 has a red of its own, and other tiers
        // alternate the first two colours. Unlit gems are all the same grey.
        const Colour gem =
            on ? Colour::Hex(tier == 4 ? gems[static_cast<size_t>(i)]
                                       : (tier == 1 ? "#FF6B6B" : gems[static_cast<size_t>(i % 2)]))
               : Colour::Hex("#A9A196");
        const auto g = [=](cairo_t* c) {
            ArtKit::Polygon(c, {{gx, gy - 9}, {gx + 9, gy}, {gx, gy + 9}, {gx - 9, gy}});
        };
        ArtKit::Stroke(cr, g, tone.outline, 4);
        ArtKit::Fill(cr, g, gem);
        ArtKit::Fill(
            cr, [=](cairo_t* c) { ArtKit::Circle(c, gx - 2.5, gy - 3, 2.5); },
            Colour{1, 1, 1, 0.8});
    }
    // Sparkles belong to lit crowns of tier 3 and up, and tier 4 gets a second one.
    if (on && tier >= 3) {
        Sparkle(cr, x1 - 4, top - 2, 11, Colour{1, 1, 1, 0.95});
        if (tier == 4) Sparkle(cr, x0 + 2, top + 30, 8, Colour{1, 1, 1, 0.9});
    }
}

// The month picks the cup's tone, the emblem and the printed number, while handles, stem and
// medallion stay gold. Parts are painted from back to front so that each joint is hidden by the
// next part.
void AwardPainter::Trophy(cairo_t* cr, const SpriteSpec& s) {
    const int month = static_cast<int>(s.Number("month", 1));
    const Tone tone = MonthTone(month);
    const Tone gold = Palette::Named("gold");
    const double w = s.width, h = s.height, k = w / 220.0;
    const double cx = w / 2;
    cairo_save(cr);
    // Everything below uses units in which the sprite is 220 wide, hence the constant centre x of
    // 110. Both axes share one scale, so circles stay round.
    cairo_scale(cr, k, k);
    // The height in those units follows the sprite's proportions. A 110 by 150 sprite has k = 0.5
    // and H = 300, which puts the cup's bottom at 174, the stem's bottom at 230 and the plinth's
    // bottom at 280.
    const double H = h / k;
    const double cupTop = 24, cupBottom = H * 0.58;
    const auto cup = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 110 - 78, cupTop);
        cairo_line_to(c, 110 + 78, cupTop);
        cairo_curve_to(c, 110 + 80, cupBottom - 40, 110 + 48, cupBottom, 110, cupBottom);
        cairo_curve_to(c, 110 - 48, cupBottom, 110 - 80, cupBottom - 40, 110 - 78, cupTop);
        cairo_close_path(c);
    };
    const auto handles = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 110 - 74, cupTop + 44, 30, M_PI * 0.5, M_PI * 1.5);
        // Without a new sub-path, cairo would draw a line across the cup from the left handle to
        // the right one.
        cairo_new_sub_path(c);
        cairo_arc(c, 110 + 74, cupTop + 44, 30, -M_PI * 0.5, M_PI * 0.5);
    };
    const double stemTop = cupBottom - 6, stemBottom = H - 70;
    const auto stem = [=](cairo_t* c) {
        ArtKit::Polygon(c, {{110 - 14, stemTop},
                            {110 + 14, stemTop},
                            {110 + 24, stemBottom},
                            {110 - 24, stemBottom}});
    };
    const auto plinth = [=](cairo_t* c) {
        ArtKit::RoundedRect(c, 110 - 62, stemBottom - 4, 124, H - 20 - stemBottom + 4, 14);
    };
    // The handles are left out because SoftShadow also fills its path, which would turn their open
    // arcs into solid half discs.
    ArtKit::SoftShadow(
        cr,
        [&](cairo_t* c) {
            cup(c);
            stem(c);
            plinth(c);
        },
        0, 6, 5, Palette::Shadow());
    // Three strokes along the same arc build a round-looking bar: the 26 outline leaves 7 visible
    // on each side of the 12 bar, and a thin light line runs down the middle. The cup is painted
    // later and covers the ends.
    ArtKit::Stroke(cr, handles, gold.outline, 26);
    ArtKit::Stroke(cr, handles, gold.bottom, 12);
    ArtKit::Stroke(cr, handles, gold.top.WithAlpha(0.8), 4);
    // The stem reaches 6 up into the cup and 4 down into the plinth. Both are painted after it, so
    // its ends never show.
    ArtKit::Stroke(cr, stem, gold.outline, 10);
    ArtKit::FillVertical(cr, stem, gold.top, gold.bottom, stemTop, stemBottom);
    ArtKit::Stroke(cr, plinth, Palette::Outline(), 10);
    ArtKit::FillVertical(cr, plinth, Colour::Hex("#C77A3A"), Colour::Hex("#8A4A1C"), stemBottom,
                         H - 20);
    ArtKit::Stroke(cr, cup, tone.outline, 10);
    ArtKit::FillVertical(cr, cup, tone.top, tone.bottom, cupTop, cupBottom);
    // Lip of the cup and a gloss stripe down its left side.
    ArtKit::Fill(
        cr, [=](cairo_t* c) { ArtKit::Ellipse(c, 110, cupTop + 2, 78, 9); },
        tone.bottom.Darker(0.25));
    ArtKit::Fill(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, 110 - 60, cupTop + 14);
            cairo_curve_to(c, 110 - 62, cupTop + 60, 110 - 44, cupBottom - 30, 110 - 22,
                           cupBottom - 16);
            cairo_curve_to(c, 110 - 40, cupBottom - 40, 110 - 46, cupTop + 50, 110 - 42,
                           cupTop + 14);
            cairo_close_path(c);
        },
        Colour{1, 1, 1, 0.45});
    // Medallion with the month's emblem.
    const double my = cupTop + (cupBottom - cupTop) * 0.44;
    // The radii nest: a gold disc of 34, a dark face of 25 and an emblem of 18, leaving a gold rim
    // 9 wide.
    const auto medal = [=](cairo_t* c) { ArtKit::Circle(c, 110, my, 34); };
    ArtKit::Stroke(cr, medal, gold.outline, 8);
    ArtKit::FillVertical(cr, medal, gold.top, gold.bottom, my - 34, my + 34);
    ArtKit::Fill(
        cr, [=](cairo_t* c) { ArtKit::Circle(c, 110, my, 25); }, tone.bottom);
    MonthEmblem(cr, month, 110, my, 18, Palette::White());
    // The month number on the plinth's plate.
    const double py = (stemBottom + H - 20) / 2;
    ArtKit::Fill(
        cr, [=](cairo_t* c) { ArtKit::RoundedRect(c, 110 - 34, py - 16, 68, 32, 10); },
        gold.bottom);
    // The number is printed as given, even where MonthTone has wrapped the colour.
    ArtKit::Text(cr, std::to_string(month), 110, py, 24, Palette::White(), gold.outline, 2.5);
    Sparkle(cr, 110 + 62, cupTop + 12, 12, Colour{1, 1, 1, 0.95});
    cairo_restore(cr);
    (void)cx;
}

// Size and position allow for the 12-wide outline, half of which shows, and for the shadow. An
// unlit star keeps the same shape in grey, with a weaker shadow and no glint.
void AwardPainter::Star(cairo_t* cr, const SpriteSpec& s) {
    const bool on = s.Option("state", "on") == "on";
    const double w = s.width, h = s.height;
    // A five-point star reaches r above its centre but only about 0.81r below, so the centre is
    // lowered by 3 to balance it. In a 100 square, r = 38 and the star spans about 15 to 84.
    const double cx = w / 2, cy = h / 2 + 3, r = std::min(w, h) / 2 - 12;
    const auto path = [=](cairo_t* c) { ArtKit::Star(c, cx, cy, r, r * 0.5, 5); };
    const Tone tone = on ? Palette::Named("gold") : kGrey;
    ArtKit::SoftShadow(cr, path, 0, 4, 4, Palette::Shadow().WithAlpha(on ? 0.28 : 0.15));
    ArtKit::Stroke(cr, path, tone.outline, 12);
    // The gradient ends near the lower tips, at 0.8r, so they receive the full bottom colour.
    ArtKit::FillVertical(cr, path, tone.top, tone.bottom, cy - r, cy + r * 0.8);
    // A lighter inner star for the bevel.
    ArtKit::Fill(
        cr, [=](cairo_t* c) { ArtKit::Star(c, cx, cy - r * 0.05, r * 0.55, r * 0.28, 5); },
        Colour{1, 1, 1, on ? 0.30 : 0.25});
    if (on) {
        ArtKit::Fill(
            cr,
            [=](cairo_t* c) {
                ArtKit::Ellipse(c, cx - r * 0.32, cy - r * 0.3, r * 0.12, r * 0.07);
            },
            Colour{1, 1, 1, 0.9});
    }
}

// Three looks share one disc: "badge" has a serrated edge, red ribbons and a star, "day" has no
// ribbons, and any other kind is a plain disc with blue ribbons. All but the badge carry a tick.
void AwardPainter::Medal(cairo_t* cr, const SpriteSpec& s) {
    const std::string kind = s.Option("kind", "complete");
    // The design is 100 units square and scaled by the shorter side. It starts at the top left, so
    // spare space in an oblong sprite stays on the right or at the bottom.
    const double w = s.width, h = s.height, k = std::min(w, h) / 100.0;
    cairo_save(cr);
    cairo_scale(cr, k, k);
    const Tone gold = Palette::Named("gold");
    const bool ribbons = kind != "day";
    // With ribbons the disc shrinks from 40 to 34 and moves up by 8, making room for tails that
    // end at 96.
    const double cy = ribbons ? 42 : 50, r = ribbons ? 34 : 40;
    if (ribbons) {
        const Tone ribbon = Palette::Named(kind == "badge" ? "red" : "blue");
        // The side factor mirrors each x around 50. The tails are painted before the disc, which
        // hides their upper ends.
        for (int side = -1; side <= 1; side += 2) {
            const auto tail = [=](cairo_t* c) {
                ArtKit::Polygon(c, {{50 + side * 6, 50},
                                    {50 + side * 30, 58},
                                    {50 + side * 34, 94},
                                    {50 + side * 24, 86},
                                    {50 + side * 14, 96},
                                    {50 + side * 8, 60}});
            };
            ArtKit::Stroke(cr, tail, ribbon.outline, 5);
            ArtKit::FillVertical(cr, tail, ribbon.top, ribbon.bottom, 50, 96);
        }
    }
    const auto disc = [=](cairo_t* c) {
        if (kind == "badge") {
            // Twelve points alternating between r + 4 and r - 2, here 38 and 32, give the badge
            // its serrated edge.
            ArtKit::Star(c, 50, cy, r + 4, r - 2, 12);
        } else {
            ArtKit::Circle(c, 50, cy, r);
        }
    };
    ArtKit::SoftShadow(cr, disc, 0, 2.5, 2.5, Palette::Shadow());
    ArtKit::Stroke(cr, disc, gold.outline, 5);
    ArtKit::FillVertical(cr, disc, gold.top, gold.bottom, cy - r, cy + r);
    const auto inner = [=](cairo_t* c) { ArtKit::Circle(c, 50, cy, r * 0.72); };
    ArtKit::Stroke(cr, inner, gold.bottom.Darker(0.15), 2.5);
    // The two gold colours are swapped compared with the disc, which makes the inner face look
    // sunk into the rim.
    ArtKit::FillVertical(cr, inner, gold.bottom, gold.top, cy - r * 0.7, cy + r * 0.7);
    const double g = r * 1.0;
    const char* glyph = kind == "badge" ? "star" : "tick";
    GlyphPainter::DrawRaised(cr, glyph, 50 - g / 2, cy - g / 2, g, Palette::White(),
                             gold.outline.WithAlpha(0.6));
    // Gloss comes last so that the sheen also passes over the glyph; its clip keeps it within the
    // disc.
    ArtKit::Gloss(cr, disc, 50 - r, cy - r, 2 * r, r, 0.45);
    cairo_restore(cr);
}

void AwardPainter::Tag(cairo_t* cr, const SpriteSpec& s) {
    // Only "hot" gives the red tag with a flame. Any other kind gives a blue tag with a star.
    const bool hot = s.Option("kind", "hot") == "hot";
    const Tone tone = Palette::Named(hot ? "red" : "blue");
    const double w = s.width, h = s.height, m = 6;
    // A corner flag: flat top-left edge that sits in the cell corner, rounded, notched tail.
    const auto shape = [=](cairo_t* c) {
        ArtKit::Polygon(c, {{m, m},
                            {w - m, m},
                            {w - m - 16, (h - 2 * m) / 2 + m},
                            {w - m, h - m - 6},
                            {m, h - m - 6}});
    };
    ArtKit::SoftShadow(cr, shape, 0, 3, 3, Palette::Shadow());
    ArtKit::Stroke(cr, shape, tone.outline, 7);
    ArtKit::FillVertical(cr, shape, tone.top, tone.bottom, m, h - m);
    ArtKit::Gloss(cr, shape, m, m, w - 2 * m, (h - 2 * m) * 0.45, 0.45);
    const double g = h - 2 * m - 14;
    // The symbol is centred in the width left of the 16-deep notch. A tag 60 high gives a symbol
    // size of 34.
    const double gx = (w - 16) / 2 - g / 2, gy = m + 4;
    if (hot) {
        // A flame.
        const auto flame = [=](cairo_t* c) {
            const double x = gx + g / 2, y = gy;
            // The curve leaves the tip, swells down the right side to the bottom, climbs the left
            // to a shorter tongue and dips back to the tip.
            cairo_move_to(c, x, y);
            cairo_curve_to(c, x + g * 0.5, y + g * 0.35, x + g * 0.45, y + g, x, y + g);
            cairo_curve_to(c, x - g * 0.45, y + g, x - g * 0.45, y + g * 0.5, x - g * 0.15,
                           y + g * 0.3);
            cairo_curve_to(c, x - g * 0.1, y + g * 0.5, x, y + g * 0.55, x + g * 0.02,
                           y + g * 0.45);
            cairo_curve_to(c, x + g * 0.1, y + g * 0.3, x - g * 0.05, y + g * 0.15, x, y);
            cairo_close_path(c);
        };
        ArtKit::Fill(cr, flame, Colour::Hex("#FFE27A"));
        // Stroked after the fill, so the full width of 3 stays visible over the flame's edge.
        ArtKit::Stroke(cr, flame, Palette::White(), 3);
    } else {
        GlyphPainter::DrawRaised(cr, "star", gx, gy, g, Palette::White(),
                                 tone.outline.WithAlpha(0.6));
    }
}

// The present is laid out in a square of 100 units scaled by the shorter side. Bow loops come
// first, then the box, the lid and the ribbon, so each part overlaps the one behind it.
void AwardPainter::Gift(cairo_t* cr, const SpriteSpec& s) {
    const double k = std::min(s.width, s.height) / 100.0;
    cairo_save(cr);
    cairo_scale(cr, k, k);
    const Tone box = Palette::Named("pink");
    const Tone ribbon = Palette::Named("gold");
    const auto body = [](cairo_t* c) { ArtKit::RoundedRect(c, 16, 46, 68, 44, 8); };
    const auto lid = [](cairo_t* c) { ArtKit::RoundedRect(c, 10, 32, 80, 20, 7); };
    // Bow loops behind the lid.
    for (int side = -1; side <= 1; side += 2) {
        // The loops are centred at x = 35 and 65 with a half-width of 15, so they meet at 50,
        // where the knot later covers the joint.
        const auto loop = [=](cairo_t* c) { ArtKit::Ellipse(c, 50 + side * 15, 24, 15, 10); };
        ArtKit::Stroke(cr, loop, ribbon.outline, 6);
        ArtKit::FillVertical(cr, loop, ribbon.top, ribbon.bottom, 14, 34);
    }
    ArtKit::SoftShadow(cr, body, 0, 4, 3, Palette::Shadow());
    ArtKit::Stroke(cr, body, box.outline, 6);
    ArtKit::FillVertical(cr, body, box.top, box.bottom, 46, 90);
    // The lid spans y 32 to 52 and the body starts at 46, so the lid must come second to overlap
    // the box.
    ArtKit::Stroke(cr, lid, box.outline, 6);
    ArtKit::FillVertical(cr, lid, box.top.Lighter(0.2), box.bottom, 32, 52);
    // The ribbon runs from 32 to 90, across lid and body in one piece, so it has to follow both.
    ArtKit::Fill(
        cr, [](cairo_t* c) { ArtKit::RoundedRect(c, 43, 32, 14, 58, 2); }, ribbon.bottom);
    ArtKit::Fill(
        cr, [](cairo_t* c) { ArtKit::RoundedRect(c, 45, 32, 4, 58, 1); }, Colour{1, 1, 1, 0.5});
    ArtKit::Fill(
        cr, [](cairo_t* c) { ArtKit::Circle(c, 50, 30, 7); }, ribbon.bottom);
    ArtKit::Gloss(cr, lid, 10, 32, 80, 10, 0.5);
    Sparkle(cr, 86, 22, 9, Colour{1, 1, 1, 0.95});
    cairo_restore(cr);
}

void AwardPainter::Spark(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    // The glow fades to zero alpha exactly at the circle's edge, so no rim is visible.
    ArtKit::FillRadial(
        cr, [=](cairo_t* c) { ArtKit::Circle(c, cx, cy, r); },
        Colour::Hex("#FFF6B0").WithAlpha(0.9), Colour::Hex("#FFC21E").WithAlpha(0.0), cx, cy, r);
    Sparkle(cr, cx, cy, r * 0.9, Palette::White());
    ArtKit::Fill(
        cr, [=](cairo_t* c) { ArtKit::Circle(c, cx, cy, r * 0.16); }, Palette::White());
}

void AwardPainter::Light(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    const int rays = static_cast<int>(s.Number("rays", 14));
    const Colour c = Colour::Hex(s.Option("colour", "#FFF2B8"));
    // One radial gradient serves all the rays and reaches zero at r, so they dissolve before the
    // edge of the sprite.
    cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cy, r * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(fade, 0, c.r, c.g, c.b, 0.95);
    cairo_pattern_add_color_stop_rgba(fade, 0.55, c.r, c.g, c.b, 0.45);
    cairo_pattern_add_color_stop_rgba(fade, 1, c.r, c.g, c.b, 0.0);
    cairo_new_path(cr);
    for (int i = 0; i < rays; ++i) {
        // A ray fills 45 percent of its sector and the rest stays open. With 14 rays a sector is
        // about 25.7 degrees and the ray about 11.6.
        const double a0 = i * 2 * M_PI / rays, a1 = a0 + M_PI / rays * 0.9;
        cairo_move_to(cr, cx, cy);
        // cairo_arc joins the centre point to the arc's start by itself, and closing the path adds
        // the other side of the wedge.
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    // A soft white centre covers the spot where the wedges converge. With zero rays this glow is
    // all that is drawn.
    ArtKit::FillRadial(
        cr, [=](cairo_t* k) { ArtKit::Circle(k, cx, cy, r * 0.45); }, Colour{1, 1, 1, 0.8},
        Colour{1, 1, 1, 0}, cx, cy, r * 0.45);
}

void AwardPainter::Ring(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, cx = w / 2, cy = h / 2;
    // The widest stroke is 30, so 15 lies outside the path, and the inset of 16 keeps it within
    // the sprite.
    const double r = std::min(w, h) / 2 - 16;
    const Colour ring = Colour::Hex(s.Option("colour", "#3EE06B"));
    const auto path = [=](cairo_t* c) { ArtKit::Circle(c, cx, cy, r); };
    if (s.Option("style") == "contrast") {
        // Seen on any picture and by any colour vision: white between two black edges.
        ArtKit::Stroke(cr, path, Colour::Hex("#000000"), 30);
        // The 16 stroke leaves 7 of black on either side. Its colour still comes from the "colour"
        // option, so the sprite list has to ask for white.
        ArtKit::Stroke(cr, path, ring, 16);
        return;
    }
    // A faint halo of 30, an edge of 20 and the ring of 13 lie on the same circle, leaving 3.5 of
    // edge colour on each side.
    ArtKit::Stroke(cr, path, Colour{0, 0, 0, 0.10}, 30);
    ArtKit::Stroke(cr, path, Colour::Hex(s.Option("edge", "#17733A")), 20);
    ArtKit::Stroke(cr, path, ring, 13);
    ArtKit::Stroke(
        cr, [=](cairo_t* c) { cairo_arc(c, cx, cy, r - 2, M_PI * 1.05, M_PI * 1.7); },
        Colour{1, 1, 1, 0.85}, 4);
    ArtKit::Stroke(
        cr, [=](cairo_t* c) { cairo_arc(c, cx, cy, r - 2, M_PI * 1.8, M_PI * 1.9); },
        Colour{1, 1, 1, 0.85}, 4);
}

void AwardPainter::Cross(cairo_t* cr, const SpriteSpec& s) {
    // The margin of 18 leaves room for half of the widest stroke, 17, around the round line ends.
    const double w = s.width, h = s.height, m = 18;
    // Both bars belong to one path, so a stroke paints their crossing once. Stroked separately,
    // the translucent shadow would be darker in the middle.
    const auto path = [=](cairo_t* c) {
        cairo_move_to(c, m, m);
        cairo_line_to(c, w - m, h - m);
        cairo_move_to(c, w - m, m);
        cairo_line_to(c, m, h - m);
    };
    ArtKit::Stroke(cr, path, Colour{0, 0, 0, 0.18}, 34);
    // Narrowing strokes build the borders: 30 over 22 leaves 4 of white, and 22 over 16 leaves 3
    // of dark red on each side.
    ArtKit::Stroke(cr, path, Palette::White(), 30);
    ArtKit::Stroke(cr, path, Colour::Hex("#9E2231"), 22);
    ArtKit::Stroke(cr, path, Colour::Hex("#F2404F"), 16);
    ArtKit::Stroke(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, m + 4, m + 1);
            cairo_line_to(c, w / 2 - 8, h / 2 - 12);
        },
        Colour{1, 1, 1, 0.55}, 4);
}

// The kind chooses between a round step marker and a larger rounded box for "final", and the state
// chooses colour and decoration. Any kind other than "final" counts as a step.
void AwardPainter::TipsIcon(cairo_t* cr, const SpriteSpec& s) {
    const bool final = s.Option("kind", "step") == "final";
    const bool on = s.Option("state", "on") == "on";
    const double w = s.width, h = s.height, m = 8;
    const Tone tone = on ? Palette::Named(final ? "yellow" : "green") : kGrey;
    const auto shape = [=](cairo_t* c) {
        if (final) {
            ArtKit::RoundedRect(c, m + 4, m + 4, w - 2 * m - 8, h - 2 * m - 12, 26);
        } else {
            // The circle is raised by 2 to leave space for the shadow. The box above has the same
            // vertical centre, since its height is cut by 4 more than its margins need.
            ArtKit::Circle(c, w / 2, h / 2 - 2, std::min(w, h) / 2 - m - 4);
        }
    };
    // The glow must precede the material so that it shines from behind the box.
    if (on && final) {
        ArtKit::FillRadial(
            cr, [=](cairo_t* c) { ArtKit::Circle(c, w / 2, h / 2, w / 2); },
            Colour::Hex("#FFF2A0").WithAlpha(0.9), Colour::Hex("#FFF2A0").WithAlpha(0), w / 2,
            h / 2, w / 2);
    }
    ArtKit::Material(cr, shape, tone, m, m, w - m, h - m, ArtKit::Look{5, 4, 3, 0.45, 0.4});
    const double g = (final ? 0.62 : 0.58) * std::min(w, h);
    // A step changes from a play sign to a tick once it is on. The final icon keeps its bulb in
    // both states and relies on colour.
    const char* glyph = final ? "bulb" : (on ? "tick" : "play");
    GlyphPainter::DrawRaised(cr, glyph, (w - g) / 2, (h - g) / 2 - 3, g,
                             on ? Palette::White() : Colour::Hex("#F7F4F0"),
                             tone.outline.WithAlpha(0.55));
    if (on && final) {
        Sparkle(cr, w - m - 10, m + 10, 11, Palette::White());
        Sparkle(cr, m + 12, h - m - 22, 7, Palette::White());
    }
}

void AwardPainter::Glow(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    const Colour c = Colour::Hex(s.Option("colour", "#FFD23F"));
    ArtKit::FillRadial(
        cr, [=](cairo_t* k) { ArtKit::Circle(k, cx, cy, r); }, c.WithAlpha(0.0), c.WithAlpha(0.0),
        cx, cy, r);
    // The alpha is zero at the centre, peaks at 78 percent of the radius and returns to zero at
    // the edge, which makes a hollow halo rather than a spot.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, c.r, c.g, c.b, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.55, c.r, c.g, c.b, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 0.78, c.r, c.g, c.b, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1.0, c.r, c.g, c.b, 0.0);
    cairo_new_path(cr);
    ArtKit::Circle(cr, cx, cy, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The crisp white ring at 0.74r lies just inside the brightest part of the halo, so colour
    // glows on both sides of it.
    ArtKit::Stroke(
        cr, [=](cairo_t* k) { ArtKit::Circle(k, cx, cy, r * 0.74); }, Colour{1, 1, 1, 0.95}, 6);
}

// The features are sized as fractions of the head's radius, so the face scales with the sprite.
// "happy" and "sad" have their own mouths, and any other mood falls back to a neutral face with a
// straight one.
void AwardPainter::Face(cairo_t* cr, const SpriteSpec& s) {
    const std::string mood = s.Option("mood", "happy");
    const double w = s.width, h = s.height, cx = w / 2, cy = h / 2 - 2;
    const double r = std::min(w, h) / 2 - 12;
    const Tone tone = mood == "sad" ? Palette::Named("blue") : Palette::Named("yellow");
    const auto head = [=](cairo_t* c) { ArtKit::Circle(c, cx, cy, r); };
    ArtKit::Material(cr, head, tone, cx - r, cy - r, cx + r, cy + r,
                     ArtKit::Look{5, 4, 4, 0.45, 0.0});
    const Colour ink = Colour::Hex("#5E2E0C");
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * r * 0.36, ey = cy - r * 0.12;
        // Happy eyes are short upper arcs, as if closed in a smile. The other moods get open ovals
        // with a white glint set towards the upper left.
        if (mood == "happy") {
            ArtKit::Stroke(
                cr,
                [=](cairo_t* c) {
                    cairo_arc(c, ex, ey + r * 0.06, r * 0.13, M_PI * 1.1, M_PI * 1.9);
                },
                ink, r * 0.09);
        } else {
            ArtKit::Fill(
                cr, [=](cairo_t* c) { ArtKit::Ellipse(c, ex, ey, r * 0.09, r * 0.13); }, ink);
            ArtKit::Fill(
                cr, [=](cairo_t* c) { ArtKit::Circle(c, ex - r * 0.03, ey - r * 0.05, r * 0.035); },
                Palette::White());
        }
        // Cheeks are drawn for every mood, only fainter on the sad face.
        ArtKit::Fill(
            cr,
            [=](cairo_t* c) {
                ArtKit::Ellipse(c, cx + side * r * 0.58, cy + r * 0.2, r * 0.14, r * 0.08);
            },
            Colour::Hex("#FF7B8A").WithAlpha(mood == "sad" ? 0.25 : 0.55));
    }
    if (mood == "happy") {
        const auto mouth = [=](cairo_t* c) {
            cairo_move_to(c, cx - r * 0.36, cy + r * 0.18);
            cairo_curve_to(c, cx - r * 0.3, cy + r * 0.62, cx + r * 0.3, cy + r * 0.62,
                           cx + r * 0.36, cy + r * 0.18);
            // Closing the curve gives the open mouth its straight upper edge. The ink stroke goes
            // first, so the red fill leaves just its outer half.
            cairo_close_path(c);
        };
        ArtKit::Stroke(cr, mouth, ink, r * 0.07);
        ArtKit::Fill(cr, mouth, Colour::Hex("#B23A3A"));
        ArtKit::Fill(
            cr, [=](cairo_t* c) { ArtKit::Ellipse(c, cx, cy + r * 0.44, r * 0.16, r * 0.07); },
            Colour::Hex("#FF8FA0"));
    } else if (mood == "sad") {
        ArtKit::Stroke(
            cr,
            [=](cairo_t* c) { cairo_arc(c, cx, cy + r * 0.62, r * 0.3, M_PI * 1.2, M_PI * 1.8); },
            ink, r * 0.09);
    } else {
        ArtKit::Stroke(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, cx - r * 0.25, cy + r * 0.36);
                cairo_line_to(c, cx + r * 0.25, cy + r * 0.36);
            },
            ink, r * 0.09);
    }
}

// A smiling heart is built first, and stars and sparkles are then scattered around and over it.
// The heart takes 56 percent of the width and 62 percent of the height, which leaves the corners
// free for the stars.
void AwardPainter::RateArt(cairo_t* cr, const SpriteSpec& s) {
    const double w = s.width, h = s.height, cx = w / 2, cy = h / 2 + 6;
    const double hw = w * 0.56, hh = h * 0.62;
    const auto heart = [=](cairo_t* c) { ArtKit::Heart(c, cx, cy, hw, hh); };
    ArtKit::Material(cr, heart, Palette::Named("pink"), cx - hw / 2, cy - hh / 2, cx + hw / 2,
                     cy + hh / 2, ArtKit::Look{6, 6, 6, 0.5, 0.0});
    // The facial features scale with this radius, taken from the heart's width, so they keep their
    // proportions when the sprite's size changes.
    const double r = hw * 0.32;
    const Colour ink = Colour::Hex("#7A1E3E");
    for (int side = -1; side <= 1; side += 2) {
        ArtKit::Stroke(
            cr,
            [=](cairo_t* c) {
                cairo_arc(c, cx + side * r * 0.7, cy - r * 0.1, r * 0.22, M_PI * 1.1, M_PI * 1.9);
            },
            ink, r * 0.14);
    }
    ArtKit::Stroke(
        cr, [=](cairo_t* c) { cairo_arc(c, cx, cy + r * 0.2, r * 0.45, M_PI * 0.2, M_PI * 0.8); },
        ink, r * 0.14);
    const Tone gold = Palette::Named("gold");
    // Each entry holds x as a share of the width, y as a share of the height and the radius as a
    // share of the width. In a 200 square the first star sits at (28, 44) with radius 20.
    const std::array<std::array<double, 3>, 3> stars{
        {{0.14, 0.22, 0.10}, {0.86, 0.18, 0.12}, {0.88, 0.78, 0.08}}};
    for (const auto& st : stars) {
        const double sx = w * st[0], sy = h * st[1], sr = w * st[2];
        const auto p = [=](cairo_t* c) { ArtKit::Star(c, sx, sy, sr, sr * 0.5, 5); };
        ArtKit::Stroke(cr, p, gold.outline, 7);
        ArtKit::FillVertical(cr, p, gold.top, gold.bottom, sy - sr, sy + sr);
    }
    Sparkle(cr, w * 0.2, h * 0.78, w * 0.05, Palette::White());
    // This sparkle lies on the heart's upper right lobe and must come after the material, or the
    // fill would hide it.
    Sparkle(cr, cx + hw * 0.25, cy - hh * 0.3, w * 0.035, Palette::White());
}

}  // namespace uiart
