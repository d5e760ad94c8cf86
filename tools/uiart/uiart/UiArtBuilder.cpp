/*
 * Turns the sprite list into atlas files, one atlas at a time. Build picks the lines of one atlas,
 * packs their sizes, paints each sprite and copies it to its place on a page that the returned
 * UiAtlas then owns. BuildAll saves each atlas before going on to the next and stops at the first
 * failure, so files already written stay on disk.
 */
#include "uiart/UiArtBuilder.h"

#include "uiart/AtlasPacker.h"
#include "uiart/SpriteList.h"
#include "uiart/SpritePainter.h"

namespace uiart {

namespace {

constexpr int kGap = 4;

}  // namespace

std::optional<UiAtlas> UiArtBuilder::Build(const std::vector<SpriteSpec>& specs,
                                           const std::string& atlas, std::string& error) {
    // Pointers into specs, in list order; sizes and the packed places are matched to them by
    // index.
    std::vector<const SpriteSpec*> mine;
    for (const auto& s : specs) {
        if (s.atlas == atlas) mine.push_back(&s);
    }
    if (mine.empty()) {
        error = "atlas '" + atlas + "' has no sprite in the list";
        return std::nullopt;
    }
    std::vector<AtlasPacker::Size> sizes;
    for (const auto* s : mine) sizes.push_back({s->width, s->height});
    const auto packed = AtlasPacker::Pack(sizes, AtlasPacker::ChooseWidth(sizes, kGap), kGap);
    cairo_surface_t* page =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packed.width, packed.height);
    cairo_t* cr = cairo_create(page);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);  // copy the sprite's pixels exactly
    std::vector<UiAtlas::Sprite> sprites;
    for (size_t i = 0; i < mine.size(); ++i) {
        cairo_surface_t* art = SpritePainter::Render(*mine[i], error);
        // Render has filled in error; no UiAtlas owns the page yet, so it is freed here.
        if (art == nullptr) {
            cairo_destroy(cr);
            cairo_surface_destroy(page);
            return std::nullopt;
        }
        const auto at = packed.places[i];
        cairo_set_source_surface(cr, art, at.x, at.y);
        cairo_rectangle(cr, at.x, at.y, mine[i]->width, mine[i]->height);
        cairo_fill(cr);
        // Drops only this reference: cr keeps its own to the surface while it is the source.
        cairo_surface_destroy(art);
        sprites.push_back(
            {mine[i]->name, at.x, at.y, mine[i]->width, mine[i]->height, mine[i]->border});
    }
    cairo_destroy(cr);
    cairo_surface_flush(page);
    return UiAtlas(atlas, page, std::move(sprites));
}

std::filesystem::path UiArtBuilder::AtlasDir(const std::filesystem::path& out,
                                             const std::string& atlas) {
    // "Shop_Icons" gives "Shop"; without "_" find returns npos and substr keeps the whole name.
    const std::string folder = atlas.substr(0, atlas.find('_'));
    return out / "Assets/GameMain/QKResources/Modules" / folder / "Atlas";
}

bool UiArtBuilder::BuildAll(const std::vector<SpriteSpec>& specs, const std::filesystem::path& out,
                            std::vector<UiAtlas>* built, std::string& error) {
    for (const auto& name : SpriteList::Atlases(specs)) {
        auto atlas = Build(specs, name, error);
        if (!atlas) return false;
        if (!atlas->Save(AtlasDir(out, name), error)) return false;
        if (built != nullptr) built->push_back(std::move(*atlas));
    }
    return true;
}

}  // namespace uiart
