// Drawing a small tree headless and reading the real pixels back.

#include <gtest/gtest.h>

#include <filesystem>

#include "core_support.h"
#include "engine/CanvasGroup.h"
#include "engine/Screenshot.h"
#include "engine/Texture.h"

namespace {

using coretest::ColorQuad;
using engine::Color;
using engine::Node;
using engine::PixelBuffer;
using engine::Vec2;

// Draws a texture over the node's rectangle.
class TexturedQuad : public engine::Component {
public:
    explicit TexturedQuad(engine::Texture t) : texture(std::move(t)) {}
    void Draw(engine::RenderContext& ctx) override {
        // The UV rectangle {0, 0, 1, 1} spreads the whole texture over the node and the white tint
        // leaves its colours as they are, so a sampled pixel can be compared with the texel
        // itself.
        ctx.DrawQuad(texture, Transform().GetRect(), {0, 0, 1, 1}, Color::White());
    }
    engine::Texture texture;
};

// Draws nothing itself; it only marks its node as one that cuts its children to its rectangle.
class Clip : public engine::Component {
public:
    bool ClipsChildren() const override { return true; }
};

// Creating the directory on every call lets any test write first; a directory that already exists
// is no error.
std::string OutputPath(const std::string& name) {
    std::filesystem::create_directories(PICTAVO_TEST_OUTPUT_DIR);
    return std::string(PICTAVO_TEST_OUTPUT_DIR) + "/" + name;
}

// The pixel at a canvas point of a 540 x 960 frame (canvas units are two pixels).
Color PixelAt(const PixelBuffer& p, Vec2 canvas) {
    // Canvas y grows upward while pixel rows count from the top, hence the flip: the canvas centre
    // {540, 960} becomes column 270, row 960 - 1 - 480 = 479.
    return p.At(static_cast<int>(canvas.x / 2), static_cast<int>(p.height - 1 - canvas.y / 2));
}

// The tolerance of 0.02 is about five steps of an 8-bit channel, which leaves room for rounding.
// EXPECT instead of ASSERT lets the later samples still report after a mismatch.
void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 0.02f) << what;
    EXPECT_NEAR(actual.g, expected.g, 0.02f) << what;
    EXPECT_NEAR(actual.b, expected.b, 0.02f) << what;
    EXPECT_NEAR(actual.a, expected.a, 0.02f) << what;
}

class CoreRender : public coretest::AppFixture {};

TEST_F(CoreRender, TreeDrawsInOrderWithGroupAlphaClipsAndTextures) {
    app->SetClearColor(Color::Black());
    Node* bg = canvasNode->CreateChild("bg");
    bg->Transform().Stretch();
    bg->AddComponent<ColorQuad>(Color(0.2f, 0.2f, 0.8f));
    // Measured from the canvas centre, red spans x -400..0, y 200..600 and green x -300..100, y
    // 100..500. The sample at (-350, 550) is therefore red alone, and the one at (-150, 350) lies
    // where both overlap.
    AddBox(canvasNode, "red", {-200, 400}, {400, 400}, Color(1, 0, 0));
    AddBox(canvasNode, "green", {-100, 300}, {400, 400}, Color(0, 1, 0));  // over red
    Node* faded = AddBox(canvasNode, "faded", {250, 400}, {300, 300}, Color(1, 1, 1));
    // The box lies over the background alone, so half of white plus half of (0.2, 0.2, 0.8) must
    // read (0.6, 0.6, 0.9).
    faded->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);

    Node* clip = canvasNode->CreateChild("clip");
    clip->Transform().SetAnchoredPosition({0, -300});
    clip->Transform().SetSizeDelta({200, 200});
    clip->AddComponent<Clip>();
    // The child reaches x -400..400 but its clipping parent only -100..100, so the sample at x 90
    // is yellow and the one at x 200, still within the child, shows the background.
    AddBox(clip, "wide", {0, 0}, {800, 100}, Color(1, 1, 0));

    // An 8 x 8 texture of quadrants: red, green / blue, white (rows top to bottom).
    PixelBuffer px(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Color quadrant[4] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1),
                                       Color(1, 1, 1)};
            // Integer division picks the quadrant: pixel (5, 2) gives 0 * 2 + 1, green, and pixel
            // (2, 6) gives 1 * 2 + 0, blue.
            px.Set(x, y, quadrant[(y / 4) * 2 + x / 4]);
        }
    }
    // Nearest filtering keeps the quadrants from blending into each other when 8 texels are
    // stretched over 200 pixels.
    engine::Texture tex = engine::Texture::FromPixels(px, engine::TextureFilter::Nearest);
    Node* pic = canvasNode->CreateChild("pic");
    pic->Transform().SetAnchoredPosition({0, -700});
    pic->Transform().SetSizeDelta({400, 400});
    pic->AddComponent<TexturedQuad>(tex);

    app->Step();
    const PixelBuffer frame = engine::Screenshot::CaptureFrame();
    // PixelAt halves canvas coordinates, which holds only for this frame size, so a mismatch ends
    // the test here.
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    // Saved before the colour checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(frame.SavePng(OutputPath("core_render_tree.png")));

    const Vec2 c{540, 960};
    ExpectColor(PixelAt(frame, c + Vec2{-350, 550}), Color(1, 0, 0), "red corner");
    ExpectColor(PixelAt(frame, c + Vec2{-150, 350}), Color(0, 1, 0), "green over red");
    ExpectColor(PixelAt(frame, c + Vec2{250, 400}), Color(0.6f, 0.6f, 0.9f),
                "half white over blue");
    ExpectColor(PixelAt(frame, c + Vec2{90, -300}), Color(1, 1, 0), "yellow inside the clip");
    ExpectColor(PixelAt(frame, c + Vec2{200, -300}), Color(0.2f, 0.2f, 0.8f),
                "yellow clipped away");
    ExpectColor(PixelAt(frame, c + Vec2{-100, -600}), Color(1, 0, 0), "texture top-left");
    ExpectColor(PixelAt(frame, c + Vec2{100, -600}), Color(0, 1, 0), "texture top-right");
    ExpectColor(PixelAt(frame, c + Vec2{-100, -800}), Color(0, 0, 1), "texture bottom-left");
    ExpectColor(PixelAt(frame, c + Vec2{100, -800}), Color(1, 1, 1), "texture bottom-right");
    // The tree holds six quads: four flat boxes, the background and the picture. Staying within
    // four calls is possible only if some of them are merged.
    EXPECT_LE(app->LastFrameDrawCalls(), 4) << "same-texture draws are batched";
}

