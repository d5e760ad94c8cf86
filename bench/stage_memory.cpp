// Memory over a long session: the game booted headless at 540 x 960 plays 30 stages in a
// row (the nine shipped stages over and over, each started as the result screen's "next"
// starts one, each won by tapping its differences), and the process's resident memory is
// read after every stage.
// Counters: "peak_mb" the resident high-water mark of the whole run (goal: under 120 MB),
// "rss3_mb" / "rss30_mb" resident memory after stages 3 and 30, "growth_mb_per_stage" the
// mean growth from stage 3 to stage 30 (goal: none; allocator noise stays under 0.1 MB),
// "ratio" = peak / 120 MB in the peak run, growth / 0.1 MB in the growth run.
// Both runs report the one session, played once. After the run a table on stderr shows,
// stage by stage, what the process holds: resident and heap bytes, live textures and their
// pixels, atlases in the caches, loaded assets, kept form instances and resampled images.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/AtlasCache.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"
#include "engine/Texture.h"
#include "framework/ResourceComponent.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/ui/UIUtils.h"

namespace {

constexpr int kStages = 30;
constexpr int kShippedStages = 9;
constexpr double kPeakGoalMb = 120.0;
constexpr double kGrowthToleranceMb = 0.1;

// A field of /proc/self/status ("VmRSS", "VmHWM") in MB.
double StatusMb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0.0;
}

constexpr double kMb = 1024.0 * 1024.0;

// What the process holds after one stage.
struct Snapshot {
    int stage = 0;
    double rssMb = 0.0;
    double heapMb = 0.0;  // allocated from malloc, arenas and mapped blocks
    long textures = 0;
    double textureMb = 0.0;
    std::size_t engineAtlases = 0, uiAtlases = 0, loadedAssets = 0;
    int pooledForms = 0;
    double resampledMb = 0.0;
};

Snapshot Take(bench::BenchGame& game, int stage) {
    Snapshot s;
    s.stage = stage;
    s.rssMb = StatusMb("VmRSS");
    const struct mallinfo2 heap = mallinfo2();
    s.heapMb = static_cast<double>(heap.uordblks + heap.hblkhd) / kMb;
    s.textures = engine::Texture::LiveCount();
    s.textureMb = static_cast<double>(engine::Texture::LiveBytes()) / kMb;
    s.engineAtlases = engine::AtlasCache::Count();
    s.uiAtlases = game::UIUtils::CachedAtlasCount();
    s.loadedAssets = game::GameEntry::Resource().LoadedAssetCount();
    s.pooledForms = game::GameEntry::UI().PooledInstanceCount();
    s.resampledMb = static_cast<double>(game.App().Backend().Rasterizer().Cache().Bytes()) / kMb;
    return s;
}

void PrintSnapshots(const std::vector<Snapshot>& snapshots) {
    std::fprintf(stderr,
                 "%5s %5s %8s %8s %8s %8s %8s %8s %8s %8s %10s\n", "n", "stage", "rss_mb",
                 "heap_mb", "textures", "tex_mb", "atl_eng", "atl_ui", "assets", "pooled",
                 "resamp_mb");
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        const Snapshot& s = snapshots[i];
        std::fprintf(stderr, "%5zu %5d %8.1f %8.1f %8ld %8.1f %8zu %8zu %8zu %8d %10.1f\n", i,
                     s.stage, s.rssMb, s.heapMb, s.textures, s.textureMb, s.engineAtlases,
                     s.uiAtlases, s.loadedAssets, s.pooledForms, s.resampledMb);
    }
}

struct Session {
    std::string error;
    std::vector<double> rssAfter;  // MB after each stage
    std::vector<Snapshot> snapshots;
    double peakMb = 0.0;
};

const Session& PlayedSession() {
    static std::optional<Session> session;
    if (session) return *session;
    session.emplace();
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    bench::BenchGame game("memory", 540, 960);
    if (!game.Ok()) {
        session->error = "the game did not start";
        return *session;
    }
    session->snapshots.push_back(Take(game, 0));  // started, before the first stage
    for (int i = 0; i < kStages; ++i) {
        const int stage = i % kShippedStages + 1;
        if (game.StartStage(stage) == nullptr) {
            session->error = "stage " + std::to_string(stage) + " (the " + std::to_string(i + 1) +
                             "th played) did not start; open: " + game.OpenFormNames();
            return *session;
        }
        if (!game.WinStage()) {
            session->error = "stage " + std::to_string(stage) + " (the " + std::to_string(i + 1) +
                             "th played) was not won; open: " + game.OpenFormNames();
            return *session;
        }
        session->snapshots.push_back(Take(game, stage));
        session->rssAfter.push_back(session->snapshots.back().rssMb);
    }
    session->peakMb = StatusMb("VmHWM");
    PrintSnapshots(session->snapshots);
    return *session;
}

double GrowthPerStage(const Session& s) {
    return (s.rssAfter[kStages - 1] - s.rssAfter[2]) / (kStages - 3);
}

void Report(benchmark::State& state, bool peak) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayedSession());
    }
    const Session& s = PlayedSession();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    state.counters["peak_mb"] = s.peakMb;
    state.counters["rss3_mb"] = s.rssAfter[2];
    state.counters["rss30_mb"] = s.rssAfter[kStages - 1];
    state.counters["growth_mb_per_stage"] = GrowthPerStage(s);
    state.counters["ratio"] =
        peak ? s.peakMb / kPeakGoalMb : std::max(0.0, GrowthPerStage(s)) / kGrowthToleranceMb;
}

void BM_ThirtyStagesPeakMemory(benchmark::State& state) {
    Report(state, true);
}
void BM_ThirtyStagesMemoryGrowth(benchmark::State& state) {
    Report(state, false);
}
BENCHMARK(BM_ThirtyStagesPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ThirtyStagesMemoryGrowth)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
