// Loading a Vulcan level, as the level page does: the level text is set, "Phase_Cave" is
// requested, and the runner takes the load at the end of the current frame and runs the new
// scene's first frame. The cave template is read, meshed and given its colliders each time.
// Each benchmark is one level; the summary at the end names the slowest level and the slowest
// single load (the budget is 20 ms on one core).
#include "BenchGame.h"
#include "headless/Runner.h"
#include "platform/Runtime.h"
#include "platform/StateRegistry.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"
#include "state/Planet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace tether {
namespace {

struct Game : BenchGame {
    void loadLevel(int level) {
        selectedLevel(Planet::Vulcan) = std::to_string(level);
        line("load Phase_Cave");
    }
};

void BM_LoadVulcanLevel(benchmark::State& state) {
    Game game;
    const int level = int(state.range(0));
    game.loadLevel(level); // layouts and the first read of the files are not what is measured
    for (auto _ : state) game.loadLevel(level);
    state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(BM_LoadVulcanLevel)->DenseRange(1, 30)->Unit(benchmark::kMillisecond);

// Plain timings for the summary: every level loaded `rounds` times, round-robin.
void summary(int rounds) {
    Game game;
    std::vector<double> mean(31, 0), worst(31, 0);
    for (int level = 1; level <= 30; ++level) game.loadLevel(level);
    for (int r = 0; r < rounds; ++r) {
        for (int level = 1; level <= 30; ++level) {
            auto t0 = std::chrono::steady_clock::now();
            game.loadLevel(level);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            mean[level] += ms / rounds;
            worst[level] = std::max(worst[level], ms);
        }
    }
    int slowest = 1, spike = 1;
    for (int level = 1; level <= 30; ++level) {
        if (mean[level] > mean[slowest]) slowest = level;
        if (worst[level] > worst[spike]) spike = level;
    }
    std::printf("Vulcan level load, %d rounds: slowest level %d at %.2f ms on average; slowest single load "
                "level %d at %.2f ms (budget 20 ms)\n",
                rounds, slowest, mean[slowest], spike, worst[spike]);
}

} // namespace
} // namespace tether

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tether::summary(20);
    return 0;
}
