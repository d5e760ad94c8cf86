// The invisible hit areas on a headless scene built from a template: each decides on its
// own shape whether a touch is taken or falls through to the image below (hole edges, a
// polygon's concave corner, an image's alpha threshold).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/TemplateLoader.h"
#include "engine/UIInput.h"
#include "game/ui/CircleHollowGraphicRect.h"
#include "game/ui/GameComponents.h"

namespace game {
namespace {

using engine::Vec2;

constexpr const char* kScene = R"({
  "format": "pictavo-template", "version": 1,
  "root": { "name": "Areas", "rect": { "anchor": "stretch" }, "children": [
    { "name": "Below", "rect": { "anchor": "stretch" }, "components": [ { "type": "Image" } ] },
    { "name": "RectArea", "rect": { "pos": [0, 500], "size": [400, 400] },
      "components": [ { "type": "RectHollowGraphicRect", "Hollow": "Hole" } ],
      "children": [ { "name": "Hole", "rect": { "pos": [50, 0], "size": [100, 100] } } ] },
    { "name": "CircleArea", "rect": { "pos": [0, 0], "size": [400, 400] },
      "components": [ { "type": "CircleHollowGraphicRect", "Radius": 50, "Center": [0, 0] } ],
      "children": [ { "name": "Anchor", "rect": { "pos": [100, 100], "size": [10, 10] } } ] },
    { "name": "PolyArea", "rect": { "pos": [0, -500], "size": [300, 300] },
      "components": [ { "type": "PolygonCollider2D",
                        "points": [[-100, -100], [100, -100], [100, 0], [0, 0], [0, 100], [-100, 100]] },
                      { "type": "UIPolygonButton" } ] },
    { "name": "AlphaArea", "rect": { "pos": [0, -800], "size": [200, 100] },
      "components": [ { "type": "Image" }, { "type": "UIAlphaButton" } ] }
  ] } })";

class HitAreasTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameComponents::Register();
        app = engine::App::CreateHeadless(540, 960);
        ASSERT_TRUE(app && app->Ok());
        canvas = app->Root().CreateChild("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->Transform().Stretch();
        auto built = engine::TemplateLoader::InstantiateText(kScene, "areas.prefab", *canvas);
        ASSERT_TRUE(built) << built.error;
        root = built.node;
        // Four columns of alpha 0, 127, 128 and 255 out of 255.
        engine::PixelBuffer pixels(4, 1);
        const std::uint8_t alphas[] = {0, 127, 128, 255};
        for (int x = 0; x < 4; ++x) {
            for (int c = 0; c < 3; ++c) pixels.rgba[x * 4 + c] = 200;
            pixels.rgba[x * 4 + 3] = alphas[x];
        }
        root->Find("AlphaArea")->GetComponent<engine::Image>()->SetSprite(
            engine::Sprite::FromTexture("columns", engine::Texture::FromPixels(pixels)));
        app->StepFrames(2);
    }

    // The name of the node a touch at `local` (in `area`'s own space) lands on.
    std::string HitAt(const char* area, Vec2 local) {
        const Vec2 world = root->Find(area)->Transform().LocalToWorld(local);
        const engine::UIInput::Hit hit = engine::UIInput::Raycast(app->Root(), world);
        return hit.node ? hit.node->Name() : "(none)";
    }

    struct Case {
        const char* area;
        Vec2 local;
        const char* expected;
    };
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(HitAt(c.area, c.local), c.expected)
                << c.area << " at (" << c.local.x << ", " << c.local.y << ")";
        }
    }

    std::unique_ptr<engine::App> app;
    engine::Node* canvas = nullptr;
    engine::Node* root = nullptr;
};

TEST_F(HitAreasTest, EachAreaTakesTouchesOnItsShapeOnly) {
    Check({
        // The hole covers x 0..100, y -50..50 of the area: lower edges belong to the hole.
        {"RectArea", {-150, 0}, "RectArea"},
        {"RectArea", {50, 0}, "Below"},
        {"RectArea", {0, 0}, "Below"},
        {"RectArea", {100, 0}, "RectArea"},
        {"RectArea", {50, -50}, "Below"},
        {"RectArea", {50, 50}, "RectArea"},
        {"RectArea", {250, 0}, "Below"},
        // Radius 50 around the centre: inside and on the circle fall through.
        {"CircleArea", {30, 30}, "Below"},
        {"CircleArea", {40, 40}, "CircleArea"},
        {"CircleArea", {50, 0}, "Below"},
        {"CircleArea", {0, 0}, "Below"},
        {"CircleArea", {190, 190}, "CircleArea"},
        {"CircleArea", {210, 0}, "Below"},
        // An L: the notch at the upper right lets touches through, also next to the
        // concave corner at (0, 0); the own rectangle beyond the polygon does too.
        {"PolyArea", {-50, 50}, "PolyArea"},
        {"PolyArea", {50, -50}, "PolyArea"},
        {"PolyArea", {50, 50}, "Below"},
        {"PolyArea", {2, 2}, "Below"},
        {"PolyArea", {-2, 2}, "PolyArea"},
        {"PolyArea", {2, -2}, "PolyArea"},
        {"PolyArea", {130, 0}, "Below"},
        // Alpha columns 0, 127, 128, 255: the threshold is 0.5.
        {"AlphaArea", {-75, 0}, "Below"},
        {"AlphaArea", {-25, 0}, "Below"},
        {"AlphaArea", {25, 0}, "AlphaArea"},
        {"AlphaArea", {75, 0}, "AlphaArea"},
    });
}

TEST_F(HitAreasTest, HiddenHoleAndZeroRadiusBlockTheWholeRectangle) {
    root->Find("RectArea/Hole")->SetActive(false);
    auto* circle = root->Find("CircleArea")->GetComponent<CircleHollowGraphicRect>();
    circle->Radius = 0.0f;
    Check({{"RectArea", {50, 0}, "RectArea"}, {"CircleArea", {0, 0}, "CircleArea"}});
}

TEST_F(HitAreasTest, CircleIsPlacedInItsParentsSpace) {
    auto* circle = root->Find("CircleArea")->GetComponent<CircleHollowGraphicRect>();
    circle->CircleParent = root->Find("CircleArea/Anchor")->Ref();
    Check({{"CircleArea", {100, 100}, "Below"},
           {"CircleArea", {130, 130}, "Below"},
           {"CircleArea", {0, 0}, "CircleArea"}});
}

TEST_F(HitAreasTest, TemplatesRefuseAreasWithoutWhatTheyTest) {
    const char* cases[][2] = {
        {R"({"type": "UIPolygonButton"})", "needs a PolygonCollider2D"},
        {R"({"type": "UIAlphaButton"})", "needs an Image"},
        {R"({"type": "RectHollowGraphicRect", "Hollow": "Missing"})", "Hollow"},
        {R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 1]]})", "points"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"format": "pictavo-template", "version": 1,
            "root": {"name": "A", "components": [)") + c[0] + "]}}";
        auto built = engine::TemplateLoader::InstantiateText(text, "bad.prefab", *canvas);
        EXPECT_FALSE(built) << c[0];
        EXPECT_NE(built.error.find(c[1]), std::string::npos) << built.error;
    }
}

}  // namespace
}  // namespace game
