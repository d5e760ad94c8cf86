// The headless frame is drawn by the engine's own rasteriser; these tests draw one busy
// scene through it and through SDL's software renderer and compare the pixels, and check
// that what the rasteriser caches follows the textures it was made from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectMask.h"
#include "engine/RenderBackend.h"
#include "engine/Screenshot.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Texture.h"

namespace {

using engine::Color;
using engine::Node;
using engine::PixelBuffer;
using engine::Texture;

// A quad in additive blending, and a texture drawn mirrored, for the paths images do not
// take.
class Glow : public engine::Component {
public:
    Glow(Texture t, bool additive) : texture(std::move(t)), additive(additive) {}
    void Draw(engine::RenderContext& ctx) override {
        const engine::Rect uv = additive ? engine::Rect{0, 0, 1, 1} : engine::Rect{1, 1, -1, -1};
        if (additive) ctx.SetBlend(engine::BlendMode::Additive);
        ctx.DrawQuad(texture, Transform().GetRect(), uv, Color(1, 0.8f, 0.6f, 0.7f));
        ctx.SetBlend(engine::BlendMode::Alpha);
    }
    Texture texture;
    bool additive;
};

// A 64 x 64 sprite: a colour gradient inside a soft-edged disc, transparent outside.
Texture DiscTexture(engine::TextureFilter filter = engine::TextureFilter::Linear) {
    PixelBuffer px(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x - 31.5f, y - 31.5f);
            const float a = std::clamp((31.0f - d) / 4.0f, 0.0f, 1.0f);
            px.Set(x, y, Color(x / 63.0f, y / 63.0f, 0.5f, a));
        }
    }
    return Texture::FromPixels(std::move(px), filter);
}

// A 32 x 32 panel with a dark 8-pixel frame for nine-slicing.
std::shared_ptr<engine::Sprite> PanelSprite() {
    PixelBuffer px(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool frame = x < 8 || y < 8 || x >= 24 || y >= 24;
            px.Set(x, y, frame ? Color(0.2f, 0.3f, 0.5f, 0.9f) : Color(0.9f, 0.85f, 0.6f, 1));
        }
    }
    engine::AtlasIndex::Entry entry;
    entry.name = "panel";
    entry.rect = {0, 0, 32, 32};
    entry.border = {8, 8, 8, 8};
    return std::make_shared<engine::Sprite>(
        entry, std::make_shared<engine::SpritePage>(Texture::FromPixels(std::move(px))));
}

Node* Place(Node* parent, const char* name, engine::Vec2 pos, engine::Vec2 size,
            float rotation = 0) {
    Node* n = parent->CreateChild(name);
    n->Transform().SetAnchoredPosition(pos);
    n->Transform().SetSizeDelta(size);
    n->Transform().SetLocalRotation(rotation);
    return n;
}

engine::Image* AddImage(Node* parent, const char* name, engine::Vec2 pos, engine::Vec2 size,
                        std::shared_ptr<engine::Sprite> sprite, Color color = Color::White()) {
    auto* image = Place(parent, name, pos, size)->AddComponent<engine::Image>(std::move(sprite));
    image->SetColor(color);
    return image;
}

std::string OutputPath(const std::string& name) {
    std::filesystem::create_directories(PICTAVO_TEST_OUTPUT_DIR);
    return std::string(PICTAVO_TEST_OUTPUT_DIR) + "/" + name;
}

class RenderPaths : public ::testing::Test {
protected:
    virtual std::pair<int, int> FrameSize() const { return {540, 960}; }
    void SetUp() override {
        engine::Log::SetMinLevel(engine::LogLevel::Warning);
        app = engine::App::CreateHeadless(FrameSize().first, FrameSize().second);
        ASSERT_TRUE(app->Ok());
        canvasNode = app->Root().CreateChild("Canvas");
        canvasNode->AddComponent<engine::Canvas>();
        disc = engine::Sprite::FromTexture("disc", DiscTexture());
    }

