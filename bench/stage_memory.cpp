// Memory over a long session: the game booted headless at 540 x 960 plays 30 stages in a
// row (the nine shipped stages over and over, each started as the result screen's "next"
// starts one, each won by tapping its differences), and the process's resident memory is
// read after every stage.
// Counters: "peak_mb" the resident high-water mark of the whole run (goal: under 120 MB),
// "rss3_mb" / "rss30_mb" resident memory after stages 3 and 30, "growth_mb_per_stage" the
// mean growth from stage 3 to stage 30 (goal: none; allocator noise stays under 0.1 MB),
// "ratio" = peak / 120 MB in the peak run, growth / 0.1 MB in the growth run.
// Both runs report the one session, played once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/Log.h"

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

struct Session {
    std::string error;
    std::vector<double> rssAfter;  // MB after each stage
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
    for (int i = 0; i < kStages; ++i) {
        const int stage = i % kShippedStages + 1;
        if (game.StartStage(stage) == nullptr || !game.WinStage()) {
            session->error = "stage " + std::to_string(stage) + " could not be played";
            return *session;
        }
        session->rssAfter.push_back(StatusMb("VmRSS"));
    }
    session->peakMb = StatusMb("VmHWM");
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