// Textured rectangles that share an edge at a fraction of a pixel (the slices of a
// scaled panel) meet without a line of background between them.
TEST_F(CoreRender, RectanglesSharingAFractionalEdgeLeaveNoGap) {
    app->SetClearColor(Color::Black());
    PixelBuffer px(4, 4);
    px.Fill(Color(1, 1, 1));
    const engine::Texture tex = engine::Texture::FromPixels(px, engine::TextureFilter::Nearest);
    constexpr float kWidth = 33.3f;  // 16.65 pixels
    for (int i = 0; i < 12; ++i) {
        Node* tile = canvasNode->CreateChild("tile");
        // Each centre sits half a width past the tile's left edge, so tile 0 spans -200..-166.7
        // and tile 1 starts at -166.7, which is not on a pixel boundary.
        tile->Transform().SetAnchoredPosition(
            {-200.0f + kWidth * (static_cast<float>(i) + 0.5f), 0.0f});
        tile->Transform().SetSizeDelta({kWidth, 101.7f});
        tile->AddComponent<TexturedQuad>(tex);
    }
    app->Step();
    const PixelBuffer frame = engine::Screenshot::CaptureFrame();
    const Vec2 c{540, 960};
    // A step of one canvas unit is half a pixel, so no pixel column in the range is missed. The
    // margin of 4 units keeps the samples off the row's outer edges, where background may rightly
    // show.
    for (float x = -196.0f; x < -200.0f + kWidth * 12 - 4.0f; x += 1.0f) {
        ASSERT_GT(PixelAt(frame, c + Vec2{x, 0}).r, 0.9f) << "gap at canvas x " << x;
    }
}

// The popup is created before the larger blue box, so tree order alone would leave it hidden
// underneath.
TEST_F(CoreRender, CanvasSortingOrderDrawsOnTopRegardlessOfTreeOrder) {
    Node* popup = canvasNode->CreateChild("popup");
    auto* c = popup->AddComponent<engine::Canvas>();
    c->SetOverrideSorting(true);
    c->SetSortingOrder(10);
    AddBox(popup, "top", {0, 0}, {200, 200}, Color(1, 0, 0));
    AddBox(canvasNode, "later", {0, 0}, {400, 400}, Color(0, 0, 1));
    app->Step();
    const PixelBuffer frame = engine::Screenshot::CaptureFrame();
    ExpectColor(PixelAt(frame, {540, 960}), Color(1, 0, 0), "the higher canvas");
    // The popup's box reaches 100 units from the centre and the blue one 200, so 150 units to the
    // right only blue is left.
    ExpectColor(PixelAt(frame, {540 + 150, 960}), Color(0, 0, 1), "the base layer");
}

