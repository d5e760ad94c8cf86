// One frame of a 500-node scene of images and texts, drawn headless with the software
// renderer: the whole frame (input, updates, layout, drawing) as App::Step runs it.
// Counters: "ms" per frame, "ratio" = frame time / the 16.7 ms budget of 60 fps (goal: under
// 2 ms, a ratio below 0.12), "draw_calls" per frame, and "allocs" per idle frame (the rule is
// zero). Headless frames are drawn by the engine's own rasteriser, whose fill cost grows
// with the window; the 54 x 96 run keeps the same scene and draw calls with 1% of the
// pixels, which leaves the engine's own cost (tree walk, layout, batching, renderer calls).
// Every iteration draws the whole frame: nothing is skipped because nothing changed.
//
// BM_GameScreenFrame boots the real game (play screen of stage 1, or the home screen) at
// 540 x 960 and 1080 x 1920 and draws each frame twice in the same run: through the
// engine's rasteriser and through SDL's own software renderer (what a headless user would
// otherwise use). Counters: "ms" ours per frame, "sdl_ms" SDL's, "ratio" = ms / sdl_ms
// (below 1 means ours is faster), "diff" the mean channel difference (0..255) of the two
// pictures, which shows that both drew the same screen. With PICTAVO_BENCH_PNG set to a
// folder, both pictures of each case are saved there as PNG files to look at.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "BenchGame.h"
#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PixelBuffer.h"
#include "engine/RenderBackend.h"
#include "engine/Screenshot.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Texture.h"

namespace {

std::atomic<long long> g_Allocations{0};

}  // namespace

// Counting replacements of the global allocator. GCC pairs the inlined malloc/free against
// new/delete and warns, although the pair is consistent.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

std::shared_ptr<engine::Sprite> MakeSprite() {
    engine::PixelBuffer px(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) px.Set(x, y, engine::Color(x / 63.0f, y / 63.0f, 0.6f, 1.0f));
    }
    return engine::Sprite::FromTexture("bench", engine::Texture::FromPixels(std::move(px)));
}

// 50 rows, each a background image holding 5 icons and 4 labels: 500 nodes.
void BuildScene(engine::App& app) {
    engine::Node* canvasNode = app.Root().CreateChild("Canvas");
    canvasNode->AddComponent<engine::Canvas>();
    auto sprite = MakeSprite();
    for (int row = 0; row < 50; ++row) {
        engine::Node* bg = canvasNode->CreateChild("row" + std::to_string(row));
        bg->Transform().SetAnchors({0, 1}, {1, 1});
        bg->Transform().SetPivot({0.5f, 1});
        bg->Transform().SetSizeDelta({-40, 36});
        bg->Transform().SetAnchoredPosition({0, -20.0f - row * 38.0f});
        bg->AddComponent<engine::Image>(sprite)->SetColor(engine::Color(0.9f, 0.9f, 1, 0.8f));
        for (int i = 0; i < 9; ++i) {
            engine::Node* n = bg->CreateChild("item" + std::to_string(i));
            n->Transform().SetAnchors({0, 0.5f}, {0, 0.5f});
            n->Transform().SetAnchoredPosition({60.0f + i * 110.0f, 0});
            n->Transform().SetSizeDelta({100, 32});
            if (i % 2 == 0) {
                n->AddComponent<engine::Image>(sprite);
            } else {
                auto* text = n->AddComponent<engine::Text>("Stage " + std::to_string(row * 9 + i));
                text->SetFontSize(24);
                text->SetColor(engine::Color::Black());
            }
        }
    }
}

void BM_FrameRender(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Warning);
    auto app = engine::App::CreateHeadless(static_cast<int>(state.range(0)),
                                           static_cast<int>(state.range(1)));
    if (!app->Ok()) {
        state.SkipWithError("no headless renderer");
        return;
    }
    BuildScene(*app);
    app->StepFrames(3);  // uploads, glyph caches, first layout

    const long long before = g_Allocations.load();
    app->Step();
    const long long idleAllocations = g_Allocations.load() - before;

    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        app->Step();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    const double ms = total / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    state.counters["ratio"] = ms / kBudgetMs;
    state.counters["draw_calls"] = app->LastFrameDrawCalls();
    state.counters["allocs"] = static_cast<double>(idleAllocations);
}
BENCHMARK(BM_FrameRender)->Args({540, 960})->Args({54, 96})->Unit(benchmark::kMillisecond);

