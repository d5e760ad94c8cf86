#pragma once
// Lays out a UTF-8 string in a rectangle: picks a face per character from the font's
// fallback chain, breaks lines (at spaces, between CJK characters, inside over-long words),
// applies best fit, alignment and line spacing, and truncates lines that do not fit.
// The result is in the rectangle's own units, origin at its lower-left corner, y upwards.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Font;

enum class TextAnchor : std::uint8_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
const char* ToString(TextAnchor anchor);

// Wrap: lines break to stay within the rectangle's width. Overflow: only new lines break.
enum class HorizontalWrapMode : std::uint8_t { Wrap = 0, Overflow = 1 };
// Truncate: lines below the rectangle are dropped (the first line always stays).
enum class VerticalWrapMode : std::uint8_t { Truncate = 0, Overflow = 1 };

struct TextSettings {
    Font* font = nullptr;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;
    Vec2 size;  // the rectangle to lay out in
};

class TextLayout {
public:
    struct Glyph {
        char32_t codepoint = 0;
        int face = 0;    // index in the font's chain
        float x = 0.0f;  // pen position
        float baseline = 0.0f;
        std::size_t index = 0;  // code point of the laid-out text it shows
    };
    struct Line {
        std::size_t firstGlyph = 0;
        std::size_t glyphCount = 0;
        float width = 0.0f;
        float baseline = 0.0f;
        std::u32string text;  // the characters of the line, spaces included
    };

    // Decodes UTF-8; malformed sequences become U+FFFD and the rest still decodes.
    static std::u32string DecodeUtf8(std::string_view text);

    void Run(std::string_view utf8, const TextSettings& settings);

    const std::vector<Glyph>& Glyphs() const { return m_Glyphs; }
    const std::vector<Line>& Lines() const { return m_Lines; }
    // The font size used, which best fit may have chosen.
    int UsedFontSize() const { return m_UsedSize; }
    // Width of the widest line and height of the kept lines.
    Vec2 ContentSize() const { return m_Content; }
    // True when lines were dropped to fit the height.
    bool Truncated() const { return m_Truncated; }
    float Ascent() const { return m_Ascent; }
    float Descent() const { return m_Descent; }

    // The size the text wants: width of its longest line without wrapping, and height of
    // the text wrapped at `settings.size.x` (both at the font size, not best fit).
    static float PreferredWidth(std::string_view utf8, const TextSettings& settings);
    static float PreferredHeight(std::string_view utf8, const TextSettings& settings);

    // Whether a line may break between `before` and `after`.
    static bool CanBreakBetween(char32_t before, char32_t after);
    static bool IsCjk(char32_t c);

private:
    struct Measured {
        char32_t codepoint;
        int face;
        float advance;
    };
    void Measure(const std::u32string& text, Font& font, int size);
    void BreakLines(float maxWidth, bool wrap);
    void Place(const TextSettings& settings, int size);
    bool Fits(const TextSettings& settings) const;
    void LayoutAt(const TextSettings& settings, int size);

    std::u32string m_Text;
    std::vector<Measured> m_Measured;
    struct Span {
        std::size_t begin;
        std::size_t end;  // exclusive, trailing spaces excluded
        float width;
    };
    std::vector<Span> m_Spans;
    std::vector<Glyph> m_Glyphs;
    std::vector<Line> m_Lines;
    int m_UsedSize = 0;
    Vec2 m_Content;
    bool m_Truncated = false;
    float m_Ascent = 0.0f;
    float m_Descent = 0.0f;
    float m_LineSkip = 0.0f;
};

}  // namespace engine
