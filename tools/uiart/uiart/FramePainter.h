#pragma once
#include <cairo.h>

#include "uiart/SpriteSpec.h"

namespace uiart {

// Sliced frames: buttons with a pressed lip, dialog panels, insets, cards, ribbons, bars,
// tabs, menu buttons, calendar day cells, switches and the small overlays of list cells.
// Each keeps its stretchable middle flat so slicing never smears a detail.
class FramePainter {
public:
    static void Button(cairo_t* cr, const SpriteSpec& s);
    static void Pill(cairo_t* cr, const SpriteSpec& s);
    static void Panel(cairo_t* cr, const SpriteSpec& s);
    static void Ribbon(cairo_t* cr, const SpriteSpec& s);
    static void Flat(cairo_t* cr, const SpriteSpec& s);
    static void Bar(cairo_t* cr, const SpriteSpec& s);
    static void MenuButton(cairo_t* cr, const SpriteSpec& s);
    static void DayCell(cairo_t* cr, const SpriteSpec& s);
    static void Toggle(cairo_t* cr, const SpriteSpec& s);
    static void Veil(cairo_t* cr, const SpriteSpec& s);
    static void Frame(cairo_t* cr, const SpriteSpec& s);
    static void Bubble(cairo_t* cr, const SpriteSpec& s);
    static void Placeholder(cairo_t* cr, const SpriteSpec& s);
};

}  // namespace uiart
