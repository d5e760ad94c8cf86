// Text layout with the real fonts: the fallback chain, line breaking for Latin, Cyrillic
// and CJK, best fit, truncation and alignment.

#include <gtest/gtest.h>

#include <string>

#include "engine/Font.h"
#include "engine/FontFace.h"
#include "engine/FontLibrary.h"
#include "engine/TextLayout.h"

namespace {

using engine::Font;
using engine::FontLibrary;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextSettings;

// Throws instead of returning null, so a machine without fonts fails the test with a readable
// message rather than at a null dereference. The font belongs to the shared library; callers must
// not delete it.
Font& DefaultFont() {
    Font* font = FontLibrary::Shared().Default();
    if (font == nullptr) throw std::runtime_error("no default font");
    return *font;
}

// Other TextSettings fields keep their defaults, so a test sets only the modes it is about. The
// settings hold a plain pointer to the shared font.
TextSettings Settings(float w, float h, int size = 40) {
    TextSettings s;
    s.font = &DefaultFont();
    s.fontSize = size;
    s.size = {w, h};
    return s;
}

std::u32string U(const char* utf8) {
    return TextLayout::DecodeUtf8(utf8);
}

// Lines are joined without a separator, so spaces and new lines dropped at a break do not come
// back. Comparing the result with the source therefore works only for text that has neither.
std::u32string Joined(const TextLayout& layout) {
    std::u32string all;
    for (const auto& line : layout.Lines()) all += line.text;
    return all;
}

TEST(TextFonts, FallbackChainPicksAFaceThatHasEachScript) {
    Font& font = DefaultFont();
    // The chain needs a second face at least, or there would be nothing to fall back to for the
    // CJK cases.
    ASSERT_GE(font.FaceCount(), 2);
    EXPECT_NE(font.Primary().Path().find("DejaVuSans.ttf"), std::string::npos);
    struct Case {
        const char* text;
        const char* faceFile;
    };
    const Case cases[] = {
        {"Hello", "DejaVuSans.ttf"}, {"Русский", "DejaVuSans.ttf"}, {"日本語", "wqy-microhei"},
        {"中文", "wqy-microhei"},    {"ひらがな", "wqy-microhei"},  {"カタカナ", "wqy-microhei"},
    };
    for (const Case& c : cases) {
        for (char32_t cp : U(c.text)) {
            // FaceFor gives an index into this font's own chain, to be used with Face of the same
            // font. Checking both the glyph and the file catches a face that lacks the character
            // as well as a wrong order in the chain.
            const int face = font.FaceFor(cp);
            EXPECT_TRUE(font.Face(face).HasGlyph(cp)) << c.text;
            EXPECT_NE(font.Face(face).Path().find(c.faceFile), std::string::npos)
                << c.text << " drawn with " << font.Face(face).Path();
        }
    }
    // The bold cut keeps the same CJK fallback.
    Font* bold = FontLibrary::Shared().Get("Bold");
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold->Primary().Path().find("DejaVuSans-Bold.ttf"), std::string::npos);
    EXPECT_NE(bold->Face(bold->FaceFor(U'語')).Path().find("wqy-microhei"), std::string::npos);
}

TEST(TextFonts, UnknownOrUnsafeNamesFallBackToTheDefaultFont) {
    for (const char* name : {"NoSuchFont", "../../etc/passwd"}) {
        Font* font = FontLibrary::Shared().Get(name);
        ASSERT_NE(font, nullptr) << name;
        // Compares addresses: the fallback has to share the very same primary face, not load a
        // second copy of it. A name that looks like a path is answered just like an unknown one.
        EXPECT_EQ(&font->Primary(), &DefaultFont().Primary()) << name;
    }
}

TEST(TextFonts, ShippedFontFolderIsSearchedFirstAndMissingFontsAreSurvived) {
    FontLibrary library;
    // With no system folders and no added one, the library has nowhere to look for a font.
    library.SetSystemFolders({});
    EXPECT_EQ(library.Default(), nullptr);  // no font at all: reported, no crash
    EXPECT_EQ(library.Default(), nullptr);  // and remembered, not searched again

    FontLibrary shipped;
    shipped.SetSystemFolders({"/usr/share/fonts/truetype/wqy"});
    shipped.AddFontFolder("/usr/share/fonts/truetype/dejavu");
    // The two folders are given separately so that both are used: the primary face has to come
    // from the added folder and the CJK fallback from the system one.
    Font* font = shipped.Get("DejaVuSansMono");
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->Primary().Path().find("DejaVuSansMono.ttf"), std::string::npos);
    EXPECT_NE(font->Face(font->FaceFor(U'中')).Path().find("wqy-microhei"), std::string::npos);
}

