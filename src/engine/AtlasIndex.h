#pragma once
// The parsed and checked JSON index of a sprite atlas: the page it names and every sprite's
// rectangles. Parsing touches no SDL state, so a worker thread may do it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Insets of a sliced sprite in page pixels, in the order the index stores them.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

class AtlasIndex {
public:
    struct Entry {
        std::string name;
        Rect rect;                        // page pixels, origin top-left of the page
        SpriteBorder border;              // page pixels
        Vec2 pivot{0.5f, 0.5f};           // 0..1 of the sprite, lower-left origin
        float ppu = 100.0f;               // pixels per unit
        std::optional<Rect> pictureRect;  // picture units, lower-left origin
    };

    // Parses `json` (the contents of the file `fileName`, used only in messages). On failure
    // returns nothing and sets `error` to "<fileName>: <reason>".
    static std::optional<AtlasIndex> Parse(std::string_view fileName, std::string_view json,
                                           std::string& error);

    // Checks the index against the page image actually loaded: its size must match the
    // declared one and every rectangle must lie on it.
    bool CheckPageSize(int pageWidth, int pageHeight, std::string& error) const;

    const std::string& FileName() const { return m_FileName; }
    const std::string& Page() const { return m_Page; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::vector<Entry>& Entries() const { return m_Entries; }

private:
    std::string m_FileName;
    std::string m_Page;
    int m_Width = 0;
    int m_Height = 0;
    std::vector<Entry> m_Entries;
};

}  // namespace engine