    // Everything the frame draws: overlaps at fractional positions and scales, slicing,
    // fills, rotation, text with outline, a clipping mask, group alpha, additive blending.
    void BuildScene() {
        Node* bg = canvasNode->CreateChild("bg");
        bg->Transform().Stretch();
        bg->AddComponent<engine::Image>()->SetColor(Color(0.15f, 0.2f, 0.3f));
        for (int i = 0; i < 6; ++i) {
            AddImage(canvasNode, "disc", {-330.0f + i * 97.3f, 700.0f + i * 13.7f},
                     {150.0f + i * 31.0f, 140.0f - i * 9.0f}, disc,
                     Color(1, 1 - i * 0.1f, 1, 1 - i * 0.12f));
        }
        auto* sliced = AddImage(canvasNode, "sliced", {-200, 350}, {420, 260}, PanelSprite());
        sliced->SetType(engine::ImageType::Sliced);
        auto* radial = AddImage(canvasNode, "radial", {220, 380}, {300, 300}, disc);
        radial->SetType(engine::ImageType::Filled);
        radial->SetFillAmount(0.62f);
        auto* bar = AddImage(canvasNode, "bar", {0, 150}, {800, 60}, disc, Color(0.4f, 1, 0.5f));
        bar->SetType(engine::ImageType::Filled);
        bar->SetFillMethod(engine::FillMethod::Horizontal);
        bar->SetFillAmount(0.437f);
        Place(canvasNode, "tilted", {-250, -100}, {260, 200}, 23.0f)
            ->AddComponent<engine::Image>(disc);

        Node* mask = Place(canvasNode, "mask", {200, -120}, {330, 210});
        mask->AddComponent<engine::RectMask>();
        mask->AddComponent<engine::Image>()->SetColor(Color(0.9f, 0.9f, 0.9f, 0.5f));
        AddImage(mask, "spill", {90, 40}, {300, 300}, disc);
        Node* label = Place(mask, "label", {-60, -70}, {420, 80});
        auto* clipped = label->AddComponent<engine::Text>("Clipped words run on and on");
        clipped->SetFontSize(40);
        clipped->SetColor(Color(0.1f, 0.1f, 0.1f));

        // A picture zoomed far in, too large to keep resampled, seen through a viewport.
        Node* viewport = Place(canvasNode, "viewport", {-380, -330}, {240, 160});
        viewport->AddComponent<engine::RectMask>();
        AddImage(viewport, "zoomed", {300, -200}, {2600, 2200}, disc);

        Node* group = Place(canvasNode, "group", {0, -420}, {900, 240});
        group->AddComponent<engine::CanvasGroup>()->SetAlpha(0.55f);
        AddImage(group, "a", {-200, 0}, {300, 220}, disc);
        AddImage(group, "b", {-60, 20}, {300, 220}, disc, Color(1, 0.5f, 0.5f));
        auto* title = Place(group, "title", {150, 0}, {500, 120})
                          ->AddComponent<engine::Text>("Stage 17 \xC2\xB7 Ready?");
        title->SetFontSize(52);
        title->SetColor(Color(1, 0.9f, 0.2f));
        title->SetOutline(true, Color(0.2f, 0.1f, 0, 1), {2, -2});

        for (int i = 0; i < 3; ++i) {
            auto* t =
                Place(canvasNode, "caption", {-100.0f + i * 40.3f, -650.0f - i * 71.6f}, {800, 70})
                    ->AddComponent<engine::Text>("Find the 7 differences \xE2\x80\x94 now!");
            t->SetFontSize(28 + i * 9);
            t->SetColor(Color(1, 1, 1, 0.9f - i * 0.2f));
        }
        Place(canvasNode, "glow", {260, -860}, {240, 120})->AddComponent<Glow>(DiscTexture(), true);
        Place(canvasNode, "mirror", {-260, -860}, {120, 120})
            ->AddComponent<Glow>(DiscTexture(engine::TextureFilter::Nearest), false);
        app->StepFrames(2);
    }

    PixelBuffer Capture(bool own) {
        app->Backend().SetSoftRasterizerEnabled(own);
        return engine::Screenshot::CaptureFrame();
    }

    std::unique_ptr<engine::App> app;
    Node* canvasNode = nullptr;
    std::shared_ptr<engine::Sprite> disc;
};

struct Difference {
    double mean = 0;      // of every channel of every pixel, 0..255
    double farShare = 0;  // share of pixels with a channel off by more than kFar
    static constexpr int kFar = 24;
};

Difference Compare(const PixelBuffer& a, const PixelBuffer& b, PixelBuffer& diff) {
    Difference d;
    diff = PixelBuffer(a.width, a.height);
    long long sum = 0, far = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int k = 0; k < 4; ++k) {
            const int e = std::abs(a.rgba[i + k] - b.rgba[i + k]);
            sum += e;
            worst = std::max(worst, e);
        }
        if (worst > Difference::kFar) ++far;
        diff.rgba[i] = diff.rgba[i + 1] = diff.rgba[i + 2] =
            static_cast<std::uint8_t>(std::min(255, worst * 4));
        diff.rgba[i + 3] = 255;
    }
    d.mean = static_cast<double>(sum) / static_cast<double>(a.rgba.size());
    d.farShare = static_cast<double>(far) / static_cast<double>(a.rgba.size() / 4);
    return d;
}

// The busy scene at the default size and at small ones, where panel slices, glyphs and
// thin bars come down to a pixel or two.
class RenderPathsAtSize : public RenderPaths,
                          public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    std::pair<int, int> FrameSize() const override { return GetParam(); }
};

