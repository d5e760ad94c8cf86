/*
 * Sends each sprite to the drawing function registered under its painter word and hands back the
 * finished image. Knows, Render and Painters all read one shared table, so a name that Knows
 * accepts is one that Render can dispatch. A new painter needs its function and a row in that
 * table.
 */
#include "uiart/SpritePainter.h"

#include <functional>
#include <map>

#include "uiart/AwardPainter.h"
#include "uiart/BackdropPainter.h"
#include "uiart/FramePainter.h"
#include "uiart/IconPainter.h"

namespace uiart {

namespace {

using PaintFn = std::function<void(cairo_t*, const SpriteSpec&)>;

// Built on the first call and then kept. Returning a reference to the one map is what lets Render
// compare an iterator from one call with end() from another. Of two rows with the same key the map
// keeps just the first, without a warning, so keys have to be unique.
const std::map<std::string, PaintFn>& Table() {
    static const std::map<std::string, PaintFn> table{
        {"button", FramePainter::Button},
        {"pill", FramePainter::Pill},
        {"panel", FramePainter::Panel},
        {"ribbon", FramePainter::Ribbon},
        {"flat", FramePainter::Flat},
        {"bar", FramePainter::Bar},
        {"menubutton", FramePainter::MenuButton},
        {"daycell", FramePainter::DayCell},
        {"toggle", FramePainter::Toggle},
        {"veil", FramePainter::Veil},
        {"frame", FramePainter::Frame},
        {"bubble", FramePainter::Bubble},
        {"placeholder", FramePainter::Placeholder},
        {"heart", AwardPainter::Heart},
        {"crown", AwardPainter::Crown},
        {"trophy", AwardPainter::Trophy},
        {"star", AwardPainter::Star},
        {"medal", AwardPainter::Medal},
        {"tag", AwardPainter::Tag},
        {"gift", AwardPainter::Gift},
        {"spark", AwardPainter::Spark},
        {"light", AwardPainter::Light},
        {"ring", AwardPainter::Ring},
        {"cross", AwardPainter::Cross},
        {"tipsicon", AwardPainter::TipsIcon},
        {"glow", AwardPainter::Glow},
        {"face", AwardPainter::Face},
        {"rateart", AwardPainter::RateArt},
        {"roundbutton", IconPainter::RoundButton},
        {"badge", IconPainter::Badge},
        {"glyph", IconPainter::Glyph},
        {"video", IconPainter::VideoMark},
        {"lock", IconPainter::Lock},
        {"dot", IconPainter::Dot},
        {"checkbox", IconPainter::CheckBox},
        {"tick", IconPainter::Tick},
        {"spinner", IconPainter::Spinner},
        {"logo", IconPainter::Logo},
        {"finger", IconPainter::Finger},
        {"picture", IconPainter::Picture},
        {"hole", IconPainter::Hole},
        {"dashring", IconPainter::DashRing},
        {"arrow", IconPainter::Arrow},
        {"slash", IconPainter::Slash},
        {"noads", IconPainter::NoAdsArt},
        {"backdrop", BackdropPainter::Backdrop},
    };
    return table;
}

}  // namespace

bool SpritePainter::Knows(const std::string& painter) {
    return Table().count(painter) != 0;
}

// The caller owns the returned surface and releases it with cairo_surface_destroy. Null means an
// unknown painter and nothing else: cairo reports a failed allocation through the surface's
// status, not by a null pointer.
cairo_surface_t* SpritePainter::Render(const SpriteSpec& wanted, std::string& error) {
    const auto it = Table().find(wanted.painter);
    if (it == Table().end()) {
        error = "line " + std::to_string(wanted.line) + ": '" + wanted.name +
                "' names unknown painter '" + wanted.painter + "'";
        return nullptr;
    }
    // A new ARGB32 surface starts fully transparent, so pixels the painter leaves alone stay
    // clear.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, wanted.width, wanted.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    it->second(cr, wanted);
    cairo_destroy(cr);
    // Completes any pending drawing, which cairo requires before the pixels are read directly.
    cairo_surface_flush(surface);
    return surface;
}

// The names come out sorted, because the map is ordered by key.
std::vector<std::string> SpritePainter::Painters() {
    std::vector<std::string> out;
    for (const auto& [name, fn] : Table()) out.push_back(name);
    return out;
}

}  // namespace uiart
