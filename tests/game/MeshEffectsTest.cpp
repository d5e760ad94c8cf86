// The mesh effects: the outline's growth of each glyph triangle and its shared materials,
// the mirror and the gradient's arithmetic, and the pixels all three put on a headless
// frame, the same through the engine's own rasteriser and through SDL's renderer.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RenderBackend.h"
#include "engine/Screenshot.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "game/ui/Flip.h"
#include "game/ui/Gradient.h"
#include "game/ui/TextOutline.h"
#include "../engine/screen_boxes.h"
#include "../engine/widget_fixture.h"

namespace game {
namespace {

using engine::Color;
using engine::MeshVertex;
using engine::Vec2;

// Checks the mesh effects at two levels. The first tests hand small vertex lists or a rectangle
// straight to the outline, flip and gradient and compare numbers, with no frame drawn. The
// fixtures then build text and images on a canvas: one compares which material each outlined text
// ends up with, the other captures a frame twice, once per render path, and measures how much of a
// node's box has an expected colour. Both fixtures need frames stepped before materials or pixels
// are read.
MeshVertex At(float x, float y, float u, float v) {
    MeshVertex m;
    m.position = {x, y, 0.0f};
    m.uv0 = {u, v, 0.5f, 0.5f};
    return m;
}

TEST(TextOutlineMesh, EachTriangleGrowsWithItsTextureCoordinates) {
    std::vector<MeshVertex> mesh = {At(0, 0, 0, 0), At(10, 0, 0.1f, 0), At(10, 20, 0.1f, 0.2f),
                                    At(5, 5, 0.3f, 0.3f)};  // a trailing partial triangle
    // The triangle's box is 10 by 20 with its centre at (5, 10), and each corner moves 2 units
    // away from that centre on both axes, so (10, 20) becomes (12, 22). Texture coordinates run at
    // 0.01 per unit here (0.1 over 10, 0.2 over 20), so they grow by 0.02.
    TextOutline::ProcessTriangles(mesh, 2.0f);
    const float expected[3][4] = {{-2, -2, -0.02f, -0.02f}, {12, -2, 0.12f, -0.02f}, {12, 22, 0.12f, 0.22f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(mesh[i].position.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(mesh[i].position.y, expected[i][1]) << i;
        EXPECT_NEAR(mesh[i].uv0.x, expected[i][2], 1e-6f) << i;
        EXPECT_NEAR(mesh[i].uv0.y, expected[i][3], 1e-6f) << i;
        // The helper filled this component with 0.5, so a zero shows that the call overwrites it.
        EXPECT_EQ(mesh[i].uv0.z, 0.0f);
        // uv1 and uv2 carry the low and high corner of the texture box as it was before growing;
        // all three vertices hold the same box, which is why the expected values do not depend on
        // i.
        EXPECT_FLOAT_EQ(mesh[i].uv1.x, 0.0f);
        EXPECT_FLOAT_EQ(mesh[i].uv2.x, 0.1f);
        EXPECT_FLOAT_EQ(mesh[i].uv2.y, 0.2f);
    }
    // Vertices are taken in threes, so the fourth stays as it was built. Had it been processed,
    // its box would start at 0.3, not 0.
    EXPECT_EQ(mesh[3].position.x, 5.0f);
    EXPECT_EQ(mesh[3].uv1.x, 0.0f);

    // Width 0 keeps positions and coordinates but still hands over the texture box.
    std::vector<MeshVertex> flat = {At(0, 0, 0, 0), At(10, 0, 0.1f, 0), At(10, 20, 0.1f, 0.2f)};
    TextOutline::ProcessTriangles(flat, 0.0f);
    EXPECT_FLOAT_EQ(flat[2].position.y, 20.0f);
    EXPECT_FLOAT_EQ(flat[2].uv0.y, 0.2f);
    EXPECT_FLOAT_EQ(flat[0].uv2.y, 0.2f);

    // A triangle with an edge of no length stays finite.
    std::vector<MeshVertex> thin = {At(0, 0, 0, 0), At(0, 0, 0, 0), At(10, 20, 0.1f, 0.2f)};
    // Two corners coincide, so a division by that edge's length would give infinity or NaN, which
    // would then spread into the texture coordinates.
    TextOutline::ProcessTriangles(thin, 2.0f);
    for (const MeshVertex& v : thin) {
        EXPECT_TRUE(std::isfinite(v.uv0.x) && std::isfinite(v.uv0.y));
    }
}

TEST(FlipAndGradient, MirrorAndTintFollowTheRectangle) {
    std::vector<MeshVertex> mesh = {At(10, 5, 0, 0)};
    struct Case {
        EFlipType type;
        Vec2 expected;
    } cases[] = {{EFlipType::Horizontal, {90, 5}},
                 {EFlipType::Vertical, {10, 45}},
                 {EFlipType::HorizontalAndVertical, {90, 45}}};
    engine::Node node("probe");
    auto* f = node.AddComponent<Flip>();
    for (const Case& c : cases) {
        f->SetFlipType(c.type);
        // ApplyFlip changes the vertices in place, so each case starts from a fresh copy;
        // otherwise the second case would mirror the result of the first.
        std::vector<MeshVertex> copy = mesh;
        // A mirrored coordinate is twice the centre minus the old one: x gives 100 - 10 = 90 and y
        // gives 50 - 5 = 45.
        f->ApplyFlip(copy, {50, 25});  // the centre of (0, 0) .. (100, 50)
        EXPECT_FLOAT_EQ(copy[0].position.x, c.expected.x) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(copy[0].position.y, c.expected.y) << static_cast<int>(c.type);
    }

    Gradient g;
    const engine::Rect rect{0, 0, 100, 40};
    struct Point {
        float x, t;
    } points[] = {{25, 0.75f}, {0, 1.0f}, {100, 0.0f}, {150, 0.0f}, {-30, 1.0f}};
    // With the default angle the value falls from 1 at the left edge to 0 at the right, so x = 25
    // of 100 gives 0.75. The points at 150 and -30 lie outside the rectangle and show that the
    // value is clamped to the ends.
    for (const Point& p : points) EXPECT_NEAR(g.GradientAt(rect, {p.x, 20}), p.t, 1e-5f) << p.x;
    // The matrix's second coordinate is the same place along the gradient.
    const auto m = Gradient::LocalPositionMatrix(rect, Gradient::RotationDir(g.Angle));
    // Both points lie inside the rectangle, where clamping plays no part in the comparison.
    for (Vec2 p : {Vec2{25, 10}, Vec2{80, 35}}) {
        EXPECT_NEAR((m * p).y, g.GradientAt(rect, p), 1e-5f);
    }
    // Angle 0 turns the gradient upright: the value now follows y, and x stays at the middle for
    // both checks.
    g.Angle = 0.0f;
    EXPECT_NEAR(g.GradientAt(rect, {50, 40}), 1.0f, 1e-5f);  // the top takes Color1
    EXPECT_NEAR(g.GradientAt(rect, {50, 0}), 0.0f, 1e-5f);
}

class OutlineMaterials : public widget_test::WidgetFixture {
protected:
    // Puts a text and its outline on a new child of the canvas. The colour is a plain field,
    // written before the width goes through its setter.
    TextOutline* Outlined(Color colour, int width) {
        engine::Node* n = canvas->CreateChild("Label");
        n->AddComponent<engine::Text>("Aa");
        auto* o = n->AddComponent<TextOutline>();
        o->OutlineColor = colour;
        o->SetOutlineWidth(width);
        return o;
    }
};

TEST_F(OutlineMaterials, TextsWithEqualSettingsShareOneMaterial) {
    const Color red = Color::FromBytes(255, 0, 0);
    TextOutline* a = Outlined(Color::White(), 2);
    TextOutline* b = Outlined(Color::White(), 2);
    TextOutline* wider = Outlined(Color::White(), 3);
    TextOutline* redOne = Outlined(red, 2);
    app->Step();
    ASSERT_NE(a->CurrentMaterial(), nullptr);
    // Pointers are compared, not colours or widths: equal settings must give the very same
    // material object, and a difference in either setting a separate one.
    EXPECT_EQ(a->CurrentMaterial(), b->CurrentMaterial());
    EXPECT_NE(a->CurrentMaterial(), wider->CurrentMaterial());
    EXPECT_NE(a->CurrentMaterial(), redOne->CurrentMaterial());
    auto* graphic = a->GetNode().GetComponent<engine::Text>();
    EXPECT_EQ(graphic->GetMaterial(), a->CurrentMaterial());
    // A colour change takes the material of the new colour; a text that is no colour
    // changes nothing.
    EXPECT_TRUE(a->ChangeColor("#FF0000"));
    // No frame is stepped after ChangeColor, so the new material must be in place when the call
    // returns. It is also the object that the red text already uses, not a second red one.
    EXPECT_EQ(a->CurrentMaterial(), redOne->CurrentMaterial());
    EXPECT_FALSE(a->ChangeColor("not a colour"));
    EXPECT_EQ(a->CurrentMaterial(), redOne->CurrentMaterial());
    EXPECT_TRUE(b->ChangeColor("orange"));
    EXPECT_EQ(b->CurrentMaterial()->GetColor("_OutlineColor"), Color::FromBytes(255, 165, 0));
    // Width 0 and a disabled outline leave the text on the default material.
    wider->SetOutlineWidth(0);
    // A null material on the graphic stands for the default one. The width setter takes effect at
    // once here, while the disabled outline below is checked after a step.
    EXPECT_EQ(wider->GetNode().GetComponent<engine::Text>()->GetMaterial(), nullptr);
    redOne->SetEnabled(false);
    app->Step();
    EXPECT_EQ(redOne->GetNode().GetComponent<engine::Text>()->GetMaterial(), nullptr);
}

// Three graphics with an effect each, and their twins without it.
class EffectPixels : public widget_test::WidgetFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below already use the app and the canvas.
        WidgetFixture::SetUp();
        // A sprite dark on its left half, white on its right half.
        engine::PixelBuffer halves(8, 4);
        for (int y = 0; y < 4; ++y) {
            // Columns 0 to 3 are dark and 4 to 7 white, so the seam falls exactly on the middle of
            // the sprite and a mirror swaps the two halves.
            for (int x = 0; x < 8; ++x) halves.Set(x, y, x < 4 ? Color(0.1f, 0.1f, 0.1f, 1) : Color::White());
        }
        auto sprite = engine::Sprite::FromTexture("halves", engine::Texture::FromPixels(halves));
        engine::Node* bg = Place("Bg", {540, 960}, {1080, 1920});
        bg->GetComponent<engine::Image>()->SetColor(Color::FromBytes(0x20, 0x40, 0x20));
        engine::Node* gradient = Place("Gradient", {540, 1500}, {800, 200});
        auto* g = gradient->AddComponent<Gradient>();
        g->Color1 = Color::FromBytes(255, 0, 0);
        g->Color2 = Color::FromBytes(0, 0, 255);
        for (const char* name : {"Flipped", "Plain"}) {
            // The first letter picks the place: 400 wide around x = 300 and x = 780 gives 100 to
            // 500 and 580 to 980, so the twins never overlap.
            engine::Node* n = Place(name, {name[0] == 'F' ? 300.0f : 780.0f, 1100}, {400, 200});
            n->GetComponent<engine::Image>()->SetSprite(sprite);
        }
        Find("Flipped")->AddComponent<Flip>()->SetFlipType(EFlipType::Horizontal);
        for (const char* name : {"Outlined", "Bare"}) {
            engine::Node* n = canvas->CreateChild(name);
            n->Transform().SetAnchors({0, 0}, {0, 0});
            n->Transform().SetSizeDelta({900, 200});
            // The two texts differ in height on the screen and in the outline added below, nothing
            // else, so a colour found in just one of them comes from the outline.
            n->Transform().SetAnchoredPosition({540, name[0] == 'O' ? 700.0f : 400.0f});
            auto* t = n->AddComponent<engine::Text>("WORD");
            t->SetFontSize(120);
            t->SetColor(Color::White());
            t->SetAlignment(engine::TextAnchor::MiddleCenter);
        }
        auto* o = Find("Outlined")->AddComponent<TextOutline>();
        o->OutlineColor = Color::FromBytes(255, 40, 40);
        o->SetOutlineWidth(6);
        app->StepFrames(2);
    }
    engine::Node* Find(const char* name) { return canvas->Find(name); }

    // from and to cut a vertical strip out of the node's box as fractions of its width; 0 to 0.08
    // is the leftmost 8 percent.
    screen_boxes::Box BoxOf(const char* name, float from = 0.0f, float to = 1.0f) {
        return screen_boxes::BoxOf(*app, *Find(name), from, to, 2);
    }
    static float Share(const engine::PixelBuffer& image, screen_boxes::Box box, Color colour,
                       float tolerance) {
        return screen_boxes::Share(image, box, colour, tolerance);
    }
    void ExpectEffectsShow(const engine::PixelBuffer& f) {
        const Color red = Color::FromBytes(255, 0, 0);
        const Color blue = Color::FromBytes(0, 0, 255);
        // Across the first 8 percent the mix moves from pure red to 0.92 red and 0.08 blue, which
        // stays inside the tolerance of 0.12. A wider strip would need a looser tolerance.
        EXPECT_GT(Share(f, BoxOf("Gradient", 0.0f, 0.08f), red, 0.12f), 0.9f);
        EXPECT_GT(Share(f, BoxOf("Gradient", 0.92f, 1.0f), blue, 0.12f), 0.9f);
        const Color purple = Color::FromBytes(128, 0, 128);
        // Between 0.47 and 0.53 each of red and blue stays within about 0.03 of one half, well
        // under the tolerance of 0.1.
        EXPECT_GT(Share(f, BoxOf("Gradient", 0.47f, 0.53f), purple, 0.1f), 0.9f);
        // The mirrored sprite has its white half on the left.
        EXPECT_GT(Share(f, BoxOf("Flipped", 0.0f, 0.45f), Color::White(), 0.05f), 0.95f);
        // The strips stop at 0.45 and start again at 0.55 to leave out the seam, where stretching
        // eight columns over 400 units can blend dark and white.
        EXPECT_GT(Share(f, BoxOf("Flipped", 0.55f, 1.0f), Color(0.1f, 0.1f, 0.1f, 1), 0.05f), 0.95f);
        EXPECT_GT(Share(f, BoxOf("Plain", 0.55f, 1.0f), Color::White(), 0.05f), 0.95f);
        // The outline's colour rings the letters; the same text without it has none.
        const Color ring = Color::FromBytes(255, 40, 40);
        const float outlined = Share(f, BoxOf("Outlined"), ring, 0.15f);
        EXPECT_GT(outlined, 0.04f);
        // Exactly zero is expected: no pixel of the plain white text or its background may pass
        // for the ring colour, or the share measured above would prove nothing.
        EXPECT_EQ(Share(f, BoxOf("Bare"), ring, 0.15f), 0.0f);
        // White must survive as well, since an outline drawn over the letters instead of behind
        // them would hide it.
        EXPECT_GT(Share(f, BoxOf("Outlined"), Color::White(), 0.1f), 0.03f);
    }
};

TEST_F(EffectPixels, EffectsLookTheSameThroughBothRenderPaths) {
    app->Backend().SetSoftRasterizerEnabled(true);
    const engine::PixelBuffer own = engine::Screenshot::CaptureFrame();
    app->Backend().SetSoftRasterizerEnabled(false);
    const engine::PixelBuffer sdl = engine::Screenshot::CaptureFrame();
    // Switched back on after the second capture, so the app does not stay on the SDL path.
    app->Backend().SetSoftRasterizerEnabled(true);
    std::filesystem::create_directories(PICTAVO_TEST_OUTPUT_DIR);
    // Written before the checks run, so the picture is there to look at when one of them fails.
    own.SavePng(std::string(PICTAVO_TEST_OUTPUT_DIR) + "/mesh_effects.png");
    {
        SCOPED_TRACE("own rasteriser");
        ExpectEffectsShow(own);
    }
    {
        SCOPED_TRACE("SDL renderer");
        ExpectEffectsShow(sdl);
    }
    // The loop below indexes both buffers with one counter, so a size mismatch has to end the test
    // here.
    ASSERT_EQ(own.rgba.size(), sdl.rgba.size());
    long long sum = 0;
    for (std::size_t i = 0; i < own.rgba.size(); ++i) sum += std::abs(own.rgba[i] - sdl.rgba[i]);
    // The limit is on the mean difference per stored channel value, so a few edge pixels may
    // differ strongly while a shift over the whole frame fails.
    EXPECT_LT(static_cast<double>(sum) / own.rgba.size(), 1.5);
}

}  // namespace
}  // namespace game
