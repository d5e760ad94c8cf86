// Parsing and checking of sprite atlas indexes: every malformed index is refused with the
// file name and the reason, a good one gives the rectangles as written.

#include <gtest/gtest.h>

#include <string>

#include "engine/AtlasIndex.h"

namespace {

using engine::AtlasIndex;

// Parse gets the JSON text separately, so this name matters here as the prefix expected at the
// start of each error message.
constexpr const char* kFile = "GameStage_12.atlas";

// `sprites` is pasted as is between the array brackets, so callers pass zero or more complete
// objects with commas between them. The declared 256x128 page is what the bounds cases depend on;
// changing it would change which rectangles count as outside.
std::string Wrap(const std::string& sprites, const std::string& head = "") {
    return R"({"format": "pictavo-atlas", "version": 1, "page": "GameStage_12.png",
               "width": 256, "height": 128)" +
           head + R"(, "sprites": [)" + sprites + "]}";
}

// An index without a declared page size: its rectangles are checked only when loaded.
std::string Loose(const std::string& sprites) {
    // With no page size to compare against, oversized numbers meet their own range checks. A width
    // of 70000 would also lie outside a 256-pixel page, which could hide the limit under test.
    return R"({"format": "pictavo-atlas", "version": 1, "page": "p.png", "sprites": [)" + sprites +
           "]}";
}

