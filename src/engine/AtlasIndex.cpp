/*
 * Turns the JSON text of an atlas index into a checked AtlasIndex, or into one error message that
 * starts with the file name. Parse validates the header, then the page fields, then each sprite
 * through ReadEntry, and stops at the first problem, so a caller never receives a partial index.
 * CheckPageSize is the second stage, run once the real page dimensions are known; it covers the
 * bounds that Parse cannot test when the index leaves its page size out.
 */
#include "engine/AtlasIndex.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/JsonRead.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr const char* kFormatName = "pictavo-atlas";
constexpr int kMaxVersion = 1;

// "sprite 3 'ui_btn'" or "sprite 3" when the sprite has no usable name yet.
std::string SpriteLabel(std::size_t index, const std::string& name) {
    std::string label = "sprite " + std::to_string(index);
    if (!name.empty()) label += " '" + name + "'";
    return label;
}

// Reads an array of `count` numbers; false when the value is not exactly that or a number
// does not fit a float.
bool ReadNumbers(const Json& value, std::size_t count, float* out) {
    // Numbers are written as they are read, so a false return can leave `out` partly filled.
    // Callers here read into local arrays and drop them on failure.
    if (!value.is_array() || value.size() != count) return false;
    std::string ignored;
    for (std::size_t i = 0; i < count; ++i) {
        if (!JsonRead::Number(value[i], out[i], ignored)) return false;
    }
    return true;
}

// Pixel coordinates and sizes stay within the largest page an index may declare.
constexpr float kMaxPixel = 65536.0f;

// Tests magnitude only, so -5 passes; callers that need a sign or a positive size check that
// themselves.
bool InPixelRange(const float* v, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (std::fabs(v[i]) > kMaxPixel) return false;
    }
    return true;
}

bool IsWhole(float v) {
    return std::floor(v) == v;
}

// A page name must stay beside its index: no folders, no parent references.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

// A missing key counts as success and leaves `out` untouched, which makes the page size optional.
// A present one must be written as an integer from 1 to 65536: 2.0, 0 and 65537 all fail.
bool ReadPositiveInt(const Json& root, const char* key, int& out) {
    const auto it = root.find(key);
    if (it == root.end()) return true;
    int value = 0;
    std::string ignored;
    if (!it->is_number_integer() || !JsonRead::Number(*it, value, ignored) || value <= 0 ||
        value > 65536) {
        return false;
    }
    out = value;
    return true;
}

// The far edges are inclusive: on a page 128 wide, x 100 with w 28 ends at 128 and fits, while x
// 101 does not. Sprite rects are whole pixels of at most 65536 by then, so these float sums are
// exact.
bool RectInside(const Rect& r, int width, int height) {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= static_cast<float>(width) &&
           r.y + r.h <= static_cast<float>(height);
}

// Reads one sprite; returns the reason when it is malformed, empty otherwise.
std::string ReadEntry(const Json& item, std::size_t index, AtlasIndex::Entry& e) {
    // Fills `e` as it goes, so after a non-empty return its contents are incomplete and must be
    // discarded. The name is read first because every later message quotes it.
    if (!item.is_object()) return SpriteLabel(index, "") + " is not an object";
    const auto name = item.find("name");
    if (name == item.end() || !name->is_string() || name->get<std::string>().empty()) {
        return SpriteLabel(index, "") + " has no name";
    }
    e.name = name->get<std::string>();
    const std::string label = SpriteLabel(index, e.name);

    const auto rect = item.find("rect");
    if (rect == item.end()) return label + " has no rect";
    float r[4];
    if (!ReadNumbers(*rect, 4, r)) return label + " has a rect that is not four numbers";
    // Checks the value, not how it is written: 12.0 is accepted, 12.5 is refused.
    if (!IsWhole(r[0]) || !IsWhole(r[1]) || !IsWhole(r[2]) || !IsWhole(r[3])) {
        return label + " has a rect of fractional pixels";
    }
    if (!InPixelRange(r, 4)) return label + " has a rect beyond 65536 pixels";
    // Negative sizes end here too, since the range check above lets them through.
    if (r[2] <= 0 || r[3] <= 0) return label + " has an empty rect";
    e.rect = {r[0], r[1], r[2], r[3]};

    // The keys from here on are optional; an absent one leaves the Entry's own default in place.
    if (const auto border = item.find("border"); border != item.end()) {
        float b[4];
        if (!ReadNumbers(*border, 4, b) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 ||
            !InPixelRange(b, 4)) {
            return label + " has a border that is not four non-negative numbers";
        }
        // Elements 0 and 2 share the rect's width, 1 and 3 its height. In a rect 10 wide, 6 and 4
        // are accepted although no middle remains; 6 and 5 are refused.
        if (b[0] + b[2] > e.rect.w || b[1] + b[3] > e.rect.h) {
            return label + " has a border wider than its rect";
        }
        e.border = {b[0], b[1], b[2], b[3]};
    }
    if (const auto ppu = item.find("ppu"); ppu != item.end()) {
        // A ppu so small that it becomes 0 as a float would divide sizes by zero.
        float value = 0.0f;
        std::string ignored;
        if (!JsonRead::Number(*ppu, value, ignored) || !(value > 0.0f)) {
            return label + " has a ppu that is not a positive number";
        }
        e.ppu = value;
    }
    if (const auto pivot = item.find("pivot"); pivot != item.end()) {
        float p[2];
        if (!ReadNumbers(*pivot, 2, p)) return label + " has a pivot that is not two numbers";
        // The pivot has no range limit, so a point outside the sprite is accepted.
        e.pivot = {p[0], p[1]};
    }
    if (const auto picture = item.find("picture"); picture != item.end()) {
        float p[4];
        // Looser than the sprite's rect: fractions and negative positions are allowed, and it is
        // compared with neither the rect nor the page. Only its size must be positive.
        if (!ReadNumbers(*picture, 4, p) || !InPixelRange(p, 4)) {
            return label + " has a picture rect that is not four numbers within 65536 pixels";
        }
        if (p[2] <= 0 || p[3] <= 0) return label + " has an empty picture rect";
        e.pictureRect = Rect{p[0], p[1], p[2], p[3]};
    }
    return {};
}

}  // namespace

