// A 120-second level with every enemy of its planet out, in the runner's
// fixed 1/60-s frames: the peak number of objects and of physics bodies, the
// peaks of the first and of the second minute (a steady level does not grow
// after the first), and the mean cost of the simulation per physics step (the
// whole frame's work divided by the steps it ran; the goal is 0.3 ms on one core).
//
// Vulcan plays a real level ("Phase_Cave", level 3, score 30 so that all seven
// enemies are out). The other planets' play scenes live elsewhere, so each
// gets a bench scene with its enemy set, every enemy active, and a ship.
//
// A last row runs the "Enemy_Lab", every kind at once.
//
//   build/bench/bench_enemies            all five planets and the lab
#include "headless/Runner.h"
#include "level/ScoreControle.h"
#include "planets/VulcanPhase_Controller.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "player/Health.h"
#include "scenes/Build.h"
#include "scenes/PlayCanvas.h"
#include "scenes/PlayScenePieces.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"
#include "state/SharedState.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace tether {
namespace {

void benchScene(Runtime& rt, Planet p) {
    build::camera(rt, 60);
    build::playCanvas(rt);
    Object& ship = build::sprite(rt, "Nave_1", "ship1", {3.6f, 5});
    ship.setTag("Player");
    ship.setPosition(Vec2{0, 10});
    ship.add<Body>(BodyDef{.gravityScale = 0, .fixedRotation = true});
    ship.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 2});
    ship.add<Health>();
    if (p == Planet::Wind) shared::WindPhase_Controller::mapa = &rt.create("Wind4_Cave(Clone)");
    Object& holder = rt.create("PhaseController");
    holder.setActive(false); // the enemy list only
    auto& pc = holder.add<VulcanPhase_Controller>();
    build::enemySet(rt, pc, p);
    for (auto& e : pc.enemy)
        if (Object* o = e.get()) o->setActive(true);
}

const char* kBenchScenes[] = {"", "Bench_Wind", "Bench_Water", "Bench_Light", "Bench_Dark"};
[[maybe_unused]] const bool registered = [] {
    for (Planet p : {Planet::Wind, Planet::Water, Planet::Light, Planet::Dark})
        declareScene(kBenchScenes[int(p)], sceneOrder::labs + 90 + int(p), [p](Runtime& rt) { benchScene(rt, p); });
    return true;
}();

struct Figures {
    size_t peakObjects = 0, peakBodies = 0, peakFirstMinute = 0, peakSecondMinute = 0;
    double meanStepMs = 0;
    uint64_t steps = 0;
};

// p empty: the "Enemy_Lab", every kind at once.
Figures play(std::optional<Planet> p) {
    registerGameScenes();
    resetClassWideState();
    RuntimeConfig cfg;
    cfg.echoLog = false;
    cfg.assetsRoot = TETHER_ASSETS_DIR;
    Runtime rt(cfg);
    ScriptRunner runner(rt);
    auto line = [&](const std::string& l) {
        std::ostringstream out;
        std::string error;
        if (!runner.runLine(l, out, error)) throw std::runtime_error(l + ": " + error);
    };
    line("load Menu");
    if (!p) {
        line("load Enemy_Lab");
    } else if (p == Planet::Vulcan) {
        line("set VulcanLoad_Phase.lvlSelected 3");
        line("load Phase_Cave");
        ScoreControle::score = 30;
    } else {
        line(std::string("load ") + kBenchScenes[int(*p)]);
    }
    Figures f;
    double busy = 0;
    const int frames = 120 * 60;
    double stepsBefore = rt.timeSinceLevelLoad() / Runtime::kPhysicsStep;
    for (int i = 0; i < frames; ++i) {
        if (Object* ship = rt.findWithTag("Player"))
            if (Health* h = ship->get<Health>()) h->currentHealth = 100; // the level runs its full time
        if (p == Planet::Vulcan) ScoreControle::score = 30;
        auto t0 = std::chrono::steady_clock::now();
        rt.frame(1.0 / 60);
        busy += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        size_t objects = 0, bodies = 0;
        for (Object* o : rt.allObjects()) {
            objects++;
            if (o->get<Body>() || o->get<Collider>()) bodies++;
        }
        f.peakObjects = std::max(f.peakObjects, objects);
        f.peakBodies = std::max(f.peakBodies, bodies);
        (i < 60 * 60 ? f.peakFirstMinute : f.peakSecondMinute) =
            std::max(i < 60 * 60 ? f.peakFirstMinute : f.peakSecondMinute, objects);
    }
    f.steps = uint64_t(rt.timeSinceLevelLoad() / Runtime::kPhysicsStep - stepsBefore + 0.5);
    f.meanStepMs = busy / double(f.steps);
    if (rt.sceneName() == "Menu") std::printf("  (the level ended early)\n");
    return f;
}

} // namespace
} // namespace tether

int main() {
    using namespace tether;
    std::printf("120 s with every enemy out, 1/60-s frames, one core\n");
    std::printf("%-7s %12s %11s %14s %15s %13s\n", "planet", "peak objects", "peak bodies", "peak 0-60 s",
                "peak 60-120 s", "ms per step");
    std::vector<std::optional<Planet>> runs(kPlanets.begin(), kPlanets.end());
    runs.push_back(std::nullopt);
    for (auto p : runs) {
        Figures f = play(p);
        std::printf("%-7s %12zu %11zu %14zu %15zu %13.4f\n", p ? planetName(*p) : "lab", f.peakObjects, f.peakBodies,
                    f.peakFirstMinute, f.peakSecondMinute, f.meanStepMs);
    }
    return 0;
}