TEST(TextLayoutUtf8, MalformedBytesBecomeReplacementCharacters) {
    // The literal is split because a hex escape takes in as many hex digits as follow; written
    // together, the B would become part of the escape.
    EXPECT_EQ(U("A\xFF"
                "B"),
              (std::u32string{U'A', 0xFFFD, U'B'}));
    EXPECT_EQ(U("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong '/'
    // Each byte of the unfinished sequence gives its own replacement character, not one for the
    // whole sequence.
    EXPECT_EQ(U("\xE6\x97"), (std::u32string{0xFFFD, 0xFFFD}));  // cut short
    // The carriage return is dropped and the new line kept, so Windows line endings do not leave
    // an extra character in the text.
    EXPECT_EQ(U("Жa\r\n日"), (std::u32string{U'Ж', U'a', U'\n', U'日'}));
}

TEST(TextLayoutBreaking, WrapsAtSpacesBetweenCjkCharactersAndInsideLongWords) {
    // The widths below are measured with the real font instead of written as numbers, so the cases
    // do not depend on exact glyph advances. The extra one to five units leave room for rounding
    // without admitting another character.
    TextSettings probe = Settings(10000, 1000);
    const float twoWords = TextLayout::PreferredWidth("hello world", probe);
    const float ideograph = TextLayout::PreferredWidth("日", probe);

    struct Case {
        const char* text;
        float width;
        std::vector<std::u32string> lines;
    };
    // In the first case "hello world" just fits and "foo" moves down; the space at the break
    // belongs to neither line. All three spaces vanish the same way in the second. With room for
    // two ideographs, five of them split as 2, 2 and 1. Two new lines in a row keep an empty line
    // between them.
    const Case cases[] = {
        {"hello world foo", twoWords + 1, {U"hello world", U"foo"}},
        {"hello   world", TextLayout::PreferredWidth("world", probe) + 5, {U"hello", U"world"}},
        {"日本語中文", ideograph * 2 + 1, {U"日本", U"語中", U"文"}},
        // A full stop never starts a line: the ideograph before it moves down with it.
        {"日本語。", ideograph * 3 + 1, {U"日本", U"語。"}},
        {"Добрый день", TextLayout::PreferredWidth("Добрый", probe) + 2, {U"Добрый", U"день"}},
        {"a\n\nb", 1000, {U"a", U"", U"b"}},
    };
    for (const Case& c : cases) {
        TextLayout layout;
        layout.Run(c.text, Settings(c.width, 1000));
        // Stops the test on a different line count, since the loop below indexes both lists with
        // the same i.
        ASSERT_EQ(layout.Lines().size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_TRUE(layout.Lines()[i].text == c.lines[i]) << c.text << " line " << i;
            EXPECT_LE(layout.Lines()[i].width, c.width) << c.text;
        }
    }

    // A word wider than the rectangle is split between characters, nothing is lost.
    TextLayout layout;
    layout.Run("Supercalifragilistic", Settings(120, 1000));
    EXPECT_GT(layout.Lines().size(), 2u);
    EXPECT_TRUE(Joined(layout) == U"Supercalifragilistic");
    for (const auto& line : layout.Lines()) EXPECT_LE(line.width, 120.0f);

    // Overflow mode breaks only at new lines.
    TextSettings overflow = Settings(50, 1000);
    overflow.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    // The layout object is used again on purpose: Run has to replace the lines of the previous
    // text, not add to them.
    layout.Run("hello world foo", overflow);
    EXPECT_EQ(layout.Lines().size(), 1u);
    EXPECT_GT(layout.ContentSize().x, 50.0f);
}

TEST(TextLayoutFit, BestFitChoosesTheLargestSizeThatFits) {
    const char* text = "The quick brown fox jumps over the lazy dog again and again";
    TextSettings s = Settings(300, 120);
    // The size of 40 from Settings plays no part in the expected results; the outcome is bounded
    // by the 8 and 80 set here.
    s.bestFit = true;
    s.bestFitMinSize = 8;
    s.bestFitMaxSize = 80;
    TextLayout layout;
    layout.Run(text, s);
    const int used = layout.UsedFontSize();
    // Strictly inside both limits, which shows that the rectangle decided the size and not a
    // clamp.
    EXPECT_GT(used, 8);
    EXPECT_LT(used, 80);
    EXPECT_FALSE(layout.Truncated());
    EXPECT_LE(layout.ContentSize().y, 120.0f);
    EXPECT_LE(layout.ContentSize().x, 300.0f);

    // One size up no longer fits.
    TextSettings bigger = Settings(300, 120, used + 1);
    // Without overflow the lines that do not fit would be dropped, and the content height could
    // never exceed the rectangle.
    bigger.verticalOverflow = engine::VerticalWrapMode::Overflow;
    TextLayout check;
    check.Run(text, bigger);
    EXPECT_GT(check.ContentSize().y, 120.0f);

    // A short text that fits at the largest size takes it; one that never fits takes the
    // smallest.
    layout.Run("Hi", s);
    EXPECT_EQ(layout.UsedFontSize(), 80);
    // Four units are too low for a line even at size 8, so no size in the range fits.
    s.size = {300, 4};
    layout.Run(text, s);
    EXPECT_EQ(layout.UsedFontSize(), 8);
}

TEST(TextLayoutFit, TruncateDropsLinesBelowTheRectangleButKeepsTheFirst) {
    TextSettings s = Settings(1000, 100);
    TextLayout layout;
    layout.Run("one\ntwo\nthree\nfour", s);
    const float lineHeight = layout.Ascent() + layout.Descent();
    // The cast rounds down to whole lines: a line height of 46 would give 100 / 46 = 2 lines, with
    // the third cut off entirely rather than shown in part.
    EXPECT_EQ(layout.Lines().size(), static_cast<std::size_t>(100 / lineHeight));
    EXPECT_TRUE(layout.Truncated());

    s.verticalOverflow = engine::VerticalWrapMode::Overflow;
    layout.Run("one\ntwo\nthree\nfour", s);
    EXPECT_EQ(layout.Lines().size(), 4u);
    EXPECT_FALSE(layout.Truncated());
    // The static measurement and a full layout have to agree, or a box sized by PreferredHeight
    // would not match its text.
    EXPECT_NEAR(TextLayout::PreferredHeight("one\ntwo\nthree\nfour", s), layout.ContentSize().y,
                0.01f);

    s.verticalOverflow = engine::VerticalWrapMode::Truncate;
    // Lower than a single line, yet one line has to remain, so a box that is too small still shows
    // something.
    s.size = {1000, 5};
    layout.Run("one\ntwo", s);
    EXPECT_EQ(layout.Lines().size(), 1u);
}

TEST(TextLayoutFit, AlignmentPlacesTheBlockInTheRectangle) {
    struct Case {
        TextAnchor anchor;
        float expectX;  // 0 left, 1 centre, 2 right
        float expectY;  // 0 top, 1 middle, 2 bottom
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1},
        {TextAnchor::LowerRight, 2, 2}, {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::MiddleLeft, 0, 1},
    };
    for (const Case& c : cases) {
        TextSettings s = Settings(400, 200);
        s.alignment = c.anchor;
        TextLayout layout;
        layout.Run("Hi", s);
        ASSERT_EQ(layout.Lines().size(), 1u);
        const auto& line = layout.Lines()[0];
        // The first glyph's x stands for the left edge of the line, which holds for a single line
        // only.
        const float left = layout.Glyphs().front().x;
        const float right = left + line.width;
        // The y axis points up, so the ascent is added to the baseline and the descent subtracted.
        const float top = line.baseline + layout.Ascent();
        const float bottom = line.baseline - layout.Descent();
        const float width = right - left;
        const float height = top - bottom;
        const float wantLeft[] = {0.0f, (400 - width) / 2, 400 - width};
        const float wantTop[] = {200.0f, (200 + height) / 2, height};
        EXPECT_NEAR(left, wantLeft[static_cast<int>(c.expectX)], 0.01f) << ToString(c.anchor);
        EXPECT_NEAR(top, wantTop[static_cast<int>(c.expectY)], 0.01f) << ToString(c.anchor);
    }
}

}  // namespace
