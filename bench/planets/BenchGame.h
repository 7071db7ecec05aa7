// A program start for the level benchmarks: the game's scenes, class-wide
// state at its start values, a quiet runtime on the source tree's assets, and
// the script runner that loads levels as the level page does.
#pragma once

#include "headless/Runner.h"
#include "platform/Runtime.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tether {

struct BenchGame {
    BenchGame() {
        registerGameScenes();
        resetClassWideState();
        RuntimeConfig cfg;
        cfg.echoLog = false;
        cfg.assetsRoot = TETHER_ASSETS_DIR;
        rt = std::make_unique<Runtime>(cfg);
        runner = std::make_unique<ScriptRunner>(*rt);
        line("load Menu");
    }
    /// One runner line; a bad one stops the benchmark.
    void line(const std::string& l) {
        std::ostringstream out;
        std::string error;
        if (!runner->runLine(l, out, error)) throw std::runtime_error(l + ": " + error);
    }
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<ScriptRunner> runner;
};

} // namespace tether
