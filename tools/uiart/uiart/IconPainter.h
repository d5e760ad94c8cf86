#pragma once
#include <cairo.h>

#include "uiart/SpriteSpec.h"

namespace uiart {

// Round and square icon buttons with a glyph, bare glyphs for tinting, the lock, the video
// mark, check boxes, dots, spinner frames, hands, style badges, the guide's hole and ring,
// the logo and the small illustrations of the dialogs.
class IconPainter {
public:
    static void RoundButton(cairo_t* cr, const SpriteSpec& s);
    static void Badge(cairo_t* cr, const SpriteSpec& s);
    static void Glyph(cairo_t* cr, const SpriteSpec& s);
    static void VideoMark(cairo_t* cr, const SpriteSpec& s);
    static void Lock(cairo_t* cr, const SpriteSpec& s);
    static void Dot(cairo_t* cr, const SpriteSpec& s);
    static void CheckBox(cairo_t* cr, const SpriteSpec& s);
    static void Tick(cairo_t* cr, const SpriteSpec& s);
    static void Spinner(cairo_t* cr, const SpriteSpec& s);
    static void Logo(cairo_t* cr, const SpriteSpec& s);
    static void Finger(cairo_t* cr, const SpriteSpec& s);
    static void Picture(cairo_t* cr, const SpriteSpec& s);
    static void Hole(cairo_t* cr, const SpriteSpec& s);
    static void DashRing(cairo_t* cr, const SpriteSpec& s);
    static void Arrow(cairo_t* cr, const SpriteSpec& s);
    static void Slash(cairo_t* cr, const SpriteSpec& s);
    static void NoAdsArt(cairo_t* cr, const SpriteSpec& s);
};

}  // namespace uiart