// The three sprites go from required fields only, through one with a picture rect, to one with
// border, ppu and pivot set, so defaults and explicit values are both read from a single index.
TEST(AtlasIndex, ReadsSpritesWithDefaultsAndOptionalFields) {
    std::string error;
    auto index = AtlasIndex::Parse(kFile, Wrap(R"(
        {"name": "12_bg_stage", "rect": [0, 0, 100, 66]},
        {"name": "12_fg_stage_1", "rect": [102, 0, 12, 9], "picture": [431, 220, 12, 9]},
        {"name": "btn", "rect": [0, 70, 48, 48], "border": [10, 11, 12, 13], "ppu": 200,
         "pivot": [0, 1]})"),
                                   error);
    // ASSERT rather than EXPECT, because the lines below dereference the optional.
    ASSERT_TRUE(index.has_value()) << error;
    EXPECT_EQ(index->Page(), "GameStage_12.png");
    EXPECT_EQ(index->Width(), 256);
    // Guards the fixed indexes 0 to 2 used below, which also rely on entries keeping the order of
    // the JSON list.
    ASSERT_EQ(index->Entries().size(), 3u);

    // Only name and rect were given, so the rest are defaults: 100 ppu, a centred pivot, no border
    // and no picture rect.
    const auto& bg = index->Entries()[0];
    EXPECT_EQ(bg.rect, engine::Rect(0, 0, 100, 66));
    EXPECT_FLOAT_EQ(bg.ppu, 100.0f);
    EXPECT_EQ(bg.pivot, engine::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(bg.border.IsZero());
    EXPECT_FALSE(bg.pictureRect.has_value());

    // The picture rect starts at x 431, far beyond the 256-pixel page, and is still accepted: it
    // is not held to the page bounds as the rect is.
    const auto& patch = index->Entries()[1];
    ASSERT_TRUE(patch.pictureRect.has_value());
    EXPECT_EQ(*patch.pictureRect, engine::Rect(431, 220, 12, 9));

    // Four different border values make a swapped side visible, which equal values would hide.
    const auto& btn = index->Entries()[2];
    EXPECT_EQ(btn.border, (engine::SpriteBorder{10, 11, 12, 13}));
    EXPECT_FLOAT_EQ(btn.ppu, 200.0f);
    EXPECT_EQ(btn.pivot, engine::Vec2(0, 1));
}

// The cases run from the whole document down to single fields, and each is meant to break one rule
// so that the expected reason is the one reported.
TEST(AtlasIndex, RefusesMalformedIndexesNamingFileAndReason) {
    // `reason` is a fragment of the message, not its full text, so wording around it may change
    // freely.
    struct Case {
        std::string json;
        std::string reason;
    };
    // A valid sprite used as a neighbour. Placed first, it moves the faulty one to position 1,
    // which shows that messages count sprites from zero.
    const std::string ok = R"({"name": "a", "rect": [0, 0, 10, 10]})";
    // Bounds are tested on the far edge: x 250 plus width 10 is 260, past 256, and y 120 plus 10
    // is 130, past 128. Borders of 6 and 6 add up to 12 in a rect 10 wide. Version 4294967297 is
    // 2^32 + 1, which would pass as 1 if cut to 32 bits. 1e39 exceeds the largest float, and
    // 1e-300 would become 0.
    const Case cases[] = {
        {"{not json", "is not valid JSON"},
        {"[1, 2]", "is not a JSON object"},
        {R"({"format": "other", "version": 1, "page": "p.png", "sprites": []})", "format is not"},
        {R"({"format": "pictavo-atlas", "version": 7, "page": "p.png", "sprites": []})",
         "unsupported version"},
        {R"({"format": "pictavo-atlas", "version": 1, "sprites": []})", "has no page"},
        {R"({"format": "pictavo-atlas", "version": 1, "page": "../../etc/x.png", "sprites": []})",
         "is not a file name beside the index"},
        {R"({"format": "pictavo-atlas", "version": 1, "page": "p.png"})", "has no sprites list"},
        {R"({"format": "pictavo-atlas", "version": 1, "page": "p.png", "width": -3,
             "sprites": []})",
         "page size"},
        {Wrap(ok + R"(, {"name": "b"})"), "sprite 1 'b' has no rect"},
        {Wrap(R"({"rect": [0, 0, 4, 4]})"), "sprite 0 has no name"},
        {Wrap(R"({"name": "a", "rect": [0, 0, 4]})"), "sprite 0 'a' has a rect that is not four"},
        {Wrap(R"({"name": "a", "rect": [0, 0, 4.5, 4]})"), "fractional pixels"},
        {Wrap(R"({"name": "a", "rect": [0, 0, 0, 4]})"), "empty rect"},
        {Wrap(R"({"name": "a", "rect": [250, 0, 10, 4]})"), "sprite 0 'a' has a rect outside"},
        {Wrap(R"({"name": "a", "rect": [0, 120, 10, 10]})"), "outside the page"},
        {Wrap(R"({"name": "a", "rect": [-1, 0, 10, 10]})"), "outside the page"},
        {Wrap(ok + "," + ok), "sprite 1 'a' repeats a name"},
        {Wrap(R"({"name": "a", "rect": [0, 0, 10, 10], "border": [6, 0, 6, 0]})"),
         "border wider than its rect"},
        {Wrap(R"({"name": "a", "rect": [0, 0, 10, 10], "border": [-1, 0, 0, 0]})"),
         "border that is not four non-negative"},
        {Wrap(R"({"name": "a", "rect": [0, 0, 10, 10], "ppu": 0})"),
         "ppu that is not a positive number"},
        {Wrap(R"({"name": "a", "rect": [0, 0, 10, 10], "picture": [1, 2, 0, 3]})"),
         "empty picture rect"},
        // Numbers a float cannot hold are refused, not narrowed to inf or 0.
        {Loose(R"({"name": "a", "rect": [0, 0, 1e113, 4]})"), "rect that is not four numbers"},
        {Loose(R"({"name": "a", "rect": [0, 0, 70000, 4]})"), "rect beyond 65536 pixels"},
        {Loose(R"({"name": "a", "rect": [0, 0, 4, 4], "ppu": 1e-300})"),
         "ppu that is not a positive number"},
        {Loose(R"({"name": "a", "rect": [0, 0, 4, 4], "pivot": [1e300, 0]})"),
         "pivot that is not two numbers"},
        {Loose(R"({"name": "a", "rect": [0, 0, 4, 4], "picture": [0, 0, 1e39, 1]})"),
         "picture rect that is not four numbers"},
        {R"({"format": "pictavo-atlas", "version": 4294967297, "page": "p.png", "sprites": []})",
         "unsupported version"},
        {R"({"format": "pictavo-atlas", "version": 1, "page": "p.png", "page": "../x.png",
             "sprites": []})",
         "\"page\" appears twice"},
        {Loose(std::string(200, '[') + std::string(200, ']')), "nesting deeper than 128"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(AtlasIndex::Parse(kFile, c.json, error).has_value()) << c.json;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind(std::string(kFile) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

// The size check is a second step after parsing, because the real page is known only once its
// image is loaded.
TEST(AtlasIndex, PageSizeMustMatchTheLoadedImage) {
    std::string error;
    auto index =
        AtlasIndex::Parse(kFile, Wrap(R"({"name": "a", "rect": [0, 0, 200, 100]})"), error);
    ASSERT_TRUE(index.has_value()) << error;
    EXPECT_TRUE(index->CheckPageSize(256, 128, error)) << error;
    // The height still matches, so a difference in width alone is enough to refuse the page. The
    // message reports the actual size.
    EXPECT_FALSE(index->CheckPageSize(128, 128, error));
    EXPECT_NE(error.find("GameStage_12.atlas: page 'GameStage_12.png' is 128x128"),
              std::string::npos)
        << error;

    // Without a declared size the rectangles are checked against the real page.
    auto loose = AtlasIndex::Parse(kFile,
                                   R"({"format": "pictavo-atlas", "version": 1, "page": "p.png",
            "sprites": [{"name": "a", "rect": [0, 0, 200, 100]}]})",
                                   error);
    ASSERT_TRUE(loose.has_value()) << error;
    // Parsing accepted the 200-wide rect because there was nothing to measure it against; on a
    // 100x100 page it sticks out by 100 pixels.
    EXPECT_FALSE(loose->CheckPageSize(100, 100, error));
    EXPECT_NE(error.find("sprite 0 'a' has a rect outside the page"), std::string::npos);
}

}  // namespace
