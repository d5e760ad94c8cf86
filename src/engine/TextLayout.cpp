/*
 * Breaks UTF-8 text into lines and places its glyphs in a rectangle whose origin is the lower left
 * corner. Run decodes the text, then LayoutAt measures it and breaks it into spans for one font
 * size, and Place turns the spans into positioned glyphs and lines. Best fit repeats LayoutAt at
 * several sizes, testing each with Fits, before the final placement. The stages share the measured
 * characters, spans and line metrics as members, so each relies on the previous one having run for
 * the same size.
 */
#include "engine/TextLayout.h"

#include <algorithm>

#include "engine/Font.h"
#include "engine/FontFace.h"

namespace engine {
namespace {

// Slack for rounding in sums of advances, so that a line exactly as wide as the rectangle still
// fits.
constexpr float kEpsilon = 0.01f;
constexpr char32_t kReplacement = 0xFFFD;

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

// Closing marks and small kana never start a line.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kChars =
        U"、。，．・：；？！ー）］｝」』】〕〉》〙〗〟’”｠»ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ"
        U"ヵヶ…‥"
        U",.!?:;)]}%％";
    return kChars.find(c) != std::u32string_view::npos;
}

// Opening marks never end a line.
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kChars = U"（［｛「『【〔〈《〘〖〝‘“｟«([{";
    return kChars.find(c) != std::u32string_view::npos;
}

int Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A continuation byte or an invalid lead; the decoder replaces it and moves on by one byte.
    return 0;
}

}  // namespace

const char* ToString(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
            return "UpperLeft";
        case TextAnchor::UpperCenter:
            return "UpperCenter";
        case TextAnchor::UpperRight:
            return "UpperRight";
        case TextAnchor::MiddleLeft:
            return "MiddleLeft";
        case TextAnchor::MiddleCenter:
            return "MiddleCenter";
        case TextAnchor::MiddleRight:
            return "MiddleRight";
        case TextAnchor::LowerLeft:
            return "LowerLeft";
        case TextAnchor::LowerCenter:
            return "LowerCenter";
        case TextAnchor::LowerRight:
            return "LowerRight";
    }
    return "UpperLeft";
}

std::u32string TextLayout::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int len = Utf8Length(lead);
        // Also catches a sequence cut off by the end of the text. Only one byte is skipped, so a
        // trailing E3 81 gives two replacement characters.
        if (len == 0 || i + static_cast<std::size_t>(len) > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The shift leaves just the payload bits of the lead byte: for length 3 the mask is 0x0F.
        // E3 81 82 starts with 3, becomes 0xC1 and ends as 0x3042.
        char32_t cp = len == 1 ? lead : (lead & (0x7F >> len));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cont & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cont & 0x3F);
        }
        // The smallest code point that needs each length, indexed by length. C0 80 decodes to 0,
        // below 0x80, and is refused as an overlong form.
        static constexpr char32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(len);
        // Dropped, so that CR LF acts as a single line break and the CR takes up no index.
        if (cp == U'\r') continue;
        out.push_back(cp);
    }
    return out;
}

bool TextLayout::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool TextLayout::CanBreakBetween(char32_t before, char32_t after) {
    if (IsSpace(after)) return false;  // spaces hang at the end of the line
    if (IsSpace(before)) return true;
    // Must come before the CJK test, whose ranges include full-width punctuation and would
    // otherwise allow a break before a closing mark.
    if (NoBreakBefore(after) || NoBreakAfter(before)) return false;
    // One CJK neighbour is enough, so a line may also break between a Latin letter and an
    // ideograph.
    if (IsCjk(before) || IsCjk(after)) return true;
    return before == U'-';
}

void TextLayout::Measure(const std::u32string& text, Font& font, int size) {
    m_Measured.clear();
    m_Measured.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            // Kept as an entry of zero width, so that indexes here equal those in the decoded
            // text; the glyph indexes given out by Place rely on this.
            m_Measured.push_back({c, 0, 0.0f});
            continue;
        }
        // A tab is stored as a space with four times its advance.
        const char32_t shown = c == U'\t' ? U' ' : c;
        const int face = font.FaceFor(shown);
        FontFace& ff = font.Face(face);
        float advance = static_cast<float>(ff.Metrics(shown, size).advance);
        if (c == U'\t') advance *= 4.0f;
        // Kerning moves the current glyph by changing the advance of the one before it: 10 with
        // kerning -1 becomes 9. It applies only within one face.
        if (!m_Measured.empty() && m_Measured.back().face == face && i > 0) {
            m_Measured.back().advance +=
                static_cast<float>(ff.Kerning(m_Measured.back().codepoint, shown, size));
        }
        m_Measured.push_back({shown, face, advance});
    }
}

