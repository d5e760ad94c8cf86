/*
 * Draws buildings and street furniture as layered vector shapes around a local origin at the
 * middle of the base, with negative y going up. Draw picks the routine by object kind. Each
 * routine lays a path, through DrawKit or directly on its cairo context, and then a DrawKit call
 * paints it, so a path must be painted before the next part begins. Parts go from back to front
 * and rely on later ones to hide their joints. Colours come from the object, and its variant
 * selects details in some kinds.
 */
#include "picgen/BuildingPainter.h"

#include <cmath>

namespace picgen {

namespace {

const Colour kGlass = Colour::Hex(0xBFE7F5);
const Colour kWood = Colour::Hex(0x9A643E);
const Colour kWhite = Colour::Hex(0xFBF7EE);

// Panes are sized by the caller. The bars stop 1 unit short of the frame, and the short diagonal
// in the upper left is a glint that scales with the pane.
void WindowPane(const DrawKit& k, double x, double y, double w, double h, const Colour& glass) {
    k.RoundRect(x, y, w, h, 3);
    k.Shape(glass, y, y + h);
    cairo_move_to(k.Cr(), x + w / 2, y + 1);
    cairo_line_to(k.Cr(), x + w / 2, y + h - 1);
    cairo_move_to(k.Cr(), x + 1, y + h / 2);
    cairo_line_to(k.Cr(), x + w - 1, y + h / 2);
    k.Stroke(kWhite, 2.2);
    cairo_move_to(k.Cr(), x + 3, y + h * 0.4);
    cairo_line_to(k.Cr(), x + w * 0.35, y + 3);
    k.Stroke(Colour{1, 1, 1, 0.5}, 2);
}

void House(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 66, 8);
    cairo_t* cr = k.Cr();
    // The chimney comes before the roof, which hides its lower end: the slope crosses it between
    // about y = -90 and -80, while the chimney reaches down to -76.
    k.Rect(26, -104, 12, 28);
    k.Shape(Colour::Hex(0xB5614A), -104, -76);
    k.Rect(-48, -66, 96, 66);
    k.Shape(o.primary, -66, 0);
    cairo_move_to(cr, -60, -62);
    cairo_line_to(cr, 0, -112);
    cairo_line_to(cr, 60, -62);
    cairo_close_path(cr);
    // The two numbers are the top and bottom y of the part being shaded and must change along with
    // its outline. The roof's base at -62 overlaps the wall's top at -66, so no gap shows.
    k.Shape(o.secondary, -112, -62);
    k.RoundRect(-12, -40, 24, 40, 5);
    k.Shape(o.accent, -40, 0);
    k.Circle(6, -20, 2.2);
    k.FillOnly(Colour::Hex(0xFFD86B));
    WindowPane(k, -40, -50, 20, 20, kGlass);
    WindowPane(k, 20, -50, 20, 20, kGlass);
    // Even variants get a round window in the gable.
    if (o.variant % 2 == 0) {
        k.Circle(0, -84, 9);
        k.Shape(kGlass, -93, -75);
    }
}

void Barn(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 76, 9);
    cairo_t* cr = k.Cr();
    double body[] = {-60, 0, -60, -70, -36, -104, 36, -104, 60, -70, 60, 0};
    k.Polygon(body, 6);
    k.Shape(o.primary, -104, 0);
    // The points run along the outer edge from left to right and back along the inner edge, giving
    // a bent band that leaves the gable visible beneath it.
    double roof[] = {-68, -66, -40, -110, 40,  -110, 68,  -66,
                     60,  -66, 36,  -100, -36, -100, -60, -66};
    k.Polygon(roof, 8);
    k.Shape(o.secondary, -110, -66);
    k.Rect(-24, -50, 48, 50);
    k.Flat(o.primary.Darker(0.15));
    cairo_move_to(cr, -24, -50);
    cairo_line_to(cr, 24, 0);
    cairo_move_to(cr, 24, -50);
    cairo_line_to(cr, -24, 0);
    // The frame joins the two diagonals in one path, so a single stroke draws the whole door
    // pattern.
    cairo_rectangle(cr, -24, -50, 48, 50);
    k.Stroke(kWhite, 4);
    WindowPane(k, -10, -88, 20, 18, kGlass);
}

