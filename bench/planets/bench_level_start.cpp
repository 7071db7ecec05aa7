// A level start in the window with the replay recorder on: from the level page's
// request through the frame that loads the level (after which the recorder
// writes the attempt's head: the stored settings and every class-wide field a
// `set` line can give back) and the level's first frame. The way back to the
// menu, which writes the attempt's file, is not timed. Also the recorder's head
// alone, on a loaded level.
#include "BenchGame.h"
#include "headless/Replay.h"
#include "state/Planet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace tether {
namespace {

namespace fs = std::filesystem;

struct Game : BenchGame {
    fs::path folder = fs::temp_directory_path() / ("tether-bench-level-start-" + std::to_string(::getpid()));
    ReplayRecorder recorder{*rt, folder.string()};
    ~Game() {
        recorder.finish();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void frame() {
        recorder.beforeFrame();
        rt->frame(1.0 / 60);
        recorder.afterFrame();
    }
};

void BM_LevelStartRecorded(benchmark::State& state) {
    Game game;
    selectedLevel(Planet::Vulcan) = "1";
    for (auto _ : state) {
        game.rt->loadScene("Menu");
        game.frame(); // the attempt before ends: its file is written here
        game.frame();
        auto t0 = std::chrono::steady_clock::now();
        game.rt->loadScene("Phase_Cave");
        game.frame(); // loads the level; the recorder starts
        game.frame(); // the level's first frame
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (game.rt->sceneName() != "Phase_Cave" || !game.recorder.recording()) state.SkipWithError("not recording");
    }
}
BENCHMARK(BM_LevelStartRecorded)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SettableState(benchmark::State& state) {
    BenchGame game;
    selectedLevel(Planet::Vulcan) = "1";
    game.line("load Phase_Cave");
    size_t fields = 0;
    for (auto _ : state) fields = settableState().size();
    state.counters["fields"] = double(fields);
}
BENCHMARK(BM_SettableState)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tether

BENCHMARK_MAIN();