// Fills each line greedily and returns to the last allowed break when a character no longer fits.
// With characters 10 wide and a limit of 50, "aaa bbb" overflows at the second b, so the first
// line is "aaa" with width 30 and the next starts at the first b.
void TextLayout::BreakLines(float maxWidth, bool wrap) {
    m_Spans.clear();
    const std::size_t n = m_Measured.size();
    auto emit = [&](std::size_t begin, std::size_t end) {
        while (end > begin && IsSpace(m_Measured[end - 1].codepoint)) --end;
        float width = 0.0f;
        for (std::size_t k = begin; k < end; ++k) width += m_Measured[k].advance;
        m_Spans.push_back({begin, end, width});
    };
    std::size_t paragraph = 0;
    // The bound includes n, so empty text after a final newline still makes a line: "a\n" gives
    // two spans. At least one span therefore always results, which the height sums need.
    while (paragraph <= n) {
        std::size_t paragraphEnd = paragraph;
        while (paragraphEnd < n && m_Measured[paragraphEnd].codepoint != U'\n') ++paragraphEnd;
        std::size_t lineStart = paragraph;
        std::size_t lastBreak = 0;
        bool haveBreak = false;
        float width = 0.0f;
        std::size_t i = lineStart;
        while (i < paragraphEnd) {
            const Measured& m = m_Measured[i];
            if (i > lineStart && CanBreakBetween(m_Measured[i - 1].codepoint, m.codepoint)) {
                lastBreak = i;
                haveBreak = true;
            }
            // A line takes its first character even if that alone is too wide, otherwise the loop
            // would never advance. Spaces do not cause a wrap, as they may hang past the edge.
            if (wrap && i > lineStart && !IsSpace(m.codepoint) &&
                width + m.advance > maxWidth + kEpsilon) {
                // Without an allowed break in the line, the word itself is split before the
                // current character.
                const std::size_t breakAt = haveBreak && lastBreak > lineStart ? lastBreak : i;
                emit(lineStart, breakAt);
                lineStart = breakAt;
                while (lineStart < paragraphEnd && IsSpace(m_Measured[lineStart].codepoint)) {
                    ++lineStart;
                }
                // Steps back to the break, because the characters after it must be measured again
                // as part of the new line.
                i = lineStart;
                width = 0.0f;
                haveBreak = false;
                continue;
            }
            width += m.advance;
            ++i;
        }
        emit(lineStart, paragraphEnd);
        paragraph = paragraphEnd + 1;
    }
}

void TextLayout::LayoutAt(const TextSettings& settings, int size) {
    Measure(m_Text, *settings.font, size);
    BreakLines(settings.size.x, settings.horizontalOverflow == HorizontalWrapMode::Wrap);
    // Line metrics come from the primary face even for glyphs from a fallback face, so lines stay
    // evenly spaced. Line spacing scales the step between baselines, not the ascent or descent.
    const FontFace::LineMetrics lines = settings.font->Primary().Lines(size);
    m_Ascent = static_cast<float>(lines.ascent);
    m_Descent = static_cast<float>(lines.descent);
    m_LineSkip = static_cast<float>(lines.lineSkip) * settings.lineSpacing;
}

bool TextLayout::Fits(const TextSettings& settings) const {
    for (const Span& span : m_Spans) {
        // With wrapping on, only a single glyph wider than the rectangle can fail this test, since
        // longer words have been split.
        if (span.width > settings.size.x + kEpsilon) return false;
    }
    // The first line counts in full and each further one adds a line skip: ascent 16, descent 4,
    // skip 24 and three lines give 68.
    const float height = m_Ascent + m_Descent + static_cast<float>(m_Spans.size() - 1) * m_LineSkip;
    return height <= settings.size.y + kEpsilon;
}

