// The window's game-code cost per frame on Vulcan level 1 with its enemies: the
// game's frame (Runtime::frame), following the sound sources (Audio::update, on
// the dummy sound device) and drawing (Renderer::draw: walking the scene,
// building and submitting the triangles), apart from the driver's work at
// present. The ship flies about so the view moves over the cave. Runs offscreen
// unless SDL_VIDEODRIVER says otherwise; prints the mean, the median and the
// 95th percentile of each part and of the three together.
#include "app/Audio.h"
#include "app/Display.h"
#include "headless/Runner.h"
#include "platform/Options.h"
#include "platform/Runtime.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"
#include "state/Planet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

using namespace tether;

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // bench_frame_cost [LEVEL [FRAMES]]: a Vulcan level 1-30, frames to draw.
    long long level = 1, frames = 1200;
    if (argc > 3 || (argc > 1 && !options::whole(argv[1], 1, kLevelsPerPlanet, level)) ||
        (argc > 2 && !options::whole(argv[2], 1, 216000, frames))) {
        std::fprintf(stderr, "usage: bench_frame_cost [LEVEL 1-30 [FRAMES 1-216000]]\n");
        return 1;
    }
    std::string error;
    app::DisplayConfig c;
    c.hidden = true;
    c.vsync = false;
    auto display = app::Display::open(c, error);
    if (!display) {
        std::fprintf(stderr, "bench_frame_cost: %s\n", error.c_str());
        return 1;
    }
    registerGameScenes();
    resetClassWideState();
    RuntimeConfig cfg;
    cfg.echoLog = false;
    cfg.assetsRoot = TETHER_ASSETS_DIR;
    Runtime rt(cfg);
    ScriptRunner runner(rt);
    app::Audio audio;
    audio.open(rt.log());
    auto line = [&](const std::string& l) {
        std::ostringstream out;
        std::string err;
        if (!runner.runLine(l, out, err)) std::fprintf(stderr, "%s: %s\n", l.c_str(), err.c_str());
    };
    line("load Menu");
    selectedLevel(Planet::Vulcan) = std::to_string(level);
    line("load Phase_Cave");

    // Wall time, and the drawing thread's own CPU time (which other busy
    // processes on the machine do not inflate).
    std::vector<double> ms, cpu, game, sound, all;
    for (auto* v : {&ms, &cpu, &game, &sound, &all}) v->reserve(size_t(frames));
    auto threadMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    for (int i = 0; i < frames; ++i) {
        // Thrust and turn in turns: the view wanders through the cave.
        if (i % 240 == 0) line("key down Up");
        if (i % 240 == 90) line("key up Up"), line("key down Left");
        if (i % 240 == 130) line("key up Left");
        double g0 = threadMs();
        rt.frame(1.0 / 60);
        double a0 = threadMs();
        audio.update(rt);
        double c0 = threadMs();
        auto t0 = std::chrono::steady_clock::now();
        display->renderer().draw(rt);
        auto t1 = std::chrono::steady_clock::now();
        double c1 = threadMs();
        audio.work(0.003); // as the window does after presenting: not counted
        // As the game does offscreen: wait for the frame to be drawn, so the
        // driver's queue never fills up in the middle of a measured draw.
        Uint32 px;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(display->sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        SDL_RenderPresent(display->sdlRenderer());
        if (i >= 30) {
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            cpu.push_back(c1 - c0);
            game.push_back(a0 - g0);
            sound.push_back(c0 - a0);
            all.push_back(c1 - g0);
        }
    }
    auto summary = [](std::vector<double> v, const char* what) {
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (double x : v) sum += x;
        std::printf("  %s: mean %.3f ms, median %.3f ms, p95 %.3f ms\n", what, sum / double(v.size()), v[v.size() / 2],
                    v[v.size() * 95 / 100]);
    };
    std::printf("frame cost, Vulcan level %lld, %zu frames (%s), thread CPU unless said:\n", level, ms.size(),
                display->rendererName().c_str());
    summary(ms, "draw (wall)    ");
    summary(cpu, "draw           ");
    summary(game, "game frame     ");
    summary(sound, "audio update   ");
    summary(all, "all three      ");
    return 0;
}
