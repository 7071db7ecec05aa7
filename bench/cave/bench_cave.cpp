// One whole live-cave generation at the largest grid a seed file can fill (100 x 80, interior
// 7,644 cells): fill, smoothing, clean-up and passages, frame, mesh, outlines, collider points.
// The live cave must regenerate within a quarter of a 60 Hz frame (about 4 ms).
#include "CaveGenerator.h"
#include "CaveTestUtil.h"

#include <benchmark/benchmark.h>

namespace {

// The same made-up seed files the tests use.
using cavetest::randomSeeds;

// Args: fill percent, room search (0 literal, 1 fast). Eight seed files per fill, cycled, so the
// figure is an average over differently shaped caves.
void BM_GenerateCave(benchmark::State& state) {
    const int fill = static_cast<int>(state.range(0));
    const auto search = state.range(1) == 0 ? cave::RoomSearch::Literal : cave::RoomSearch::Fast;
    std::vector<cave::SeedValues> files;
    for (uint32_t s = 0; s < 8; ++s) files.push_back(randomSeeds(s));
    cave::GenerationSettings settings{.width = 100, .height = 80, .randomFillPercent = fill};
    settings.search = search;
    std::size_t i = 0;
    for (auto _ : state) {
        cave::CaveGeneration run = cave::generateCave(settings, files[i++ % files.size()]);
        benchmark::DoNotOptimize(run.mesh.edgeColliders.data());
        if (!run.ok()) state.SkipWithError(run.error->text().c_str());
    }
}
BENCHMARK(BM_GenerateCave)
    ->ArgNames({"fill", "fast"})
    ->ArgsProduct({{45, 47, 48, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The stages on their own, for seeing where the time goes.
void BM_Stage(benchmark::State& state) {
    const cave::SeedValues values = randomSeeds(0);
    cave::GenerationSettings settings{.width = 100, .height = 80, .randomFillPercent = 48};
    const cave::CaveGeneration whole = cave::generateCave(settings, values);
    const int stage = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (stage == 0) {
            cave::Grid map(100, 80);
            (void)cave::RandomFillMap(map, values, 48);
            for (int p = 0; p < cave::kSmoothingPasses; ++p) cave::SmoothMap(map);
            benchmark::DoNotOptimize(map.cells().data());
        } else if (stage == 1) {
            cave::Grid map = whole.smoothed;
            cave::ProcessReport report;
            (void)cave::ProcessMap(map, report);
            benchmark::DoNotOptimize(report.rooms.data());
        } else {
            cave::CaveMesh mesh = cave::buildCaveMesh(whole.bordered, 1.0f, true);
            benchmark::DoNotOptimize(mesh.edgeColliders.data());
        }
    }
}
BENCHMARK(BM_Stage)->ArgName("fillSmooth_process_mesh")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
