// The largest caves a level accepts: a checkerboard gives the most colliders a grid of its size
// can, one outline around every open cell. The benchmark writes a copy of the assets whose
// Vulcan 1 cave is such a board and times, in the runner's frames:
//   load      the level asked for until the end of its first physics step (cave read, meshed,
//             given its colliders, and every collider paired once by Box2D);
//   teardown  the scene taken down before its first step (the runtime ends right after the
//             load, as a quit or a refused level does);
//   refused   the board one cell larger, which the cave reader refuses.
// Two boards: the largest square one accepted (222 x 222 cells), and the largest grid (1024 x
// 1024 cells) with a 221 x 221 board in one corner and wall elsewhere.
//
//   build/bench/bench_huge_cave [ROUNDS] [--keep DIR]
// With --keep the assets copy is left in DIR (and not removed), so that another build can be
// timed on the same caves: TETHER_ASSETS=DIR/board222 tether --headless --script FILE, with
// the script "set VulcanLoad_Phase.lvlSelected 1", "load Phase_Cave", "frames 2".
#include "cave/CaveTemplate.h"
#include "headless/Runner.h"
#include "platform/Runtime.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace tether {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A grid of `size` cells a side, wall but for a checkerboard of `board` cells in one corner.
cave::CaveTemplate boardCave(int32_t size, int32_t board) {
    cave::CaveTemplate t;
    t.name = "Vulcan1_Cave";
    t.cellSize = 4;
    t.grid = cave::Grid(size, size, 1);
    for (int32_t x = 0; x < board; ++x)
        for (int32_t y = 0; y < board; ++y) t.grid.at(x, y) = (x + y) % 2;
    return t;
}

// The source assets with Vulcan 1's cave replaced.
void writeAssets(const fs::path& dir, const cave::CaveTemplate& cave) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(TETHER_ASSETS_DIR, dir, fs::copy_options::recursive);
    std::ofstream(dir / "caves" / "Vulcan1_Cave.json") << cave::writeCaveTemplate(cave);
}

struct Game {
    explicit Game(const fs::path& assets) {
        registerGameScenes();
        resetClassWideState();
        RuntimeConfig cfg;
        cfg.echoLog = false;
        cfg.assetsRoot = assets.string();
        rt = std::make_unique<Runtime>(cfg);
        runner = std::make_unique<ScriptRunner>(*rt);
        line("load Menu");
        line("set VulcanLoad_Phase.lvlSelected 1");
    }
    void line(const std::string& l) {
        std::ostringstream out;
        std::string error;
        if (!runner->runLine(l, out, error)) throw std::runtime_error(l + ": " + error);
    }
    // The level's load, up to the frame in which its first physics step has run.
    void loadLevel() {
        line("load Phase_Cave");
        const double loadedAt = rt->time();
        while (rt->time() - loadedAt < Runtime::kPhysicsStep) rt->frame(ScriptRunner::kFrame);
    }
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<ScriptRunner> runner;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void measure(const char* label, const fs::path& assets, int rounds) {
    std::vector<double> load, teardown;
    std::size_t colliders = 0;
    for (int r = 0; r < rounds; ++r) {
        {
            Game game(assets);
            auto t0 = Clock::now();
            game.loadLevel();
            load.push_back(msSince(t0));
            if (Object* cave = game.rt->find("Vulcan1_Cave(Clone)")) colliders = cave->getAll<Collider>().size();
            if (game.rt->sceneName() != "Phase_Cave") throw std::runtime_error(std::string(label) + ": not loaded");
        }
        auto game = std::make_unique<Game>(assets);
        game->line("load Phase_Cave"); // no physics step yet
        auto t0 = Clock::now();
        game.reset();
        teardown.push_back(msSince(t0));
    }
    std::printf("%-34s %6zu colliders   load %8.1f ms   teardown before the first step %8.1f ms\n", label, colliders,
                median(load), median(teardown));
}

} // namespace
} // namespace tether

int main(int argc, char** argv) {
    using namespace tether;
    int rounds = 5;
    fs::path keep;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--keep") && i + 1 < argc) keep = argv[++i];
        else if (int n = std::atoi(argv[i]); n > 0) rounds = n;
        else {
            std::fprintf(stderr, "usage: bench_huge_cave [ROUNDS] [--keep DIR]\n");
            return 2;
        }
    }
    const fs::path root =
        keep.empty() ? fs::temp_directory_path() / ("tether-huge-cave-" + std::to_string(getpid())) : keep;
    try {
        struct Board {
            const char* label;
            const char* folder;
            int32_t size, board;
        };
        const Board boards[] = {{"checkerboard 222 x 222", "board222", 222, 222},
                                {"1024 x 1024, board 221 x 221", "grid1024", 1024, 221}};
        std::printf("medians of %d rounds (the Vulcan 1 cave as shipped: see bench_level_load)\n", rounds);
        for (const Board& b : boards) {
            writeAssets(root / b.folder, boardCave(b.size, b.board));
            measure(b.label, root / b.folder, rounds);
        }
        const cave::TemplateLoad over =
            cave::parseCaveTemplate(cave::writeCaveTemplate(boardCave(223, 223)), "caves/Vulcan1_Cave.json");
        std::printf("checkerboard 223 x 223: %s\n", over.error ? over.error->text().c_str() : "accepted");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_huge_cave: %s\n", e.what());
        if (keep.empty()) fs::remove_all(root);
        return 1;
    }
    if (keep.empty()) fs::remove_all(root);
    return 0;
}
