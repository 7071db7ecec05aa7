// Loading every level of the four planets beside Vulcan, as the level page does (the level text,
// then the planet's play scene, which the runner takes at the end of the frame and runs for one
// frame). Their caves are larger than Vulcan's (the turned shared caves hold a disc of the
// levels' reach), so the load is measured per planet; the summary names each planet's slowest
// level (the budget is 20 ms on one core).
#include "BenchGame.h"
#include "headless/Runner.h"
#include "platform/Runtime.h"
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

namespace tether {
namespace {

struct Game : BenchGame {
    void loadLevel(Planet p, int level) {
        selectedLevel(p) = std::to_string(level);
        line(std::string("load ") + playScene(p));
    }
};

constexpr Planet kOthers[] = {Planet::Wind, Planet::Water, Planet::Light, Planet::Dark};

void BM_LoadPlanetLevel(benchmark::State& state) {
    Game game;
    const Planet p = kOthers[state.range(0)];
    const int level = int(state.range(1));
    game.loadLevel(p, level);
    for (auto _ : state) game.loadLevel(p, level);
    state.SetLabel(std::string(planetName(p)) + " level " + std::to_string(level));
}
// The first level of each group (own caves are levels 1-5; 6, 11 ... open the shared caves).
BENCHMARK(BM_LoadPlanetLevel)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2, 3, 4, 5, 6, 11, 16, 21, 26}})
    ->Unit(benchmark::kMillisecond);

void summary(int rounds) {
    Game game;
    for (Planet p : kOthers) {
        double mean[31] = {}, worst[31] = {};
        for (int level = 1; level <= 30; ++level) game.loadLevel(p, level);
        for (int r = 0; r < rounds; ++r)
            for (int level = 1; level <= 30; ++level) {
                auto t0 = std::chrono::steady_clock::now();
                game.loadLevel(p, level);
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                mean[level] += ms / rounds;
                worst[level] = std::max(worst[level], ms);
            }
        int slowest = 1, spike = 1;
        for (int level = 1; level <= 30; ++level) {
            if (mean[level] > mean[slowest]) slowest = level;
            if (worst[level] > worst[spike]) spike = level;
        }
        std::printf("%s level load, %d rounds: slowest level %d at %.2f ms on average; slowest single load "
                    "level %d at %.2f ms (budget 20 ms)\n",
                    planetName(p), rounds, slowest, mean[slowest], spike, worst[spike]);
    }
}

} // namespace
} // namespace tether

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tether::summary(10);
    return 0;
}
