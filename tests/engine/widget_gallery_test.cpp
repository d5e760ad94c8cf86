// The widget gallery rendered headless: the PNG is kept as an artifact, and its pixels must
// show the header, the texts in all four scripts, the buttons and the fills where the
// template puts them. The recycled list must create only the visible rows.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/Screenshot.h"
#include "engine/Text.h"
#include "gallery/GalleryScene.h"

namespace {

using engine::Color;
using engine::PixelBuffer;

class WidgetGallery : public ::testing::Test {
protected:
    void SetUp() override {
        app = engine::App::CreateHeadless(540, 960);
        ASSERT_TRUE(app && app->Ok());
        scene = std::make_unique<gallery::GalleryScene>(
            *app, std::string(PICTAVO_SOURCE_DIR) + "/assets/templates");
        std::string error;
        ASSERT_TRUE(scene->Build(error)) << error;
        app->StepFrames(30);
    }

    // The screen-pixel box of a node (rows counted from the top, as in the image).
    struct Box {
        int x0, y0, x1, y1;
    };
    Box BoxOf(const char* path) const {
        engine::Node* node = scene->Root()->Find(path);
        EXPECT_NE(node, nullptr) << path;
        if (!node) return {0, 0, 0, 0};
        const engine::Rect r = node->Transform().WorldRect();
        const engine::Vec2 a = app->CanvasToScreen(r.Min());
        const engine::Vec2 b = app->CanvasToScreen(r.Max());
        const int h = static_cast<int>(app->ScreenSize().y);
        return {static_cast<int>(a.x), h - static_cast<int>(b.y), static_cast<int>(b.x),
                h - static_cast<int>(a.y)};
    }

    static bool Near(Color a, Color b, float tolerance = 0.08f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
               std::abs(a.b - b.b) < tolerance;
    }
    // Share of the box's pixels close to `colour`.
    static float Share(const PixelBuffer& image, Box box, Color colour, float tolerance = 0.08f) {
        int hits = 0;
        int total = 0;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                ++total;
                hits += Near(image.At(x, y), colour, tolerance) ? 1 : 0;
            }
        }
        return total > 0 ? static_cast<float>(hits) / total : 0.0f;
    }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<gallery::GalleryScene> scene;
};

TEST_F(WidgetGallery, ScreenshotShowsEveryWidgetWhereTheTemplatePutsIt) {
    const PixelBuffer frame = engine::Screenshot::CaptureFrame();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    std::filesystem::create_directories(PICTAVO_TEST_OUTPUT_DIR);
    EXPECT_TRUE(frame.SavePng(std::string(PICTAVO_TEST_OUTPUT_DIR) + "/widget_gallery.png"));

    const Color indigo = Color::FromBytes(0x4F, 0x5B, 0xD5);
    const Color dark = Color::FromBytes(0x2D, 0x2A, 0x32);
    const Color white = Color::White();
    // The header bar, with white title lettering on it.
    EXPECT_GT(Share(frame, BoxOf("Header"), indigo), 0.7f);
    EXPECT_GT(Share(frame, BoxOf("Header/Title"), white, 0.15f), 0.03f);
    // Each script's line has ink, and the CJK lines as much as the Latin one (a missing
    // fallback font would leave them empty).
    float latin = 0.0f;
    for (const char* line : {"Texts/English", "Texts/Russian", "Texts/Japanese", "Texts/Chinese"}) {
        const float ink = Share(frame, BoxOf(line), dark, 0.35f);
        EXPECT_GT(ink, 0.02f) << line;
        if (latin == 0.0f) latin = ink;
        EXPECT_GT(ink, latin * 0.3f) << line;
    }
    // Buttons: the primary colour with a white label; the disabled one is faded.
    EXPECT_GT(Share(frame, BoxOf("Buttons/Play"), indigo), 0.4f);
    EXPECT_GT(Share(frame, BoxOf("Buttons/Play/Label"), white, 0.15f), 0.02f);
    EXPECT_LT(Share(frame, BoxOf("Buttons/Disabled"), indigo), 0.05f);
    // The radial fill shows its colour on part of the ring only.
    const float pink = Share(frame, BoxOf("Fills/Radial"), Color::FromBytes(0xFF, 0x5C, 0x8A));
    EXPECT_GT(pink, 0.05f);
    EXPECT_LT(pink, 0.6f);
    // List rows are drawn inside the list, and the card background is not blank.
    EXPECT_GT(Share(frame, BoxOf("ListCard/List"), white, 0.03f), 0.3f);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < frame.height; y += 3) {
        for (int x = 0; x < frame.width; x += 3) {
            const Color c = frame.At(x, y);
            colours.insert(static_cast<std::uint32_t>(c.r * 255) << 16 |
                           static_cast<std::uint32_t>(c.g * 255) << 8 |
                           static_cast<std::uint32_t>(c.b * 255));
        }
    }
    EXPECT_GT(colours.size(), 200u);
}

TEST_F(WidgetGallery, ListCreatesOnlyVisibleRowsAndRecyclesThem) {
    gallery::RecycledList* list = scene->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), gallery::GalleryScene::kRowCount);
    EXPECT_LE(list->CreatedRows(), 8);  // 594 units of view, 96 per row, plus one
    engine::Node* content = scene->Root()->Find("ListCard/List/Content");
    EXPECT_EQ(content->ChildCount(), static_cast<std::size_t>(list->CreatedRows()));

    const int bindsBefore = list->Binds();
    engine::Node* view = scene->Root()->Find("ListCard/List");
    const engine::Vec2 centre = view->Transform().WorldRect().Center();
    app->Drag(centre, centre + engine::Vec2{0, 500}, 10);
    app->StepSeconds(1.0f);
    EXPECT_GT(list->FirstVisible(), 3);
    EXPECT_EQ(content->ChildCount(), static_cast<std::size_t>(list->CreatedRows()));
    // Rows refilled are the ones that scrolled in, not the whole list.
    EXPECT_LT(list->Binds() - bindsBefore, 60);

    // The first visible row shows the right stage.
    const std::string expected = "Stage " + std::to_string(list->FirstVisible() + 1);
    bool found = false;
    for (const auto& row : content->Children()) {
        auto* label = row->Find("Label")->GetComponent<engine::Text>();
        found = found || (row->ActiveSelf() && label->GetText() == expected);
    }
    EXPECT_TRUE(found) << expected;
}

}  // namespace
