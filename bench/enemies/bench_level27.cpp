// How much faster than real time each planet's level 27 runs headless, in the runner's fixed
// 1/60-s frames:
//   enemies    every enemy of the level out from the start (the ship kept alive so that the
//              level runs its whole time), nothing at the controls;
//   autopilot  the autopilot flying the level as the game plays it, until the level ends
//              (its looking and planning counted with the game's frames).
// A figure is game seconds over the seconds of CPU the process spent on them (the level's
// load is not counted); each is the median of the rounds.
//
//   build/bench/bench_level27 [ROUNDS] [--planet NAME] [--only enemies|autopilot]
#include "autopilot/Autopilot.h"
#include "headless/Runner.h"
#include "level/Phase_Controller.h"
#include "platform/Runtime.h"
#include "player/Health.h"
#include "start/ProgramStart.h"
#include "state/Planet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tether {
namespace {

// The process's CPU time: the machine is shared, and a wall clock would count the others.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::unique_ptr<Runtime> loadLevel27(Planet p) {
    std::string error;
    std::unique_ptr<Runtime> rt = startProgram(":memory:", "", 0, error);
    if (!rt) throw std::runtime_error(error);
    *planetDef(p).lvlSelected = "27";
    rt->loadScene(playScene(p));
    rt->frame(ScriptRunner::kFrame);
    if (rt->sceneLoadPending()) rt->applyPendingSceneLoad();
    if (rt->sceneName() != playScene(p)) throw std::runtime_error(std::string(planetName(p)) + " 27 did not load");
    rt->frame(ScriptRunner::kFrame); // the controller's load and start
    return rt;
}

// Every enemy out, for `seconds` of game time; x real time.
double enemies(Planet p, double seconds) {
    std::unique_ptr<Runtime> rt = loadLevel27(p);
    Object* holder = rt->findWithTag("PhaseController");
    Phase_Controller* pc = holder ? holder->get<Phase_Controller>() : nullptr;
    if (!pc) throw std::runtime_error(std::string(planetName(p)) + " 27 has no level controller");
    for (auto& e : pc->enemy)
        if (Object* o = e.get()) o->setActive(true);
    const double start = rt->time();
    const int frames = int(seconds * 60);
    const double t0 = cpuSeconds();
    for (int i = 0; i < frames && rt->sceneName() == playScene(p); ++i) {
        if (Object* ship = rt->findWithTag("Player"))
            if (Health* h = ship->get<Health>()) h->currentHealth = 100; // the level runs its whole time
        rt->frame(ScriptRunner::kFrame);
    }
    return (rt->time() - start) / (cpuSeconds() - t0);
}

// The autopilot at the controls until the level ends; x real time.
double piloted(Planet p) {
    std::unique_ptr<Runtime> rt = loadLevel27(p);
    autopilot::Autopilot pilot(*rt);
    const double start = rt->time();
    const double t0 = cpuSeconds();
    while (rt->sceneName() == playScene(p) && rt->time() - start < 600) {
        pilot.beforeFrame();
        rt->frame(ScriptRunner::kFrame);
    }
    return (rt->time() - start) / (cpuSeconds() - t0);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace
} // namespace tether

int main(int argc, char** argv) {
    using namespace tether;
    int rounds = 3;
    std::optional<Planet> only;
    std::string kind;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--planet") && i + 1 < argc) {
            const std::string name = argv[++i];
            for (Planet p : kPlanets)
                if (name == planetName(p)) only = p;
            if (!only) return std::fprintf(stderr, "bench_level27: no planet '%s'\n", name.c_str()), 2;
        } else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) {
            kind = argv[++i];
        } else if (int n = std::atoi(argv[i]); n > 0) {
            rounds = n;
        } else {
            std::fprintf(stderr, "usage: bench_level27 [ROUNDS] [--planet NAME] [--only enemies|autopilot]\n");
            return 2;
        }
    }
    try {
        std::printf("level 27, x real time (game seconds per CPU second), medians of %d\n", rounds);
        std::printf("%-8s %12s %12s\n", "planet", "enemies", "autopilot");
        for (Planet p : kPlanets) {
            if (only && p != *only) continue;
            std::vector<double> e, a;
            for (int r = 0; r < rounds; ++r) {
                if (kind != "autopilot") e.push_back(enemies(p, 60));
                if (kind != "enemies") a.push_back(piloted(p));
            }
            std::printf("%-8s %12.0f %12.0f\n", planetName(p), e.empty() ? 0.0 : median(e),
                        a.empty() ? 0.0 : median(a));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_level27: %s\n", e.what());
        return 1;
    }
    return 0;
}
