// Picture generation speed: seconds per hundred pictures (one thread), over a rotation of
// every scene kind at a typical difference count.

#include <benchmark/benchmark.h>

#include "picgen/PictureGenerator.h"
#include "picgen/StageAtlasBuilder.h"

namespace {

void BM_GeneratePicture(benchmark::State& state) {
    picgen::PictureGenerator::Options opt;
    opt.differences = static_cast<int>(state.range(0));
    uint64_t seed = 1;
    for (auto _ : state) {
        // The seed also picks the kind, so consecutive pictures differ in both; counting from 1,
        // kind 0 first comes up when seed reaches kSceneKindCount.
        auto kind = static_cast<picgen::SceneKind>(seed % picgen::kSceneKindCount);
        picgen::GeneratedPicture p = picgen::PictureGenerator::Generate(kind, seed++, opt);
        // Build gets one name per patch, fg0, fg1 and so on; this naming and the atlas packing
        // count towards the measured time.
        std::vector<std::string> names(p.patches.size(), "fg");
        for (size_t i = 0; i < names.size(); ++i) names[i] += std::to_string(i);
        picgen::Atlas atlas = picgen::StageAtlasBuilder::Build(p, "bg", names);
        benchmark::DoNotOptimize(atlas.Page().Pixels().data());
    }
    // The rate is hundreds of pictures per second and kInvert flips it: 50 iterations in 2 s give
    // 0.5 / 2 = 0.25, reported as 4 s.
    state.counters["s_per_100_pictures"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GeneratePicture)->Arg(7)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