std::optional<AtlasIndex> AtlasIndex::Parse(std::string_view fileName, std::string_view json,
                                            std::string& error) {
    const std::string prefix = std::string(fileName) + ": ";
    // Returning nullopt from here lets each failed check set `error` and leave Parse in one
    // statement. On success `error` is not touched, so callers must test the result, not the
    // string.
    auto fail = [&](const std::string& reason) {
        error = prefix + reason;
        return std::nullopt;
    };

    Json root;
    std::string parseError;
    if (!JsonRead::Parse(json, root, parseError)) return fail("is not valid JSON: " + parseError);
    if (!root.is_object()) return fail("is not a JSON object");

    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get<std::string>() != kFormatName) {
        return fail(std::string("format is not \"") + kFormatName + "\"");
    }
    const auto version = root.find("version");
    int versionNumber = 0;
    std::string ignored;
    // The integer test comes first so that 1.0 is refused as a version; the range then admits 1 up
    // to kMaxVersion.
    if (version == root.end() || !version->is_number_integer() ||
        !JsonRead::Number(*version, versionNumber, ignored) || versionNumber < 1 ||
        versionNumber > kMaxVersion) {
        return fail("has an unsupported version");
    }

    AtlasIndex index;
    index.m_FileName = std::string(fileName);
    const auto page = root.find("page");
    if (page == root.end() || !page->is_string()) return fail("has no page");
    index.m_Page = page->get<std::string>();
    if (!IsPlainFileName(index.m_Page)) {
        return fail("page '" + index.m_Page + "' is not a file name beside the index");
    }
    if (!ReadPositiveInt(root, "width", index.m_Width) ||
        !ReadPositiveInt(root, "height", index.m_Height)) {
        return fail("has a page size that is not two positive whole numbers");
    }

    const auto sprites = root.find("sprites");
    if (sprites == root.end() || !sprites->is_array()) return fail("has no sprites list");

    // Names seen so far in this index. The set keeps its own copies, because each entry is moved
    // into the list at the end of its pass.
    std::unordered_set<std::string> names;
    index.m_Entries.reserve(sprites->size());
    for (std::size_t i = 0; i < sprites->size(); ++i) {
        Entry e;
        // One malformed sprite rejects the whole index, including the sprites already read.
        if (std::string reason = ReadEntry((*sprites)[i], i, e); !reason.empty()) {
            return fail(reason);
        }
        if (!names.insert(e.name).second) {
            return fail(SpriteLabel(i, e.name) + " repeats a name used before");
        }
        // Bounds can be tested here only when the index gave both dimensions; with one or none,
        // the test is left to CheckPageSize.
        if (index.m_Width > 0 && index.m_Height > 0 &&
            !RectInside(e.rect, index.m_Width, index.m_Height)) {
            return fail(SpriteLabel(i, e.name) + " has a rect outside the page");
        }
        index.m_Entries.push_back(std::move(e));
    }
    return index;
}

bool AtlasIndex::CheckPageSize(int pageWidth, int pageHeight, std::string& error) const {
    const std::string prefix = m_FileName + ": ";
    // Only declared dimensions are compared: an index that gives just a width of 512 accepts a
    // page of 512 by any height at this step.
    if ((m_Width > 0 && m_Width != pageWidth) || (m_Height > 0 && m_Height != pageHeight)) {
        error = prefix + "page '" + m_Page + "' is " + std::to_string(pageWidth) + "x" +
                std::to_string(pageHeight) + " but the index says " + std::to_string(m_Width) +
                "x" + std::to_string(m_Height);
        return false;
    }
    // Still needed after the sizes agree, because an undeclared dimension was never compared and
    // Parse then skipped the bounds test for every sprite.
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        if (!RectInside(m_Entries[i].rect, pageWidth, pageHeight)) {
            error = prefix + SpriteLabel(i, m_Entries[i].name) + " has a rect outside the page";
            return false;
        }
    }
    return true;
}

}  // namespace engine