TEST_F(CoreRender, WindowWiderThanTheWidestCanvasIsPillarboxed) {
    app->SetWindowSize(2240, 540);
    app->SetClearColor(Color(0, 0, 0));
    Node* bg = canvasNode->CreateChild("bg");
    // White fills the whole canvas and black is the clear colour, so any sample tells view from
    // bar.
    bg->Transform().Stretch();
    bg->AddComponent<ColorQuad>(Color(1, 1, 1));
    // Content far outside the canvas must not spill into the bars.
    AddBox(canvasNode, "outside", {3600, 0}, {400, 400}, Color(1, 0, 0));
    app->Step();
    const PixelBuffer frame = engine::Screenshot::CaptureFrame();
    ASSERT_EQ(frame.width, 2240);
    // A 32:9 canvas at scale 0.28125: 1920 pixels in the middle, bars of 160 at the sides.
    ExpectColor(frame.At(1120, 270), Color(1, 1, 1), "inside the view");
    ExpectColor(frame.At(170, 270), Color(1, 1, 1), "the view's left edge");
    ExpectColor(frame.At(100, 270), Color(0, 0, 0), "left bar");
    // Without clipping this pixel would be red: the outside box is centred at 1120 + 3600 *
    // 0.28125 = 2132.5 and 112.5 pixels wide, so it would cover columns 2077 to 2188.
    ExpectColor(frame.At(2150, 270), Color(0, 0, 0), "right bar");
    frame.SavePng(OutputPath("core_render_pillarbox.png"));
}

TEST_F(CoreRender, NodeRendersOffscreenAtAnySize) {
    Node* card = canvasNode->CreateChild("card");
    card->Transform().SetSizeDelta({200, 100});
    card->AddComponent<ColorQuad>(Color(0, 1, 0));
    // Centred 50 units right of the card's centre and 100 wide, it covers exactly the right half,
    // which is columns 200 to 399 of the 400-pixel image.
    Node* half = AddBox(card, "half", {50, 0}, {100, 100}, Color(1, 0, 0, 0.5f));
    (void)half;
    AddBox(canvasNode, "elsewhere", {500, 500}, {100, 100}, Color(0, 0, 1));

    const PixelBuffer img = engine::Screenshot::RenderNode(*card, 400, 200);
    ASSERT_EQ(img.width, 400);
    ASSERT_EQ(img.height, 200);
    ExpectColor(img.At(50, 100), Color(0, 1, 0), "left half green");
    ExpectColor(img.At(350, 100), Color(0.5f, 0.5f, 0), "right half: red at 50% over green");
    EXPECT_TRUE(engine::Screenshot::SaveNode(*card, 400, 200, OutputPath("core_render_node.png")));

    // The saved PNG reads back the same.
    const PixelBuffer back = PixelBuffer::LoadPng(OutputPath("core_render_node.png"));
    ASSERT_EQ(back.width, 400);
    // The image and the file come from two separate renders, so equal bytes show both that
    // rendering repeats exactly and that the PNG round trip loses nothing.
    EXPECT_EQ(back.rgba, img.rgba);

    // The frame is left as it was.
    app->Step();
    const PixelBuffer frame = engine::Screenshot::CaptureFrame();
    // The card spans x 440..640 on the canvas and its red half starts at 540, so x 500 is plain
    // green.
    ExpectColor(PixelAt(frame, {500, 960}), Color(0, 1, 0), "frame still draws the card");
}

TEST(CoreTexture, BadImagesAreReportedNotAccepted) {
    engine::LogCapture capture;
    // The failures below are expected, so they are kept off the console, while the capture still
    // records them. The setting is static and outlives this test, so it is switched back on
    // afterwards.
    engine::Log::SetConsoleEnabled(false);
    const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(engine::Texture::FromBytes(junk, sizeof junk));
    EXPECT_FALSE(engine::Texture::FromFile("/nonexistent/picture.png"));
    EXPECT_FALSE(engine::Texture::FromPixels(engine::PixelBuffer{}));
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(capture.Contains("Cannot decode image"));

    engine::Texture t = engine::Texture::FromPixels(engine::PixelBuffer(3, 2));
    engine::Texture copy = t;
    EXPECT_EQ(copy.Width(), 3);
    // Copying a texture shares one image instead of duplicating it, so the original counts both
    // handles.
    EXPECT_EQ(t.UseCount(), 2);
}

}  // namespace