void TextLayout::Place(const TextSettings& settings, int size) {
    m_UsedSize = size;
    std::size_t keep = m_Spans.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        // Drops lines from the end but keeps the first even if it is too tall. In a height of 50
        // the three lines of 68 become two of 44.
        while (keep > 1 && m_Ascent + m_Descent + static_cast<float>(keep - 1) * m_LineSkip >
                               settings.size.y + kEpsilon) {
            --keep;
        }
    }
    m_Truncated = keep < m_Spans.size();
    const float blockHeight = m_Ascent + m_Descent + static_cast<float>(keep - 1) * m_LineSkip;
    // Needs the anchors numbered from 0, row by row and left to right: MiddleRight is 5, which
    // gives column 2 and row 1.
    const int column = static_cast<int>(settings.alignment) % 3;
    const int row = static_cast<int>(settings.alignment) / 3;
    // The upper edge of the block, measured from the bottom. A block of 44 in a height of 100
    // starts at 100, 72 or 44 for upper, middle and lower.
    const float top = row == 0   ? settings.size.y
                      : row == 1 ? (settings.size.y + blockHeight) * 0.5f
                                 : blockHeight;
    float widest = 0.0f;
    for (std::size_t li = 0; li < keep; ++li) {
        const Span& span = m_Spans[li];
        widest = std::max(widest, span.width);
        // A line wider than the rectangle gets a negative x when centred or right-aligned: 120 in
        // 100 starts at -10 when centred.
        const float x = column == 0   ? 0.0f
                        : column == 1 ? (settings.size.x - span.width) * 0.5f
                                      : settings.size.x - span.width;
        Line line;
        line.firstGlyph = m_Glyphs.size();
        line.width = span.width;
        line.baseline = top - m_Ascent - static_cast<float>(li) * m_LineSkip;
        float pen = x;
        for (std::size_t k = span.begin; k < span.end; ++k) {
            const Measured& m = m_Measured[k];
            line.text.push_back(m.codepoint);
            // Spaces move the pen without making a glyph, so a glyph keeps its index in the
            // decoded text, not its place in the list.
            if (!IsSpace(m.codepoint)) {
                m_Glyphs.push_back({m.codepoint, m.face, pen, line.baseline, k});
            }
            pen += m.advance;
        }
        line.glyphCount = m_Glyphs.size() - line.firstGlyph;
        m_Lines.push_back(std::move(line));
    }
    m_Content = {widest, blockHeight};
}

void TextLayout::Run(std::string_view utf8, const TextSettings& settings) {
    // Old results go first, so that a reused object with empty text or no font reports an empty
    // layout.
    m_Glyphs.clear();
    m_Lines.clear();
    m_Spans.clear();
    m_Truncated = false;
    m_Content = {};
    m_Text = DecodeUtf8(utf8);
    m_UsedSize = FontFace::ClampSize(settings.fontSize);
    if (settings.font == nullptr || m_Text.empty()) return;

    int size = m_UsedSize;
    if (settings.bestFit) {
        // The limits may be given in either order.
        int lo = FontFace::ClampSize(std::min(settings.bestFitMinSize, settings.bestFitMaxSize));
        int hi = FontFace::ClampSize(std::max(settings.bestFitMinSize, settings.bestFitMaxSize));
        // The smallest size is the fallback when none fits.
        size = lo;
        while (lo <= hi) {
            // Halves the range on the assumption that every size below a fitting one fits too. For
            // 10 to 40 it tries 25, then 33 if that fits or 17 if not.
            const int mid = lo + (hi - lo) / 2;
            LayoutAt(settings, mid);
            if (Fits(settings)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    // The last size tried need not be the chosen one, so the layout is made again before placing.
    LayoutAt(settings, size);
    Place(settings, size);
}

float TextLayout::PreferredWidth(std::string_view utf8, const TextSettings& settings) {
    TextSettings s = settings;
    s.bestFit = false;
    // Only newlines end a line now, so the result is the width of the widest paragraph.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout layout;
    layout.Run(utf8, s);
    return layout.ContentSize().x;
}

float TextLayout::PreferredHeight(std::string_view utf8, const TextSettings& settings) {
    // The wrap mode and rectangle width are kept, as they decide the number of lines; truncation
    // is turned off so that all of them count.
    TextSettings s = settings;
    s.bestFit = false;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout layout;
    layout.Run(utf8, s);
    return layout.ContentSize().y;
}

}  // namespace engine
