/*
 * Draws a table of mostly white shapes with cairo into one square page, turns the page into
 * straight RGBA and wraps it in a sprite atlas. The same table drives the drawing and the JSON
 * index, so a sprite's rectangle cannot drift from its pixels. Install looks in the engine's atlas
 * cache first, so the drawing is done once while the atlas stays cached. BuildPage installs the
 * art before it instantiates a template under a new canvas, and gives up if the art is missing.
 */
#include "gallery/GalleryArt.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/App.h"
#include "engine/AtlasCache.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/TemplateLoader.h"
#include "engine/AtlasIndex.h"
#include "engine/Log.h"
#include "engine/SpriteAtlas.h"

namespace gallery {
namespace {

constexpr int kPage = 256;
constexpr double kPi = 3.14159265358979323846;

// Coordinates are pixels on the page, with y growing downwards as in cairo.
struct Shape {
    const char* name;
    int x, y, w, h;
    int border;  // sliced inset in pixels, 0 for none
    // Runs with the origin moved to the shape's corner, drawing clipped to its rectangle and the
    // source set to opaque white. It may change line width, caps or source freely, because the
    // caller restores the context afterwards.
    std::function<void(cairo_t*, double w, double h)> draw;
};

// Only the corners are drawn as arcs: cairo_arc adds a straight line from the current point to
// each arc's start, which makes the sides. The new sub-path keeps a line from an earlier point
// from leading into the first corner. The path is left for the caller to fill.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Ten points, 36 degrees apart, alternate between the outer and inner radius, starting straight
// up. The centre sits 2 pixels low because the lower points reach down less than the top one
// reaches up: in a 64 pixel cell the star spans about 3.9 to 58.3.
void Star(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2 + 2, outer = w * 0.47, inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -kPi / 2 + i * kPi / 5;
        if (i == 0) {
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Two mirrored curves: up the left side from the bottom tip to the notch, then down the right side
// back to the tip.
void Heart(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w / 2, h * 0.9);
    cairo_curve_to(cr, w * 0.02, h * 0.55, w * 0.05, h * 0.08, w / 2, h * 0.28);
    cairo_curve_to(cr, w * 0.95, h * 0.08, w * 0.98, h * 0.55, w / 2, h * 0.9);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Crown(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.1, h * 0.8);
    cairo_line_to(cr, w * 0.08, h * 0.3);
    cairo_line_to(cr, w * 0.32, h * 0.52);
    cairo_line_to(cr, w * 0.5, h * 0.18);
    cairo_line_to(cr, w * 0.68, h * 0.52);
    cairo_line_to(cr, w * 0.92, h * 0.3);
    cairo_line_to(cr, w * 0.9, h * 0.8);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Rectangles must stay inside the page and not overlap; the present ones keep at least 4 empty
// pixels between neighbours. A sliced border must cover the rounded corner: "round" has corners
// ending 37 pixels in, and its border of 44 leaves an 8 pixel middle to stretch.
const Shape kShapes[] = {
    {"round", 0, 0, 96, 96, 44,
     [](cairo_t* cr, double w, double h) {
         RoundedRect(cr, 1, 1, w - 2, h - 2, 36);
         cairo_fill(cr);
     }},
    {"circle", 100, 0, 64, 64, 0,
     [](cairo_t* cr, double w, double h) {
         cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * kPi);
         cairo_fill(cr);
     }},
    {"ring", 170, 0, 64, 64, 0,
     [](cairo_t* cr, double w, double h) {
         cairo_set_line_width(cr, 7);
         // The stroke is centred on the radius: 27 plus half of the width 7 reaches 30.5, inside
         // the 32 pixel half cell.
         cairo_arc(cr, w / 2, h / 2, w / 2 - 5, 0, 2 * kPi);
         cairo_stroke(cr);
     }},
    {"check", 0, 100, 64, 64, 0,
     [](cairo_t* cr, double w, double h) {
         cairo_set_line_width(cr, 9);
         cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
         cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
         cairo_move_to(cr, w * 0.2, h * 0.52);
         cairo_line_to(cr, w * 0.42, h * 0.74);
         cairo_line_to(cr, w * 0.8, h * 0.3);
         cairo_stroke(cr);
     }},
    {"star", 70, 100, 64, 64, 0, Star},
    {"heart", 140, 100, 64, 64, 0, Heart},
    {"crown", 0, 170, 64, 64, 0, Crown},
    {"soft", 70, 170, 64, 64, 0,
     [](cairo_t* cr, double w, double h) {
         // The gradient reaches zero alpha at 32 pixels from the centre, and the corners beyond
         // that keep the last stop, so painting the whole cell leaves no visible square.
         cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
         cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
         cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.7);
         cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
         cairo_set_source(cr, p);
         cairo_paint(cr);
         cairo_pattern_destroy(p);
     }},
    {"knob", 140, 170, 64, 64, 0,
     [](cairo_t* cr, double w, double h) {
         // A soft shadow under the knob makes it read as something to grab.
         cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
         // Radius 29 around a centre 3 pixels low ends exactly at the cell's bottom edge, 64; a
         // larger shadow would be clipped flat.
         cairo_arc(cr, w / 2, h / 2 + 3, w / 2 - 3, 0, 2 * kPi);
         cairo_fill(cr);
         cairo_set_source_rgba(cr, 1, 1, 1, 1);
         cairo_arc(cr, w / 2, h / 2, w / 2 - 5, 0, 2 * kPi);
         cairo_fill(cr);
     }},
    {"white", 210, 170, 8, 8, 0, [](cairo_t* cr, double, double) { cairo_paint(cr); }},
};

// Cairo keeps premultiplied native-endian ARGB; the engine wants straight RGBA.
engine::PixelBuffer ToPixels(cairo_surface_t* surface) {
    // Pending drawing must reach the image memory before it is read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    engine::PixelBuffer out(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride, since cairo may pad them beyond four bytes a pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            auto channel = [a](unsigned v) {
                // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64
                // gives (16320 + 64) / 128 = 128. Zero alpha has no colour to recover and would
                // divide by zero.
                return static_cast<std::uint8_t>(a == 0 ? 0
                                                        : std::min(255u, (v * 255 + a / 2) / a));
            };
            std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            o[0] = channel((p >> 16) & 0xFF);
            o[1] = channel((p >> 8) & 0xFF);
            o[2] = channel(p & 0xFF);
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

// Names go into the JSON unescaped, so the table must not use quotes or backslashes in them. A
// border is written only when set, with the same inset on all four sides.
std::string IndexJson() {
    std::string json = R"({"format": "pictavo-atlas", "version": 1, "page": "Gallery.png", )";
    json += "\"width\": " + std::to_string(kPage) + ", \"height\": " + std::to_string(kPage);
    json += ", \"sprites\": [";
    bool first = true;
    for (const auto& s : kShapes) {
        json += first ? "" : ", ";
        first = false;
        json += "{\"name\": \"" + std::string(s.name) + "\", \"rect\": [" + std::to_string(s.x) +
                ", " + std::to_string(s.y) + ", " + std::to_string(s.w) + ", " +
                std::to_string(s.h) + "]";
        if (s.border > 0) {
            const std::string b = std::to_string(s.border);
            json += ", \"border\": [" + b + ", " + b + ", " + b + ", " + b + "]";
        }
        json += "}";
    }
    return json + "]}";
}

}  // namespace

std::shared_ptr<engine::SpriteAtlas> GalleryArt::Install() {
    if (auto cached = engine::AtlasCache::Find(kAtlasName)) return cached;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPage, kPage);
    cairo_t* cr = cairo_create(surface);
    for (const auto& s : kShapes) {
        // A cairo clip can only shrink, so without the save and restore the second shape would be
        // clipped to nothing.
        cairo_save(cr);
        // The clip is set before the translation because the rectangle is in page coordinates.
        cairo_rectangle(cr, s.x, s.y, s.w, s.h);
        cairo_clip(cr);
        cairo_translate(cr, s.x, s.y);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        s.draw(cr, s.w, s.h);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // The pixels are copied out here, so the surface can be released straight after.
    engine::PixelBuffer page = ToPixels(surface);
    cairo_surface_destroy(surface);

    std::string error;
    auto index = engine::AtlasIndex::Parse("Gallery.atlas", IndexJson(), error);
    if (!index) {
        engine::Log::Error("gallery art: " + error);
        return nullptr;
    }
    engine::SpriteAtlas::Decoded decoded{kAtlasName, std::move(*index), std::move(page)};
    auto atlas = engine::SpriteAtlas::Create(std::move(decoded));
    // A null atlas is not cached, so a later call draws the page again.
    if (atlas) engine::AtlasCache::Add(atlas);
    return atlas;
}

engine::Node* GalleryArt::BuildPage(engine::App& app, const std::string& canvasName,
                                   const std::string& file, std::string& error) {
    if (!Install()) {
        error = "gallery art could not be made";
        return nullptr;
    }
    engine::Node* canvas = app.Root().CreateChild(canvasName);
    canvas->AddComponent<engine::Canvas>();
    canvas->Transform().Stretch();
    auto built = engine::TemplateLoader::InstantiateFile(file, *canvas);
    if (!built) error = built.error;
    return built.node;
}

}  // namespace gallery