// A frame where every row moves: the layout is recomputed for the whole tree.
void BM_FrameRenderMoving(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Warning);
    auto app = engine::App::CreateHeadless(540, 960);
    if (!app->Ok()) {
        state.SkipWithError("no headless renderer");
        return;
    }
    BuildScene(*app);
    app->StepFrames(3);
    engine::Node* canvas = app->Find("Canvas");
    float offset = 0;
    double total = 0.0;
    for (auto _ : state) {
        offset = offset > 100 ? 0 : offset + 1;
        const auto start = std::chrono::steady_clock::now();
        for (const auto& row : canvas->Children()) {
            engine::Vec2 p = row->Transform().AnchoredPosition();
            row->Transform().SetAnchoredPosition({offset, p.y});
        }
        app->Step();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    const double ms = total / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    state.counters["ratio"] = ms / kBudgetMs;
}
BENCHMARK(BM_FrameRenderMoving)->Unit(benchmark::kMillisecond);

enum class GameScreen { Play = 0, Home = 1 };

double MeanChannelDifference(const engine::PixelBuffer& a, const engine::PixelBuffer& b) {
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 255.0;
    long long sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return static_cast<double>(sum) / static_cast<double>(a.rgba.size());
}

// One frame through the chosen path, in ms.
double TimedStep(engine::App& app, bool own) {
    app.Backend().SetSoftRasterizerEnabled(own);
    const auto start = std::chrono::steady_clock::now();
    app.Step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_GameScreenFrame(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    const auto screen = static_cast<GameScreen>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    bench::BenchGame game("frame", width, height);
    if (!game.Ok()) {
        state.SkipWithError("the game did not start (is the content built?)");
        return;
    }
    const bool reached = screen == GameScreen::Play ? game.StartStage(1) != nullptr
                                                    : game.OpenHome();
    if (!reached) {
        state.SkipWithError("the screen did not open");
        return;
    }
    engine::App& app = game.App();
    // Both paths draw twice first: uploads and resampled copies are made before timing.
    for (bool own : {true, false, true, false}) TimedStep(app, own);

    double ours = 0.0;
    double theirs = 0.0;
    for (auto _ : state) {
        ours += TimedStep(app, true);
        theirs += TimedStep(app, false);
    }
    app.Backend().SetSoftRasterizerEnabled(true);
    const engine::PixelBuffer own = engine::Screenshot::CaptureFrame();
    app.Backend().SetSoftRasterizerEnabled(false);
    const engine::PixelBuffer sdl = engine::Screenshot::CaptureFrame();
    app.Backend().SetSoftRasterizerEnabled(true);
    if (const char* folder = std::getenv("PICTAVO_BENCH_PNG"); folder != nullptr && *folder) {
        const std::string stem = std::string(folder) + "/" +
                                 (screen == GameScreen::Play ? "play_" : "home_") +
                                 std::to_string(width) + "x" + std::to_string(height);
        std::filesystem::create_directories(folder);
        own.SavePng(stem + "_own.png");
        sdl.SavePng(stem + "_sdl.png");
    }

    const double n = static_cast<double>(state.iterations());
    state.counters["ms"] = ours / n;
    state.counters["sdl_ms"] = theirs / n;
    state.counters["ratio"] = theirs > 0.0 ? ours / theirs : 0.0;
    state.counters["diff"] = MeanChannelDifference(own, sdl);
}
BENCHMARK(BM_GameScreenFrame)
    ->ArgNames({"screen", "w", "h"})  // screen 0: play, 1: home
    ->Args({0, 540, 960})
    ->Args({0, 1080, 1920})
    ->Args({1, 540, 960})
    ->Args({1, 1080, 1920})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