void Windmill(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 40, 7);
    cairo_t* cr = k.Cr();
    double tower[] = {-28, 0, -16, -96, 16, -96, 28, 0};
    k.Polygon(tower, 4);
    k.Shape(o.primary, -96, 0);
    k.RoundRect(-8, -30, 16, 30, 6);
    k.Flat(kWood);
    double cap[] = {-20, -94, 0, -114, 20, -94};
    k.Polygon(cap, 3);
    k.Shape(o.secondary, -114, -94);
    // Gives 0, 0.2, 0.4 or 0.6 radians. The sails look the same again after a quarter turn, about
    // 1.57, so the four positions remain distinct.
    double spin = (o.variant % 4) * 0.2;
    for (int i = 0; i < 4; ++i) {
        // Each sail is drawn upright in a frame moved to the hub and turned. Without the restore,
        // the moves and turns would add up from sail to sail and affect the hub too.
        cairo_save(cr);
        cairo_translate(cr, 0, -96);
        cairo_rotate(cr, spin + i * M_PI / 2);
        k.Rect(-2.5, -66, 5, 62);
        k.Flat(kWood);
        k.Rect(2.5, -64, 13, 46);
        k.Flat(kWhite);
        cairo_restore(cr);
    }
    k.Circle(0, -96, 6);
    k.Flat(o.secondary);
}

// `x` is the centre line. The roof overhangs the wall by 6 on both sides and rises 1.1 times the
// width: for width 32 and height 104 its tip is at -139.2.
void Turret(const DrawKit& k, double x, double w, double h, const Colour& wall,
            const Colour& roof) {
    k.Rect(x - w / 2, -h, w, h);
    k.Shape(wall, -h, 0);
    double cone[] = {x - w / 2 - 6, -h, x, -h - w * 1.1, x + w / 2 + 6, -h};
    k.Polygon(cone, 3);
    k.Shape(roof, -h - w * 1.1, -h);
    k.RoundRect(x - 5, -h * 0.7, 10, 16, 5);
    k.Flat(Colour::Hex(0x3A3050));
}

void Castle(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 84, 9);
    cairo_t* cr = k.Cr();
    k.Rect(-54, -70, 108, 70);
    k.Shape(o.primary, -70, 0);
    for (int i = 0; i < 6; ++i) {
        // Battlements overlap the wall by 1. The last spans x = 46 to 58, past the wall's edge at
        // 54, but the right turret covers 46 to 78 and hides it, so the turrets must follow.
        k.Rect(-54 + i * 20, -80, 12, 11);
        k.Shape(o.primary, -80, -69);
    }
    Turret(k, -62, 32, 104, o.primary.Darker(0.05), o.secondary);
    Turret(k, 62, 32, 104, o.primary.Darker(0.05), o.secondary);
    cairo_move_to(cr, -18, 0);
    cairo_line_to(cr, -18, -30);
    // With y pointing down, angles from pi to 2 pi pass over the top, so the arch peaks at -48.
    cairo_arc(cr, 0, -30, 18, M_PI, 2 * M_PI);
    cairo_line_to(cr, 18, 0);
    cairo_close_path(cr);
    k.Shape(kWood, -48, 0);
    // The pole starts at the tip of the right turret's roof; it has to move if that turret is
    // resized.
    cairo_move_to(cr, 62, -140);
    cairo_line_to(cr, 62, -162);
    k.Stroke(Colour::Hex(0x5A4A4A), 2.5);
    double flag[] = {62, -162, 84, -156, 62, -150};
    k.Polygon(flag, 3);
    k.Flat(o.accent);
}

void Tower(const DrawKit& k, const SceneObject& o) {
    // A tall city building; lit windows when its accent is bright (night scenes).
    int cols = 3 + static_cast<int>(o.variant % 2);
    // Width is 74 or 94 and height 150, 180 or 210, depending on the variant.
    double w = 20.0 * cols + 14, h = 150 + (o.variant % 3) * 30;
    k.Rect(-w / 2, -h, w, h);
    k.Shape(o.primary, -h, 0);
    k.Rect(-w / 2 - 4, -h - 8, w + 8, 10);
    k.Flat(o.primary.Darker(0.2));
    // The window pattern derives from the variant alone, so a tower looks the same each time it is
    // drawn. Unsigned overflow wraps by definition, and the sequence depends on that.
    uint32_t bits = o.variant * 2654435761u;
    // Heights 150, 180 and 210 give 5, 6 and 7 rows; the 30 held back keeps the lowest windows
    // clear of the ground.
    for (int r = 0; r < static_cast<int>((h - 30) / 24); ++r) {
        for (int c = 0; c < cols; ++c) {
            bits = bits * 1103515245u + 12345u;
            // The upper bits are used because the low bits of such a generator repeat after short
            // cycles. About two windows in three are lit.
            bool lit = (bits >> 16) % 3 != 0;
            k.Rect(-w / 2 + 9 + c * 20, -h + 14 + r * 24, 12, 14);
            k.FillOnly(lit ? o.accent : o.primary.Darker(0.3));
        }
    }
    // Even variants also have three columns, so the mast appears only on the narrower towers.
    if (o.variant % 2 == 0) {
        cairo_move_to(k.Cr(), 0, -h - 8);
        cairo_line_to(k.Cr(), 0, -h - 34);
        k.Stroke(o.primary.Darker(0.3), 3);
        k.Circle(0, -h - 36, 3.5);
        k.FillOnly(Colour::Hex(0xFF5A5A));
    }
}

