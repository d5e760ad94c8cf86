// The framework page of the widget gallery rendered headless: its pixels show every new
// widget where the template puts it, and the hit areas count only touches on their shape.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Screenshot.h"
#include "engine/Text.h"
#include "gallery/FrameworkGalleryScene.h"
#include "../engine/screen_boxes.h"

namespace {

using engine::Color;
using engine::Vec2;
using screen_boxes::Share;

class FrameworkGallery : public ::testing::Test {
protected:
    void SetUp() override {
        app = engine::App::CreateHeadless(540, 960);
        ASSERT_TRUE(app && app->Ok());
        scene = std::make_unique<gallery::FrameworkGalleryScene>(
            *app, std::string(PICTAVO_SOURCE_DIR) + "/assets/templates");
        std::string error;
        ASSERT_TRUE(scene->Build(error)) << error;
        app->StepFrames(30);
    }
    engine::Node* N(const char* path) const { return scene->Root()->Find(path); }
    screen_boxes::Box BoxOf(const char* path, float from = 0.0f, float to = 1.0f) const {
        engine::Node* node = N(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? screen_boxes::BoxOf(*app, *node, from, to, 3) : screen_boxes::Box{0, 0, 0, 0};
    }
    std::string TextOf(const char* path) const {
        return N(path)->GetComponent<engine::Text>()->GetText();
    }
    // Taps at a point given in a node's own space.
    void TapAt(const char* path, Vec2 local) { app->Tap(N(path)->Transform().LocalToWorld(local)); }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<gallery::FrameworkGalleryScene> scene;
};

TEST_F(FrameworkGallery, ScreenshotShowsEveryFrameworkWidget) {
    const engine::PixelBuffer frame = engine::Screenshot::CaptureFrame();
    std::filesystem::create_directories(PICTAVO_TEST_OUTPUT_DIR);
    EXPECT_TRUE(frame.SavePng(std::string(PICTAVO_TEST_OUTPUT_DIR) + "/widget_gallery_framework.png"));
    const Color indigo = Color::FromBytes(0x4F, 0x5B, 0xD5);
    const Color pink = Color::FromBytes(0xFF, 0x5C, 0x8A);
    const Color orange = Color::FromBytes(0xFF, 0x8A, 0x3D);
    const Color green = Color::FromBytes(0x2B, 0xB6, 0x73);
    const Color white = Color::White();

    // The page view shows page 1 across its width, with its label.
    EXPECT_GT(Share(frame, BoxOf("PageCard/Pages"), indigo), 0.6f);
    EXPECT_GT(Share(frame, BoxOf("PageCard/Pages"), white, 0.15f), 0.015f);
    EXPECT_EQ(TextOf("PageCard/Index"), "page 1 / 6");
    // The card view: card 4 on top in full colour, the outer cards faded.
    EXPECT_EQ(TextOf("CardsCard/Top"), "top: Card 4");
    EXPECT_GT(Share(frame, BoxOf("CardsCard/Cards/Card 4"), pink), 0.5f);
    const screen_boxes::Box outer = BoxOf("CardsCard/Cards/Card 1");
    EXPECT_LT(Share(frame, outer, indigo), 0.05f);
    EXPECT_LT(Share(frame, outer, white, 0.05f), 0.5f);
    // Effects: the outline's pink around white letters, the mirrored word on the right of
    // its left-aligned box, the gradient from orange to indigo.
    EXPECT_GT(Share(frame, BoxOf("EffectsCard/Outlined"), pink, 0.15f), 0.05f);
    EXPECT_GT(Share(frame, BoxOf("EffectsCard/Outlined"), white, 0.1f), 0.05f);
    EXPECT_GT(Share(frame, BoxOf("EffectsCard/Flipped", 0.6f, 1.0f), indigo, 0.15f),
              2.0f * Share(frame, BoxOf("EffectsCard/Flipped", 0.0f, 0.4f), indigo, 0.15f));
    EXPECT_GT(Share(frame, BoxOf("EffectsCard/Gradient", 0.03f, 0.08f), orange, 0.12f), 0.6f);
    EXPECT_GT(Share(frame, BoxOf("EffectsCard/Gradient", 0.92f, 0.97f), indigo, 0.12f), 0.6f);
    // The hit areas' art, and the orientation's tile at its portrait template.
    EXPECT_GT(Share(frame, BoxOf("HitCard/Ring"), orange, 0.15f), 0.2f);
    EXPECT_GT(Share(frame, BoxOf("HitCard/Star"), Color::FromBytes(0xFF, 0xC2, 0x3D), 0.15f), 0.2f);
    EXPECT_GT(Share(frame, BoxOf("OrientCard/Layout/TileA"), green), 0.6f);
    EXPECT_NEAR(N("OrientCard/Layout/TileA")->Transform().Position().x,
                N("OrientCard/Layout/PORTRAIT/TileA")->Transform().Position().x, 0.01f);
}

TEST_F(FrameworkGallery, HitAreasCountOnlyTouchesOnTheirShape) {
    struct Case {
        const char* area;
        Vec2 local;
        bool hits;
    } cases[] = {
        {"HitCard/Frame", {0, 0}, false},     // the hole
        {"HitCard/Frame", {-65, 0}, true},    // the frame
        {"HitCard/Ring", {0, 0}, false},      // inside the round hole
        {"HitCard/Ring", {50, 0}, true},      // on the ring
        {"HitCard/Star", {0, 0}, true},       // the star's middle
        {"HitCard/Star", {0, 50}, true},      // its top point
        {"HitCard/Star", {33, 25}, false},    // between two points
        {"HitCard/Disc", {0, 0}, true},       // the disc
        {"HitCard/Disc", {46, 46}, false},    // a transparent corner of its image
    };
    int expected = 0;
    for (const Case& c : cases) {
        TapAt(c.area, c.local);
        expected += c.hits ? 1 : 0;
        EXPECT_EQ(scene->Hits(), expected) << c.area << " at (" << c.local.x << ", " << c.local.y << ")";
    }
    EXPECT_EQ(TextOf("HitCard/Hits"), "hits: " + std::to_string(expected));
}

}  // namespace
