/*
 * Packs named images into one page and stores it as a PNG with a JSON index beside it, and reads
 * such a pair back. Build asks the packer for places, pastes each image and widens its edges into
 * the padding; Save writes the page and then the text from IndexText. Load goes the other way,
 * checking each field before use. Page and sprite list belong together, because the sprite rects
 * are positions on that page.
 */
#include "picgen/Atlas.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "picgen/AtlasPacker.h"

namespace picgen {

namespace {

nlohmann::ordered_json RectJson(const PixelRect& r) {
    // A braced list of plain numbers becomes a JSON array, so a rect is stored as [x, y, w, h],
    // the order ReadRect expects.
    return {r.x, r.y, r.w, r.h};
}

// Accepts exactly four integers, so 3.0 or "3" is refused, as is a width or height of 0 or less.
// The size is tested after the write, so out may have changed even when the result is false.
bool ReadRect(const nlohmann::json& j, PixelRect* out) {
    if (!j.is_array() || j.size() != 4) return false;
    for (const auto& v : j) {
        if (!v.is_number_integer()) return false;
    }
    *out = {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
    return out->w > 0 && out->h > 0;
}

// Copies a sprite's outermost pixels one pixel outwards into the padding around it, so
// that filtering at the sprite's edge blends with the sprite itself instead of with the
// transparent page: a patch drawn over its picture shows no seam.
void Extrude(Image& page, const PixelRect& r) {
    // Targets beyond the page are dropped, so a sprite may touch the page border.
    const auto copy = [&page](int fromX, int fromY, int toX, int toY) {
        if (toX < 0 || toY < 0 || toX >= page.Width() || toY >= page.Height()) return;
        const uint8_t* from = page.Pixel(fromX, fromY);
        uint8_t* to = page.Pixel(toX, toY);
        for (int c = 0; c < 4; ++c) to[c] = from[c];
    };
    const int right = r.x + r.w - 1;
    const int bottom = r.y + r.h - 1;
    for (int x = r.x; x <= right; ++x) {
        copy(x, r.y, x, r.y - 1);
        copy(x, bottom, x, bottom + 1);
    }
    // Runs one row past both ends so that the corners are filled too, taking the nearest row of
    // the sprite. For a rect at y = 20 with height 3, rows 19 to 23 are written: 19 reads row 20
    // and 23 reads row 22.
    for (int y = r.y - 1; y <= bottom + 1; ++y) {
        const int inside = y < r.y ? r.y : y > bottom ? bottom : y;
        copy(r.x, inside, r.x - 1, y);
        copy(right, inside, right + 1, y);
    }
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

Atlas Atlas::Build(const std::vector<Entry>& entries) {
    std::vector<AtlasPacker::Size> sizes;
    for (const Entry& e : entries) sizes.push_back({e.image.Width(), e.image.Height()});
    AtlasPacker::Result packed = AtlasPacker::Pack(sizes);
    Atlas atlas;
    atlas.m_Page = Image(packed.width, packed.height);
    // Relies on the packer returning its rects in the order of the sizes, so index i means the
    // same entry in both lists.
    for (size_t i = 0; i < entries.size(); ++i) {
        const PixelRect& r = packed.rects[i];
        atlas.m_Page.Paste(entries[i].image, r.x, r.y);
        // Has to follow Paste, since it reads the sprite's pixels from the page. It also needs at
        // least one free pixel between sprites, or it would overwrite a neighbour.
        Extrude(atlas.m_Page, r);
        atlas.m_Sprites.push_back({entries[i].name, r, entries[i].picture});
    }
    return atlas;
}

// Gives nullptr for an unknown name. The pointer leads into the sprite list, so it does not
// outlive the atlas or a change to that list.
const AtlasSprite* Atlas::Find(const std::string& name) const {
    for (const AtlasSprite& s : m_Sprites) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

std::string Atlas::IndexText(const std::string& pageName) const {
    // The ordered variant keeps keys in the order they are added, so the same atlas gives the same
    // text.
    nlohmann::ordered_json doc;
    doc["format"] = "pictavo-atlas";
    doc["version"] = 1;
    doc["page"] = pageName;
    doc["width"] = m_Page.Width();
    doc["height"] = m_Page.Height();
    nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
    for (const AtlasSprite& s : m_Sprites) {
        nlohmann::ordered_json js;
        js["name"] = s.name;
        js["rect"] = RectJson(s.rect);
        // Left out when the sprite has no place in a picture; Load treats a missing key the same
        // way.
        if (s.picture) js["picture"] = RectJson(*s.picture);
        sprites.push_back(js);
    }
    doc["sprites"] = sprites;
    return doc.dump(2) + "\n";
}

bool Atlas::Save(const std::string& dir, const std::string& name, std::string* error) const {
    std::error_code ec;
    // The error_code form reports failure without throwing, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        if (error) *error = dir + ": " + ec.message();
        return false;
    }
    std::string pageName = name + ".png";
    std::string pngError;
    // The page goes first: if it fails, no new index is written that would refer to it.
    if (!m_Page.SavePng(dir + "/" + pageName, &pngError)) {
        if (error) *error = pageName + ": " + pngError;
        return false;
    }
    std::ofstream out(dir + "/" + name + ".atlas", std::ios::binary | std::ios::trunc);
    out << IndexText(pageName);
    if (!out.good()) {
        if (error) *error = name + ".atlas: write failed";
        return false;
    }
    return true;
}

// Fills a local atlas and moves it to out at the very end, so a failed load leaves the caller's
// atlas as it was. Messages begin with the file name without its folder.
bool Atlas::Load(const std::string& atlasPath, Atlas* out, std::string* error) {
    std::string file = FileName(atlasPath);
    auto fail = [&](const std::string& reason) {
        if (error) *error = file + ": " + reason;
        return false;
    };
    std::ifstream in(atlasPath, std::ios::binary);
    if (!in) return fail("cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off; broken JSON comes back as a discarded value, which the next
    // line tests.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    if (doc.value("format", "") != "pictavo-atlas") return fail("format is not pictavo-atlas");
    if (!doc.contains("page") || !doc["page"].is_string()) return fail("no page");
    if (!doc.contains("sprites") || !doc["sprites"].is_array()) return fail("no sprites");
    std::string pageName = doc["page"].get<std::string>();
    // The page must lie beside the index, so a name with a slash or ".." is refused before it is
    // joined to the folder.
    if (pageName.find('/') != std::string::npos || pageName.find("..") != std::string::npos) {
        return fail("page name leaves the atlas folder");
    }
    Atlas atlas;
    std::string pngError;
    std::filesystem::path pagePath = std::filesystem::path(atlasPath).parent_path() / pageName;
    // Loaded before the sprites because their rects are checked against the page bounds.
    if (!Image::LoadPng(pagePath.string(), &atlas.m_Page, &pngError)) {
        return fail("page " + pageName + ": " + pngError);
    }
    int index = 0;
    for (const auto& js : doc["sprites"]) {
        // Counts from 1, so messages speak of "sprite 1" for the first entry.
        ++index;
        std::string n = std::to_string(index);
        if (!js.is_object() || !js.contains("name") || !js["name"].is_string()) {
            return fail("sprite " + n + " has no name");
        }
        AtlasSprite sprite;
        sprite.name = js["name"].get<std::string>();
        if (!js.contains("rect") || !ReadRect(js["rect"], &sprite.rect)) {
            return fail("sprite " + n + " has no rect");
        }
        if (!sprite.rect.Inside(atlas.m_Page.Bounds())) {
            return fail("sprite " + n + " lies outside the page");
        }
        if (js.contains("picture")) {
            PixelRect p;
            if (!ReadRect(js["picture"], &p))
                return fail("sprite " + n + " has a bad picture rect");
            sprite.picture = p;
        }
        // Find returns the first match, so a second sprite of the same name could never be
        // reached.
        if (atlas.Find(sprite.name)) return fail("sprite name " + sprite.name + " repeats");
        atlas.m_Sprites.push_back(sprite);
    }
    *out = std::move(atlas);
    return true;
}

}  // namespace picgen