TEST_P(RenderPathsAtSize, OwnRasteriserDrawsWhatSdlDraws) {
    BuildScene();
    const PixelBuffer sdl = Capture(false);
    const PixelBuffer own = Capture(true);
    ASSERT_FALSE(sdl.Empty());
    ASSERT_EQ(own.width, sdl.width);
    ASSERT_EQ(own.height, sdl.height);
    EXPECT_GT(app->Backend().Rasterizer().Cache().Count(), 0u) << "the own path did not run";

    PixelBuffer diff;
    const Difference d = Compare(own, sdl, diff);
    const std::string size = std::to_string(own.width) + "x" + std::to_string(own.height);
    sdl.SavePng(OutputPath("render_paths_sdl_" + size + ".png"));
    own.SavePng(OutputPath("render_paths_own_" + size + ".png"));
    diff.SavePng(OutputPath("render_paths_diff_" + size + ".png"));
    // Filtering and rounding differ by a step or two; SDL samples triangles unfiltered, so
    // the edges of tilted and radially filled images differ by up to a texel (about 0.2% of
    // the pixels in this scene at 540 x 960; edges are a larger share of a small frame).
    const bool small = own.width < 540;
    EXPECT_LT(d.mean, small ? 1.5 : 0.6) << "mean channel difference";
    EXPECT_LT(d.farShare, small ? 0.02 : 0.006) << "share of pixels that differ visibly";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderPathsAtSize,
                         ::testing::Values(std::pair{540, 960}, std::pair{270, 480},
                                           std::pair{400, 400}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST_F(RenderPaths, CachedPixelsFollowTheirTexture) {
    PixelBuffer red(4, 4);
    red.Fill(Color(1, 0, 0));
    Texture texture = Texture::FromPixels(red);
    Node* quad = Place(canvasNode, "quad", {0, 0}, {400, 400});
    quad->AddComponent<engine::Image>(engine::Sprite::FromTexture("t", texture));
    app->StepFrames(2);
    const auto& cache = app->Backend().Rasterizer().Cache();
    const std::size_t cached = cache.Count();
    app->StepFrames(3);
    EXPECT_EQ(cache.Count(), cached) << "a steady frame adds nothing";
    EXPECT_NEAR(engine::Screenshot::CaptureFrame().At(270, 480).r, 1.0f, 0.01f);

    PixelBuffer blue(4, 4);
    blue.Fill(Color(0, 0, 1));
    texture.Update(blue);
    const Color after = engine::Screenshot::CaptureFrame().At(270, 480);
    EXPECT_NEAR(after.r, 0.0f, 0.01f) << "stale pixels drawn after the texture changed";
    EXPECT_NEAR(after.b, 1.0f, 0.01f);

    // Freed with its last handle, the texture's cached pixels go too.
    quad->Destroy();
    texture = Texture{};
    app->StepFrames(2);
    EXPECT_LT(cache.Count(), cached);
}

// A full-screen background at 1080 x 1920 (two million pixels) is resampled once and kept,
// as at smaller sizes, instead of being filtered again on every frame.
class RenderPathsLargeFrame : public RenderPaths {
protected:
    std::pair<int, int> FrameSize() const override { return {1080, 1920}; }
};

TEST_F(RenderPathsLargeFrame, FullScreenImagesStayCached) {
    Node* bg = canvasNode->CreateChild("bg");
    bg->Transform().Stretch();
    bg->AddComponent<engine::Image>(disc);
    app->StepFrames(2);
    const auto& cache = app->Backend().Rasterizer().Cache();
    ASSERT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bytes(), std::size_t{1080} * 1920 * 4);
    EXPECT_GE(cache.BudgetBytes(), 4 * cache.Bytes()) << "room for a frame of such layers";
    app->StepFrames(3);
    EXPECT_EQ(cache.Count(), 1u) << "a steady frame adds nothing";
}

// A screenshot of one node goes through SDL (an off-screen target texture); textures the
// frame drew with the own rasteriser are uploaded for it, and the frame is unchanged after.
TEST_F(RenderPaths, NodeScreenshotsStillDrawThroughSdl) {
    Node* n = Place(canvasNode, "n", {0, 0}, {300, 300});
    n->AddComponent<engine::Image>(disc);
    app->StepFrames(2);
    const PixelBuffer before = engine::Screenshot::CaptureFrame();
    const PixelBuffer shot = engine::Screenshot::RenderNode(*n, 64, 64);
    ASSERT_EQ(shot.width, 64);
    const Color centre = shot.At(32, 32);
    EXPECT_NEAR(centre.a, 1.0f, 0.02f);
    EXPECT_NEAR(centre.r, 0.5f, 0.05f);
    EXPECT_NEAR(shot.At(1, 1).a, 0.0f, 0.02f);
    PixelBuffer diff;
    EXPECT_LT(Compare(engine::Screenshot::CaptureFrame(), before, diff).mean, 0.01);
}

}  // namespace