void Lighthouse(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 40, 7);
    double body[] = {-24, 0, -15, -120, 15, -120, 24, 0};
    k.Polygon(body, 4);
    k.Shape(kWhite, -120, 0);
    for (int i = 0; i < 3; ++i) {
        double y0 = -22 - i * 36, y1 = y0 - 16;
        // Follows the taper of the body, whose half width shrinks from 24 to 15 over 120 units.
        // The lowest band goes from 22.35 at y = -22 to 21.15 at y = -38. Changing the body's
        // outline means changing these numbers as well.
        double wx0 = 24 - (-y0) * 9.0 / 120, wx1 = 24 - (-y1) * 9.0 / 120;
        double band[] = {-wx0, y0, -wx1, y1, wx1, y1, wx0, y0};
        k.Polygon(band, 4);
        k.Flat(o.primary);
    }
    k.Rect(-20, -126, 40, 8);
    k.Flat(Colour::Hex(0x4A4A5A));
    k.Rect(-12, -146, 24, 20);
    k.Shape(Colour::Hex(0xFFE27A), -146, -126);
    double roof[] = {-16, -146, 0, -164, 16, -146};
    k.Polygon(roof, 3);
    k.Shape(o.primary, -164, -146);
    k.RoundRect(-6, -24, 12, 24, 5);
    k.Flat(kWood);
}

void StreetLamp(const DrawKit& k, const SceneObject& o) {
    cairo_t* cr = k.Cr();
    // The halo is drawn only for a bright accent, and first, so that it lies behind the post and
    // lamp. It fades to zero alpha at the arc's own radius and leaves no rim.
    if (o.accent.Luma() > 0.7) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(0, -118, 4, 0, -118, 46);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.93, 0.6, 0.6);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.93, 0.6, 0);
        cairo_arc(cr, 0, -118, 46, 0, 2 * M_PI);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    k.Shadow(0, 0, 16, 4);
    k.RoundRect(-8, -10, 16, 10, 3);
    k.Flat(o.primary);
    k.Rect(-3, -108, 6, 100);
    k.Shape(o.primary, -108, 0);
    double lamp[] = {-12, -106, -8, -128, 8, -128, 12, -106};
    k.Polygon(lamp, 4);
    k.Shape(o.accent, -128, -106);
    double cap[] = {-14, -128, 0, -138, 14, -128};
    k.Polygon(cap, 3);
    k.Flat(o.primary);
}

void Bench(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 50, 6);
    k.Rect(-40, -22, 6, 22);
    k.Flat(Colour::Hex(0x4A4A55));
    k.Rect(34, -22, 6, 22);
    k.Flat(Colour::Hex(0x4A4A55));
    // The seat covers the tops of the legs by 2 units, so it is drawn after them.
    k.RoundRect(-46, -28, 92, 8, 3);
    k.Shape(o.primary, -28, -20);
    k.RoundRect(-44, -50, 88, 8, 3);
    k.Shape(o.primary, -50, -42);
    k.RoundRect(-44, -40, 88, 8, 3);
    k.Shape(o.primary, -40, -32);
}

void Birdhouse(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 14, 4);
    // The post reaches 2 units into the box, which is painted over it.
    k.Rect(-3, -60, 6, 60);
    k.Flat(kWood);
    k.Rect(-16, -88, 32, 30);
    k.Shape(o.primary, -88, -58);
    double roof[] = {-22, -86, 0, -106, 22, -86};
    k.Polygon(roof, 3);
    k.Shape(o.secondary, -106, -86);
    k.Circle(0, -76, 6);
    k.FillOnly(Colour::Hex(0x3A2A2A));
}

void Tent(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 58, 7);
    cairo_t* cr = k.Cr();
    double body[] = {-54, 0, 0, -74, 54, 0};
    k.Polygon(body, 3);
    k.Shape(o.primary, -74, 0);
    double door[] = {-16, 0, 0, -50, 16, 0};
    k.Polygon(door, 3);
    k.Flat(o.primary.Darker(0.35));
    cairo_move_to(cr, 0, -74);
    cairo_line_to(cr, 0, -84);
    k.Stroke(kWood, 3);
    // The flap shares the door's right edge and folds outwards from it.
    double flap[] = {0, -50, 16, 0, 24, 0};
    k.Polygon(flap, 3);
    k.Flat(o.secondary);
}

