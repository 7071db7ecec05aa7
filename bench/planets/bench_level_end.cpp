// The level end's frames on a store in a file: Vulcan level 1 is played to just
// before its time-out save, then the frames up to the menu are timed one by
// one; the slowest of them is the figure (the save's frame, or the menu's first).
// With arg 1 another program holds the file's write lock through them all, as a
// second copy of the game in the middle of a save would.
#include "headless/Runner.h"
#include "platform/Runtime.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"
#include "state/Planet.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tether {
namespace {

void line(ScriptRunner& runner, const std::string& l) {
    std::ostringstream out;
    std::string error;
    if (!runner.runLine(l, out, error)) throw std::runtime_error(l + ": " + error);
}

void BM_LevelEndFrame(benchmark::State& state) {
    const bool held = state.range(0) != 0;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tether-bench-levelend-" + std::to_string(getpid()) + ".db"))
            .string();
    registerGameScenes();
    double worst = 0;
    for (auto _ : state) {
        for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(path + s);
        resetClassWideState();
        RuntimeConfig cfg;
        cfg.echoLog = false;
        cfg.assetsRoot = TETHER_ASSETS_DIR;
        cfg.storePath = path;
        auto rt = std::make_unique<Runtime>(cfg);
        ScriptRunner runner(*rt);
        line(runner, "load Menu");
        line(runner, "set VulcanLoad_Phase.lvlSelected 1");
        line(runner, "load Phase_Cave");
        line(runner, "set ScoreControle.score 20");
        line(runner, "run 121.9");
        sqlite3* other = nullptr;
        if (held) {
            sqlite3_open(path.c_str(), &other);
            sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        }
        double slowest = 0;
        for (int i = 0; i < 30 && rt->sceneName() != "Menu"; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            line(runner, "frames 1");
            slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        if (rt->sceneName() != "Menu") state.SkipWithError("the level did not end");
        state.SetIterationTime(slowest);
        worst = std::max(worst, slowest);
        if (other) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
    }
    for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(path + s);
    state.counters["worst_ms"] = worst * 1000;
    state.SetLabel(held ? "write lock held by another program" : "file free");
}
BENCHMARK(BM_LevelEndFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace tether

BENCHMARK_MAIN();
