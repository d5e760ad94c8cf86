// pictavo_picgen: generates every stage, daily and theme picture with its differences,
// the list thumbnails and the theme covers, laid out by asset path, plus manifest.json.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "picgen/ContentBuilder.h"
#include "picgen/ContentConfig.h"
#include "picgen/ContentPlan.h"

namespace {

// Returns 2 so that main can end with "return Usage()"; a failed build exits with 1, which lets a
// script tell a bad command line from a bad run.
int Usage() {
    std::fprintf(stderr,
                 "usage: pictavo_picgen --tables DIR --out DIR [--seed N] [--jobs N] [--stages N]\n"
                 "  --tables  folder of StageInfo.tsv, ParamInfo.tsv, ThemeInfo.tsv\n"
                 "  --out     output folder (atlases under Assets/..., manifest.json)\n"
                 "  --seed    seed of the whole set (default 20230901)\n"
                 "  --jobs    worker threads (default: all cores)\n"
                 "  --stages  only the first N stages, no daily or theme pictures (quick look)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string tables, out;
    uint64_t seed = 20230901;
    // The standard lets hardware_concurrency return 0 when the count is unknown, so Build can be
    // handed 0 even without --jobs.
    int jobs = static_cast<int>(std::thread::hardware_concurrency());
    int onlyStages = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Options come in name and value pairs, so a last argument with no follower ends here,
        // whatever its name.
        if (i + 1 >= argc) return Usage();
        // The value is taken as it stands, even if it looks like an option: "--out --seed" sets
        // the output folder to "--seed".
        std::string v = argv[++i];
        if (a == "--tables") {
            tables = v;
        } else if (a == "--out") {
            out = v;
        } else if (a == "--seed") {
            seed = std::strtoull(v.c_str(), nullptr, 10);
        } else if (a == "--jobs") {
            jobs = std::atoi(v.c_str());
        } else if (a == "--stages") {
            // atoi gives 0 for text that is not a number, and 0 means the full set.
            onlyStages = std::atoi(v.c_str());
        } else {
            return Usage();
        }
    }
    if (tables.empty() || out.empty()) return Usage();
    picgen::ContentConfig config = picgen::ContentConfig::Load(tables);
    for (const std::string& w : config.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
    // This must happen before Make, which derives the plan from the config. With --stages 5 the
    // plan is made from 5 stages, no daily pictures and an empty theme list.
    if (onlyStages > 0) {
        config.stageNum = onlyStages;
        config.dailyNum = 0;
        config.themes.clear();
    }
    picgen::ContentPlan plan = picgen::ContentPlan::Make(config, seed);
    // Started after planning, so the reported seconds cover the build alone.
    auto start = std::chrono::steady_clock::now();
    std::printf("pictavo_picgen: %zu pictures, minimum patch %d px, %d threads\n",
                plan.pictures.size(), plan.minPatch, jobs);
    picgen::ContentBuilder::Result result = picgen::ContentBuilder::Build(
        plan, out, jobs, [](const std::string& line) { std::printf("  %s\n", line.c_str()); });
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Errors do not suppress the summary below, which still tells how many atlases Build counted.
    for (const std::string& e : result.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    std::printf("pictavo_picgen: %d atlases in %.1f s -> %s\n", result.atlases, seconds,
                out.c_str());
    return result.ok ? 0 : 1;
}
