/*
 * Renders an atlas as one labelled PNG for looking over. Write first counts cells to size the
 * sheet, then walks the sprites in atlas order, drawing each at native proportions and, when it
 * has a border, a second time nine-sliced to a larger size in the cell beside it. The finished
 * pixels are then coarsened in place and saved. The page surface belongs to the atlas and is only
 * read here.
 */
#include "uiart/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "cairokit/CairoFontCaches.h"
#include "uiart/ArtKit.h"

namespace uiart {

namespace {

constexpr int kColumns = 8;
constexpr int kCell = 140;
constexpr int kLabel = 26;
constexpr int kTitle = 64;

// Draws sprite `s` nine-sliced to (dw, dh) at (dx, dy).
void DrawSliced(cairo_t* cr, cairo_surface_t* page, const UiAtlas::Sprite& s, double dx, double dy,
                double dw, double dh) {
    // The border must be present, since it is dereferenced unchecked. Its order is left, bottom,
    // right, top: b[3] is measured from the top edge and b[1] from the bottom.
    const auto& b = *s.border;
    const double sx[4] = {0, double(b[0]), double(s.w - b[2]), double(s.w)};
    const double sy[4] = {0, double(b[3]), double(s.h - b[1]), double(s.h)};
    // Corners keep their native size and the middle bands absorb the change. With width 100, side
    // borders of 20 and dw 220, the source cuts are 0, 20, 80, 100 and the target cuts 0, 20, 200,
    // 220, so the middle is scaled by 3.
    const double tx[4] = {0, double(b[0]), dw - b[2], dw};
    const double ty[4] = {0, double(b[3]), dh - b[1], dh};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
            const double tw = tx[i + 1] - tx[i], th = ty[j + 1] - ty[j];
            // A zero border gives an empty band; skipping it also keeps the scale below from
            // dividing by zero.
            if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) continue;
            // Each piece samples only its own pixels, so no seam shows between pieces.
            cairo_surface_t* piece =
                cairo_surface_create_for_rectangle(page, s.x + sx[i], s.y + sy[j], sw, sh);
            cairo_save(cr);
            cairo_rectangle(cr, dx + tx[i], dy + ty[j], tw, th);
            cairo_clip(cr);
            cairo_translate(cr, dx + tx[i], dy + ty[j]);
            cairo_scale(cr, tw / sw, th / sh);
            cairo_set_source_surface(cr, piece, 0, 0);
            // Filtering that reaches past the piece repeats its edge pixels instead of fading to
            // transparent.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(piece);
        }
    }
}

