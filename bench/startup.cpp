// Start-up of the headless game, warm disk: from constructing the game to the end of the
// first frame in which the first screen (the first stage, for a new player) is open.
// Each iteration starts the whole process state afresh with an empty data folder; one
// untimed boot before the loop warms the disk cache. Counters: "ms" per start and "ratio"
// = start-up time / the 300 ms budget.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/App.h"
#include "engine/Log.h"
#include "game/app/GameApplication.h"
#include "game/ui/UIExtension.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBudgetMs = 300.0;

// Boots the game into `dataDir`; the seconds until the first screen's first frame, or a
// negative value when it did not open within 20 s.
double BootSeconds(const fs::path& dataDir) {
    fs::remove_all(dataDir);
    game::GameOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.resourceDir = fs::path(PICTAVO_CONTENT_DIR) / "resources";
    options.contentDir = PICTAVO_CONTENT_DIR;
    const auto start = std::chrono::steady_clock::now();
    auto gameApp = std::make_unique<game::GameApplication>(options);
    if (!gameApp->Init()) return -1.0;
    const auto deadline = start + std::chrono::seconds(20);
    while (!game::UIExtension::HasUIForm(game::UIFormId::GameForm) &&
           !game::UIExtension::HasUIForm(game::UIFormId::HomeForm)) {
        if (std::chrono::steady_clock::now() > deadline) return -1.0;
        gameApp->App().Step();
    }
    gameApp->App().Step();  // the first frame that shows it
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameApp.reset();
    fs::remove_all(dataDir);
    return seconds;
}

void BM_StartupToFirstScreen(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Warning);
    const fs::path dataDir =
        fs::temp_directory_path() / ("pictavo-bench-startup-" + std::to_string(::getpid()));
    if (BootSeconds(dataDir) < 0) {
        state.SkipWithError("the game did not reach its first screen (is the content built?)");
        return;
    }
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = BootSeconds(dataDir);
        if (seconds < 0) {
            state.SkipWithError("the game did not reach its first screen");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double ms = total * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    state.counters["ratio"] = ms / kBudgetMs;
}
BENCHMARK(BM_StartupToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
