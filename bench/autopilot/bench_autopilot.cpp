// The autopilot flying a whole Vulcan level (120 s and the time-out banner): the time its
// looking, planning and steering take per frame (the budget is 0.2 ms on one core), the worst
// single frame, and how much faster than real time the level runs with it flying (at least
// 1000x). The time is the pilot's alone; the game's frames are timed apart.
#include "autopilot/Autopilot.h"
#include "headless/Runner.h"
#include "platform/StateRegistry.h"
#include "start/ProgramStart.h"
#include "state/Planet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace tether {
namespace {

using Clock = std::chrono::steady_clock;

void BM_AutopilotLevel(benchmark::State& state) {
    const int level = int(state.range(0));
    double pilotSeconds = 0, gameSeconds = 0, worst = 0, simulated = 0;
    long frames = 0;
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<Runtime> rt = startProgram(":memory:", "", 0, error);
        if (!rt) {
            state.SkipWithError(error.c_str());
            return;
        }
        *planetDef(Planet::Vulcan).lvlSelected = std::to_string(level);
        rt->loadScene("Phase_Cave");
        rt->frame(ScriptRunner::kFrame);
        if (rt->sceneLoadPending()) rt->applyPendingSceneLoad();
        autopilot::Autopilot pilot(*rt);
        const double start = rt->time();
        while (rt->sceneName() == "Phase_Cave") {
            const auto t0 = Clock::now();
            pilot.beforeFrame();
            const auto t1 = Clock::now();
            rt->frame(ScriptRunner::kFrame);
            const auto t2 = Clock::now();
            const double p = std::chrono::duration<double>(t1 - t0).count();
            pilotSeconds += p;
            worst = std::max(worst, p);
            gameSeconds += std::chrono::duration<double>(t2 - t1).count();
            frames++;
        }
        simulated += rt->time() - start;
    }
    state.counters["pilot_us_per_frame"] = 1e6 * pilotSeconds / double(frames);
    state.counters["pilot_worst_frame_us"] = 1e6 * worst;
    state.counters["game_us_per_frame"] = 1e6 * gameSeconds / double(frames);
    state.counters["x_real_time"] = simulated / (pilotSeconds + gameSeconds);
}
BENCHMARK(BM_AutopilotLevel)->Arg(1)->Arg(3)->Arg(7)->Arg(12)->Arg(18)->Arg(24)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tether

BENCHMARK_MAIN();
