#pragma once
#include <cairo.h>

#include "uiart/SpriteSpec.h"

namespace uiart {

// Rewards and feedback: hearts, crowns of every tier, monthly cups, stars, medals and
// badges, corner tags, gifts, the find ring and the miss cross, sparks, light rays, the
// hint progress icons and the rating faces.
class AwardPainter {
public:
    static void Heart(cairo_t* cr, const SpriteSpec& s);
    static void Crown(cairo_t* cr, const SpriteSpec& s);
    static void Trophy(cairo_t* cr, const SpriteSpec& s);
    static void Star(cairo_t* cr, const SpriteSpec& s);
    static void Medal(cairo_t* cr, const SpriteSpec& s);
    static void Tag(cairo_t* cr, const SpriteSpec& s);
    static void Gift(cairo_t* cr, const SpriteSpec& s);
    static void Spark(cairo_t* cr, const SpriteSpec& s);
    static void Light(cairo_t* cr, const SpriteSpec& s);
    static void Ring(cairo_t* cr, const SpriteSpec& s);
    static void Cross(cairo_t* cr, const SpriteSpec& s);
    static void TipsIcon(cairo_t* cr, const SpriteSpec& s);
    static void Glow(cairo_t* cr, const SpriteSpec& s);
    static void Face(cairo_t* cr, const SpriteSpec& s);
    static void RateArt(cairo_t* cr, const SpriteSpec& s);
};

}  // namespace uiart