void SandCastle(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 46, 6);
    k.Rect(-38, -34, 76, 34);
    k.Shape(o.primary, -34, 0);
    for (int i = 0; i < 3; ++i) {
        double x = -28 + i * 28, h = i == 1 ? 66 : 52;
        // The towers end at -30, 4 below the top of the wall, so they join it without a gap.
        k.Rect(x - 9, -h, 18, h - 30);
        k.Shape(o.primary, -h, -34);
        for (int j = 0; j < 3; ++j) {
            // Three teeth 4 wide at a pitch of 7 span exactly the tower's 18. The middle tower's
            // teeth end at -72, where the flagpole begins.
            k.Rect(x - 9 + j * 7, -h - 6, 4, 7);
            k.Flat(o.primary);
        }
    }
    cairo_move_to(k.Cr(), 0, -72);
    cairo_line_to(k.Cr(), 0, -90);
    k.Stroke(Colour::Hex(0x6A5A4A), 2);
    double flag[] = {0, -90, 16, -85, 0, -80};
    k.Polygon(flag, 3);
    k.Flat(o.accent);
    k.RoundRect(-8, -18, 16, 18, 7);
    k.FillOnly(o.primary.Darker(0.3));
}

void Umbrella(const DrawKit& k, const SceneObject& o) {
    k.Shadow(8, 0, 46, 6);
    cairo_t* cr = k.Cr();
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 6, -100);
    k.Stroke(Colour::Hex(0x6A5A5A), 4);
    cairo_save(cr);
    // Moves the origin to the top of the leaning pole, so the canopy tilts around that point.
    cairo_translate(cr, 6, -100);
    cairo_rotate(cr, 0.12);
    for (int i = 0; i < 6; ++i) {
        // Six wedges of 30 degrees cover the upper half circle. They meet at the pole top, 10
        // above the arc's centre, and the crown is at 10 - 62 = -52, matching the shading range.
        double a0 = M_PI + i * M_PI / 6, a1 = a0 + M_PI / 6;
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 10, 62, a0, a1);
        cairo_close_path(cr);
        k.Shape(i % 2 == 0 ? o.primary : kWhite, -52, 10);
    }
    cairo_restore(cr);
}

void Shop(const DrawKit& k, const SceneObject& o) {
    k.Shadow(0, 0, 68, 8);
    cairo_t* cr = k.Cr();
    k.Rect(-56, -120, 112, 120);
    k.Shape(o.primary, -120, 0);
    k.Rect(-60, -126, 120, 10);
    k.Flat(o.primary.Darker(0.2));
    WindowPane(k, -44, -108, 24, 26, kGlass);
    WindowPane(k, -12, -108, 24, 26, kGlass);
    WindowPane(k, 20, -108, 24, 26, kGlass);
    for (int i = 0; i < 6; ++i) {
        // Six strips of 19.33 cover the awning from -58 to about 58.
        double x = -58 + i * 19.33;
        cairo_move_to(cr, x, -74);
        cairo_line_to(cr, x + 19.33, -74);
        cairo_line_to(cr, x + 19.33, -62);
        // From 0 to pi the arc bulges downwards, giving each strip a rounded hem that ends near
        // -52, above the door and the display window. The radius is half the strip's width and
        // must change with it.
        cairo_arc(cr, x + 9.66, -62, 9.66, 0, M_PI);
        cairo_close_path(cr);
        k.Flat(i % 2 == 0 ? o.secondary : kWhite);
    }
    k.Rect(-44, -46, 50, 34);
    k.Shape(kGlass, -46, -12);
    k.RoundRect(16, -48, 26, 48, 3);
    k.Shape(o.accent, -48, 0);
    k.Rect(-44, -14, 50, 4);
    k.FillOnly(Colour::Hex(0xFFD86B));
}

}  // namespace

// Returns false without drawing for a kind that has no case here. A new kind needs both a routine
// and a case that returns true.
bool BuildingPainter::Draw(const DrawKit& k, const SceneObject& o) {
    switch (o.kind) {
        case ObjectKind::House:
            House(k, o);
            return true;
        case ObjectKind::Barn:
            Barn(k, o);
            return true;
        case ObjectKind::Windmill:
            Windmill(k, o);
            return true;
        case ObjectKind::Castle:
            Castle(k, o);
            return true;
        case ObjectKind::Tower:
            Tower(k, o);
            return true;
        case ObjectKind::Lighthouse:
            Lighthouse(k, o);
            return true;
        case ObjectKind::StreetLamp:
            StreetLamp(k, o);
            return true;
        case ObjectKind::Bench:
            Bench(k, o);
            return true;
        case ObjectKind::Birdhouse:
            Birdhouse(k, o);
            return true;
        case ObjectKind::Tent:
            Tent(k, o);
            return true;
        case ObjectKind::SandCastle:
            SandCastle(k, o);
            return true;
        case ObjectKind::Umbrella:
            Umbrella(k, o);
            return true;
        case ObjectKind::Shop:
            Shop(k, o);
            return true;
        default:
            return false;
    }
}

}  // namespace picgen
