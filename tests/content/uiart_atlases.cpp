// UI art: the sprite list, the atlases drawn from it (loaded through the engine's own atlas
// checks), the names the game's code forms, slicing borders and determinism.

#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/AtlasIndex.h"
#include "uiart/GlyphPainter.h"
#include "uiart/SpriteList.h"
#include "uiart/SpritePainter.h"
#include "uiart/UiArtBuilder.h"

namespace {

namespace fs = std::filesystem;
using uiart::SpriteSpec;

// Uses EXPECT_TRUE because gtest's fatal assertions need a void function; after a failed load the
// test carries on with whatever `specs` holds.
std::vector<SpriteSpec> LoadList() {
    std::vector<SpriteSpec> specs;
    std::string error;
    EXPECT_TRUE(uiart::SpriteList::Load(uiart::SpriteList::DefaultPath(), specs, error)) << error;
    return specs;
}

// Every atlas built once per test process into a scratch folder.
struct BuiltArt {
    fs::path root;
    std::vector<SpriteSpec> specs;
    std::vector<uiart::UiAtlas> atlases;
};

const BuiltArt& Built() {
    // A function-local static is filled on the first call and kept until the process ends, so
    // tests may hold references and pointers into it. The tests must leave the folder and the
    // atlases unchanged, since later ones in the same process share them.
    static const BuiltArt built = [] {
        BuiltArt b;
        // Per process: ctest runs this file's tests side by side.
        b.root = fs::path(PICTAVO_TEST_OUTPUT_DIR) / ("uiart_atlases_" + std::to_string(::getpid()));
        fs::remove_all(b.root);
        b.specs = LoadList();
        std::string error;
        // Fills both results at once: the files under `root`, which the engine check reads, and
        // the atlases in memory, which the pixel check reads.
        EXPECT_TRUE(uiart::UiArtBuilder::BuildAll(b.specs, b.root, &b.atlases, error)) << error;
        return b;
    }();
    return built;
}

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps the bytes exactly as written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes its specs from Built(), so the first call also draws every atlas.
std::set<std::string> ListedReferences() {
    std::set<std::string> refs;
    for (const auto& s : Built().specs) refs.insert(s.Reference());
    return refs;
}

TEST(UiartList, ReferencesTheGameFormsAreListed) {
    // The game builds these names from numbers at run time: crown tiers, month cups, the
    // pinch and tap fingers, the reward track and the style badges (style value + 2).
    struct Pattern {
        std::string prefix, suffix;
        std::vector<int> numbers;
    };
    // Each number is put between prefix and suffix: the first row asks for
    // Common/ui_Common_crown_1_2 up to Common/ui_Common_crown_4_2. A number the game starts to use
    // has to be added here to be covered.
    const std::vector<Pattern> patterns{
        {"Common/ui_Common_crown_", "_2", {1, 2, 3, 4}},
        {"Common/ui_Common_crown_", "_3", {1, 2, 3}},
        {"Common/ui_Common_trophy_", "", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"Common/ui_Common_trophy_", "_2", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"Common/ui_Common_btn_", "", {2, 4}},
        {"Game/ui_Game_icon_", "", {7, 8, 11}},
        {"Game/ui_Tips_icon_", "", {1, 2, 3, 4}},
        {"Home/ui_TipsNew_icon_", "", {2, 3, 4, 5, 6, 7}},
        {"Home/ui_newhome_btn_", "", {3, 4}},
    };
    const auto refs = ListedReferences();
    for (const auto& p : patterns) {
        for (int n : p.numbers) {
            const std::string ref = p.prefix + std::to_string(n) + p.suffix;
            EXPECT_TRUE(refs.count(ref)) << ref;
        }
    }
    // These are looked up as whole names, as they share no number pattern.
    for (const char* ref : {"Home/ui_HomeNew_box_3", "Home/ui_HomeNew_box_3_2",
                            "Home/ui_HomeNew_box_4", "Home/ui_Home_btn_4", "Home/ui_Home_icon_3"}) {
        EXPECT_TRUE(refs.count(ref)) << ref;
    }
}

TEST(UiartList, EveryLineNamesAKnownPainterAndGlyph) {
    const auto& glyphs = uiart::GlyphPainter::Names();
    // Reads the list alone, without drawing, so an unknown painter or glyph is reported by its
    // sprite even when the atlases cannot be built.
    for (const auto& s : LoadList()) {
        EXPECT_TRUE(uiart::SpritePainter::Knows(s.painter)) << s.Reference() << ": " << s.painter;
        const std::string glyph = s.Option("glyph");
        // A sprite without a glyph option gives empty text here and has nothing to look up.
        if (!glyph.empty()) {
            EXPECT_NE(std::find(glyphs.begin(), glyphs.end(), glyph), glyphs.end())
                << s.Reference() << ": glyph " << glyph;
        }
    }
}

TEST(UiartList, RangesExpandWithTheirNumber) {
    std::vector<SpriteSpec> specs;
    std::string error;
    // {2..4} makes one sprite for each number, both ends included, and {} in an option takes that
    // same number, so the third sprite gets tier 4. The '#' inside colour=#FFFFFF belongs to the
    // value, while the one after a space starts a note.
    ASSERT_TRUE(uiart::SpriteList::Parse(
        "A a_{2..4}_x  crown 10x10 - tier={} colour=#FFFFFF # note\n", specs, error))
        << error;
    ASSERT_EQ(specs.size(), 3u);
    EXPECT_EQ(specs[0].name, "a_2_x");
    EXPECT_EQ(specs[2].name, "a_4_x");
    EXPECT_EQ(specs[2].Option("tier"), "4");
    EXPECT_EQ(specs[0].Option("colour"), "#FFFFFF");
}

TEST(UiartList, MalformedLinesAreRefusedWithTheirLine) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"A s painter 10 -\n", "line 1: size '10'"},
        {"\nA s painter 10x10 6,6,6,6\n", "line 2: border '6,6,6,6' does not fit"},
        {"A s painter 10x10 1,2,3\n", "not four non-negative numbers"},
        {"A s painter 10x10 -\nA s painter 10x10 -\n", "line 2: 'A/s' is listed twice"},
        {"A s_{3..1} painter 10x10 -\n", "no valid bounds"},
        {"A s painter 10x10 - tone\n", "option 'tone' is not key=value"},
        {"A s painter\n", "expected atlas"},
        {"# only a comment\n", "no sprite"},
    };
    for (const auto& [text, reason] : cases) {
        std::vector<SpriteSpec> specs;
        std::string error;
        EXPECT_FALSE(uiart::SpriteList::Parse(text, specs, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
    }
}

TEST(UiartAtlases, LoadThroughTheEngineWithEveryListedSprite) {
    const auto& built = Built();
    ASSERT_FALSE(built.atlases.empty());
    // Looks up specs by atlas and name. The pointers stay valid because the vector lives in the
    // static BuiltArt.
    std::map<std::string, const SpriteSpec*> byRef;
    for (const auto& s : built.specs) byRef[s.Reference()] = &s;
    size_t seen = 0;
    for (const auto& atlas : built.atlases) {
        const fs::path dir = uiart::UiArtBuilder::AtlasDir(built.root, atlas.Name());
        EXPECT_EQ(dir, built.root / "Assets/GameMain/QKResources/Modules" / atlas.Name() / "Atlas");
        std::string error;
        // From here on the check uses the files on disk, not the atlases in memory, so it also
        // covers what was written and where.
        const auto index = engine::AtlasIndex::Parse(
            atlas.Name() + ".atlas", ReadFile(dir / (atlas.Name() + ".atlas")), error);
        ASSERT_TRUE(index) << error;
        EXPECT_EQ(index->Page(), atlas.Name() + ".png");
        cairo_surface_t* page = cairo_image_surface_create_from_png((dir / index->Page()).c_str());
        ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS) << atlas.Name();
        // The size stated in the index must agree with the decoded PNG.
        EXPECT_TRUE(index->CheckPageSize(cairo_image_surface_get_width(page),
                                         cairo_image_surface_get_height(page), error))
            << error;
        cairo_surface_destroy(page);
        for (const auto& e : index->Entries()) {
            const auto it = byRef.find(atlas.Name() + "/" + e.name);
            // Fatal, because the next line dereferences the iterator.
            ASSERT_NE(it, byRef.end()) << e.name << " is not in the list";
            const SpriteSpec& wanted = *it->second;
            EXPECT_EQ(e.rect.w, wanted.width) << e.name;
            EXPECT_EQ(e.rect.h, wanted.height) << e.name;
            // A listed border must arrive as a non-zero one, and a sprite listed without a border
            // must have all sides zero.
            EXPECT_EQ(e.border.IsZero(), !wanted.border.has_value()) << e.name;
            if (wanted.border) {
                // Strictly less, so at least one pixel is left to stretch between the borders: 5
                // and 5 would be refused on a width of 10.
                EXPECT_LT(e.border.left + e.border.right, e.rect.w) << e.name;
                EXPECT_LT(e.border.bottom + e.border.top, e.rect.h) << e.name;
                // The list gives the left border first and the top one last.
                EXPECT_EQ(e.border.left, (*wanted.border)[0]) << e.name;
                EXPECT_EQ(e.border.top, (*wanted.border)[3]) << e.name;
            }
            ++seen;
        }
    }
    // The loop shows that each atlas entry is listed; equal counts are the check in the other
    // direction, for listed sprites that no atlas holds.
    EXPECT_EQ(seen, built.specs.size());
}

