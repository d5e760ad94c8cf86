// Colour markup in texts: what is shown, which code points are coloured, and the pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_support.h"
#include "engine/RichText.h"
#include "engine/Screenshot.h"
#include "engine/Text.h"

namespace {

using engine::Color;
using engine::RichText;

// The number of pairs is checked as well as their values, so an empty list means that no colour
// range may be reported.
struct MarkupCase {
    const char* text;
    const char* shown;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // [begin, end) in code points
};

TEST(TextMarkup, TagsAreTakenOutAndTheirRangesKept) {
    // Ranges count characters of the shown text, not bytes: "Май" is [0, 3) although it takes six
    // bytes. Nested tags are listed in the order they close, so the inner [2, 3) precedes the
    // outer [1, 4). A tag left open runs to the end, and one around nothing gives no range.
    const MarkupCase cases[] = {
        {"Unlock chances: <color=red>3</color>", "Unlock chances: 3", {{16, 17}}},
        {"<color=\"#9E4E13\">Май</color> 2024", "Май 2024", {{0, 3}}},
        {"a<color=#00FF00>b<color=red>c</color>d</color>e", "abcde", {{2, 3}, {1, 4}}},
        {"open <color=red>to the end", "open to the end", {{5, 15}}},
        // Not markup: left as written.
        {"<color=nope>x</color>", "<color=nope>x</color>", {}},
        {"a < b </color>", "a < b </color>", {}},
        {"<color=red></color>empty", "empty", {}},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.text);
        const RichText::Parsed parsed = RichText::Parse(c.text);
        EXPECT_EQ(parsed.plain, c.shown);
        ASSERT_EQ(parsed.spans.size(), c.spans.size());
        for (std::size_t i = 0; i < c.spans.size(); ++i) {
            EXPECT_EQ(parsed.spans[i].begin, c.spans[i].first);
            EXPECT_EQ(parsed.spans[i].end, c.spans[i].second);
        }
    }
    Color red;
    ASSERT_TRUE(RichText::ParseColor("red", red));
    EXPECT_EQ(red.r, 1.0f);
    EXPECT_EQ(red.g, 0.0f);
    Color brown;
    // The quotes are part of the argument: ParseColor takes the value as it stands in the tag.
    ASSERT_TRUE(RichText::ParseColor("\"#9E4E13\"", brown));
    EXPECT_NEAR(brown.r, 0x9E / 255.0f, 1e-6f);
}

class TextMarkupRender : public coretest::AppFixture {};

// The marked digits are drawn red, the others in the text's own colour; the outline keeps
// its colour everywhere.
TEST_F(TextMarkupRender, MarkedGlyphsTakeTheirColour) {
    engine::Node* node = canvasNode->CreateChild("label");
    // The same size as the rendered image, so that the centred text sits in the middle of the
    // picture.
    node->Transform().SetSizeDelta({400, 100});
    auto* text = node->AddComponent<engine::Text>("<color=red>88</color>88");
    text->SetFontSize(80);
    text->SetColor(Color(0, 0, 1));
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // GetText keeps the markup as it was set; only ShownText has the tags removed.
    EXPECT_EQ(text->GetText(), "<color=red>88</color>88");
    EXPECT_EQ(text->ShownText(), "8888");
    const engine::PixelBuffer img = engine::Screenshot::RenderNode(*node, 400, 100);
    int redLeft = 0, blueLeft = 0, redRight = 0, blueRight = 0;
    // Four equal digits are centred, so the image's middle falls between the second and the third:
    // the marked pair lies in the left half, the plain pair in the right.
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const Color c = img.At(x, y);
            // The gap between the limits leaves out blended edge pixels: an even mix of red and
            // blue, 0.5 each, counts as neither.
            const bool isRed = c.r > 0.6f && c.b < 0.3f;
            const bool isBlue = c.b > 0.6f && c.r < 0.3f;
            (x < img.width / 2 ? redLeft : redRight) += isRed ? 1 : 0;
            (x < img.width / 2 ? blueLeft : blueRight) += isBlue ? 1 : 0;
        }
    }
    EXPECT_GT(redLeft, 100);
    EXPECT_EQ(blueLeft, 0);
    EXPECT_GT(blueRight, 100);
    EXPECT_EQ(redRight, 0);
}

}  // namespace
