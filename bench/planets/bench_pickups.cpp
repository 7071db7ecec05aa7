// What the pickups cost while a level plays: one second of Vulcan level 15 (60
// frames, 50 physics steps) with the spinning coin, the heal pickup and both
// schedules running, and one coin made on the spawner and taken again.
#include "BenchGame.h"
#include "headless/Runner.h"
#include "platform/Runtime.h"
#include "platform/StateRegistry.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <stdexcept>

namespace tether {
namespace {

struct Level15 : BenchGame {
    Level15() {
        line("set VulcanLoad_Phase.lvlSelected 15");
        restart();
    }
    /// The level afresh, well before its clock runs out.
    void restart() {
        line("load Phase_Cave");
        line("call tag:Player CollisionDamage 50");
    }
};

void BM_PlayOneSecondWithPickups(benchmark::State& state) {
    Level15 game;
    int seconds = 0;
    for (auto _ : state) {
        if (++seconds % 100 == 0) {
            state.PauseTiming();
            game.restart();
            state.ResumeTiming();
        }
        game.line("frames 60");
        game.line("move Nave_1(Clone) 65 -70"); // back at the start: every second alike
    }
}
BENCHMARK(BM_PlayOneSecondWithPickups)->Unit(benchmark::kMillisecond);

void BM_MakeAndTakeACoin(benchmark::State& state) {
    Level15 game;
    Object* spawner = nullptr;
    int coins = 0;
    for (auto _ : state) {
        if (coins++ % 1000 == 0) { // 2 frames a coin: far from the level's end
            state.PauseTiming();
            game.restart();
            spawner = game.rt->findWithTag("SpaceCoins_Respawn");
            if (!spawner) throw std::runtime_error("no coin spawner");
            game.line("move Nave_1(Clone) 45 -10");
            game.line("frames 2"); // the first coin is taken
            state.ResumeTiming();
        }
        spawner->setActive(true);
        spawner->setPosition(Vec3{45, -10, 0});
        game.rt->sendMessage(*spawner, "instantiateCoin");
        game.line("move Nave_1(Clone) 45 -10");
        game.line("frames 2"); // taken: effect, count, spawner moved and hidden, coin destroyed
    }
}
BENCHMARK(BM_MakeAndTakeACoin)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tether

BENCHMARK_MAIN();