TEST(UiartAtlases, SpritesDoNotOverlapAndAreNotBlank) {
    for (const auto& atlas : Built().atlases) {
        const auto& sprites = atlas.Sprites();
        for (size_t i = 0; i < sprites.size(); ++i) {
            // Starting at i + 1 compares each pair once and no sprite with itself.
            for (size_t j = i + 1; j < sprites.size(); ++j) {
                const auto &a = sprites[i], &b = sprites[j];
                // Boxes are apart if one ends at or before the other's start on either axis.
                // Touching is allowed: x 0 with width 10 and a neighbour at x 10 pass.
                const bool apart =
                    a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
            }
        }
        cairo_surface_t* page = atlas.Page();
        const unsigned char* data = cairo_image_surface_get_data(page);
        // Rows are stepped by the stride in bytes, which cairo may make larger than width times
        // four.
        const int stride = cairo_image_surface_get_stride(page);
        for (const auto& s : sprites) {
            int painted = 0;
            for (int y = s.y; y < s.y + s.h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
                // In cairo's 32-bit ARGB format alpha is the top byte of the native integer. Only
                // alpha above 16 of 255 counts as painted, so a faint haze does not pass for a
                // drawn sprite. A 40x50 box then needs more than 100 such pixels.
                for (int x = s.x; x < s.x + s.w; ++x) painted += (row[x] >> 24) > 16;
            }
            // Every sprite covers a good part of its box: nothing drew off its canvas.
            EXPECT_GT(painted, s.w * s.h / 20) << atlas.Name() << "/" << s.name;
        }
    }
}

TEST(UiartAtlases, SameListGivesIdenticalFiles) {
    const auto specs = LoadList();
    std::string error;
    for (const char* name : {"Common", "Home"}) {
        // Both builds run in the same process from the same specs, so a difference can only come
        // from the drawing, packing or encoding.
        auto a = uiart::UiArtBuilder::Build(specs, name, error);
        auto b = uiart::UiArtBuilder::Build(specs, name, error);
        ASSERT_TRUE(a && b) << error;
        EXPECT_EQ(a->IndexText(), b->IndexText());
        // Compared inside EXPECT_TRUE so that a failure prints the atlas name and not two whole
        // PNG files.
        EXPECT_TRUE(a->PngBytes() == b->PngBytes()) << name;
    }
    // An atlas name with no sprites in the list must fail with a reason, not give an empty atlas.
    EXPECT_FALSE(uiart::UiArtBuilder::Build(specs, "Nowhere", error));
    EXPECT_NE(error.find("no sprite"), std::string::npos);
}

}  // namespace
