/*
 * Draws a contact sheet from an atlas: the sprite without a picture frame becomes the base, and
 * those with one are pasted over a copy of it. Both versions go into one tall image, which is
 * passed through the colour-vision simulation before cairo adds the numbered marks.
 */
#include "picgen/PreviewRenderer.h"

#include <cairo.h>

#include <cmath>
#include <vector>

#include "cairokit/CairoFontCaches.h"
#include "picgen/StageAtlasBuilder.h"

namespace picgen {

namespace {

constexpr int kGap = 12;

void Mark(cairo_t* cr, const PixelRect& r, int number, double top) {
    // The 1.5 inset keeps the red line, 1.25 to each side of the path, inside the rectangle; the
    // wider white line reaches 1 pixel beyond it.
    cairo_rectangle(cr, r.x + 1.5, top + r.y + 1.5, r.w - 3, r.h - 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 5);
    // Preserving the path lets the narrower red stroke follow the same outline and leave a white
    // rim.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.93, 0.16, 0.32);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    double cx = r.x + 16, cy = top + r.y + 16;
    cairo_arc(cr, cx, cy, 13, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.93, 0.16, 0.32);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    std::string text = std::to_string(number);
    cairokit::CairoFontCaches::ReleaseAtExit();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 16);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Subtracting the bearings centres the inked digits, not their advance box, on the disc.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

// `out` is written on success alone, and `error` may be null.
bool PreviewRenderer::Render(const Atlas& atlas, Vision vision, Image* out, std::string* error) {
    const AtlasSprite* bg = nullptr;
    std::vector<const AtlasSprite*> patches;
    for (const AtlasSprite& s : atlas.Sprites()) {
        if (s.picture) {
            patches.push_back(&s);
        } else if (!bg) {
            bg = &s;
        }
    }
    if (!bg) {
        if (error) *error = "the atlas has no base picture sprite";
        return false;
    }
    Image base = atlas.SpriteImage(*bg);
    Image changed = base;
    std::vector<PixelRect> rects;
    for (const AtlasSprite* p : patches) {
        PixelRect r = StageAtlasBuilder::FromPictureFrame(*p->picture, base.Height());
        changed.Paste(atlas.SpriteImage(*p), r.x, r.y);
        rects.push_back(r);
    }
    Image sheet(base.Width(), base.Height() * 2 + kGap);
    sheet.Fill(40, 36, 52, 255);
    sheet.Paste(base, 0, 0);
    sheet.Paste(changed, 0, base.Height() + kGap);
    if (vision != Vision::Normal) sheet = ColourVision::Simulated(sheet, vision);
    cairo_surface_t* surface = sheet.CreateSurface();
    cairo_t* cr = cairo_create(surface);
    // Numbers follow the order of the patches in the atlas, starting at 1.
    for (size_t i = 0; i < rects.size(); ++i) {
        Mark(cr, rects[i], static_cast<int>(i) + 1, 0);
        Mark(cr, rects[i], static_cast<int>(i) + 1, base.Height() + kGap);
    }
    cairo_destroy(cr);
    *out = Image::FromSurface(surface);
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace picgen