void DrawPlain(cairo_t* cr, cairo_surface_t* page, const UiAtlas::Sprite& s, double dx, double dy,
               double scale) {
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, s.w, s.h);
    cairo_clip(cr);
    // The negative offset brings the sprite's corner on the page to the origin, and the clip above
    // hides its neighbours.
    cairo_set_source_surface(cr, page, -s.x, -s.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Label(cairo_t* cr, const std::string& text, double cx, double y, double size) {
    cairokit::CairoFontCaches::ReleaseAtExit();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    double font = size;
    cairo_text_extents_t ext;
    // Shrinks in half-point steps until the text fits 132 pixels, stopping at 7 even if it is
    // still too wide. The last measurement in ext then centres the text.
    for (;; font -= 0.5) {
        cairo_set_font_size(cr, font);
        cairo_text_extents(cr, text.c_str(), &ext);
        if (ext.x_advance <= kCell - 8 || font <= 7) break;
    }
    cairo_set_source_rgb(cr, 0.12, 0.16, 0.2);
    cairo_move_to(cr, cx - ext.x_advance / 2, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

// Returns false and fills error only when saving the PNG fails; on success error is left
// untouched.
bool ContactSheet::Write(const UiAtlas& atlas, const std::filesystem::path& png,
                         std::string& error) {
    // Sliced sprites take two cells: native and stretched.
    int slots = 0;
    for (const auto& s : atlas.Sprites()) slots += s.border ? 2 : 1;
    const int rows = (slots + kColumns - 1) / kColumns + 1;
    const int width = kColumns * kCell + 20, height = kTitle + rows * (kCell + kLabel) + 10;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.62, 0.66, 0.70);
    cairo_paint(cr);
    cairokit::CairoFontCaches::ReleaseAtExit();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 26);
    cairo_set_source_rgb(cr, 0.1, 0.12, 0.15);
    cairo_move_to(cr, 16, 44);
    cairo_show_text(cr, ("UI atlas " + atlas.Name() + "  (" + std::to_string(atlas.Width()) +
                         " x " + std::to_string(atlas.Height()) + ", " +
                         std::to_string(atlas.Sprites().size()) + " sprites)")
                            .c_str());
    int slot = 0;
    const double box = kCell - 16;
    for (const auto& s : atlas.Sprites()) {
        const int parts = s.border ? 2 : 1;
        // A two-cell sprite never splits across rows: at slot 7, 7 + 2 exceeds 8, so slot moves on
        // to 8, the start of the next row.
        if (slot % kColumns + parts > kColumns) slot += kColumns - slot % kColumns;
        const double x0 = 10 + (slot % kColumns) * kCell;
        const double y0 = kTitle + (slot / kColumns) * (kCell + kLabel);
        cairo_set_source_rgb(cr, 0.70, 0.74, 0.78);
        cairo_new_path(cr);
        ArtKit::RoundedRect(cr, x0 + 4, y0 + 4, kCell * parts - 8, kCell + kLabel - 8, 14);
        cairo_fill(cr);
        // Fits the sprite into 124 pixels without ever enlarging it: 248 x 100 gets 0.5, 40 x 40
        // stays at 1.
        const double scale = std::min({1.0, box / s.w, box / s.h});
        DrawPlain(cr, atlas.Page(), s, x0 + (kCell - s.w * scale) / 2,
                  y0 + (kCell - s.h * scale) / 2, scale);
        // The 80 pixel minimum growth wins for narrow sprites: width 50 gives 130 rather than 110,
        // while width 100 gives 220.
        if (s.border) {
            // Stretched to about twice the width and 1.3 times the height, then fitted.
            const double tw = std::round(std::max(s.w * 2.2, s.w + 80.0)),
                         th = std::round(s.h * 1.3);
            const double f = std::min({1.0, box / tw, box / th});
            // Sliced at full size on whole pixels first, then scaled: no seams between pieces.
            cairo_surface_t* stretched =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(tw), int(th));
            cairo_t* sc = cairo_create(stretched);
            DrawSliced(sc, atlas.Page(), s, 0, 0, tw, th);
            cairo_destroy(sc);
            cairo_save(cr);
            cairo_translate(cr, x0 + kCell + (kCell - tw * f) / 2, y0 + (kCell - th * f) / 2);
            cairo_scale(cr, f, f);
            cairo_set_source_surface(cr, stretched, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(stretched);
        }
        Label(cr, s.name, x0 + kCell * parts / 2.0, y0 + kCell + 10, 12);
        slot += parts;
    }
    cairo_destroy(cr);
    // The sheet is for review, not shipping: coarser colour steps keep the file small.
    cairo_surface_flush(sheet);
    // Direct pixel access needs the flush above first, and mark_dirty afterwards so that cairo
    // notices the edits.
    unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 4; ++x) {
            // Rows are stepped by stride, which cairo may pad beyond the four bytes per pixel.
            unsigned char& c = data[y * stride + x];
            // Rounds each byte to the nearest multiple of 5: 157 becomes 155 and 158 becomes 160.
            c = static_cast<unsigned char>(std::min(255, (c + 2) / 5 * 5));
        }
    }
    cairo_surface_mark_dirty(sheet);
    // The status is kept so the sheet can be released once, before either return.
    const cairo_status_t status = cairo_surface_write_to_png(sheet, png.string().c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = png.string() + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace uiart
