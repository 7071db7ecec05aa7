// One frame of "Health_Lab" in the window's renderer: the runtime's frame and
// the drawing, finished and presented (no full read-back). Runs offscreen
// unless SDL_VIDEODRIVER says otherwise.
#include "app/Display.h"
#include "platform/Runtime.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace tether;

static void BM_HealthLabFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    app::DisplayConfig c;
    c.hidden = true;
    c.vsync = false;
    auto display = app::Display::open(c, error);
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    registerGameScenes();
    resetClassWideState();
    RuntimeConfig cfg;
    cfg.echoLog = false;
    Runtime rt(cfg);
    rt.loadScene("Health_Lab");
    rt.applyPendingSceneLoad();
    Object* ship = rt.findWithTag("Player");
    int n = 0;
    for (auto _ : state) {
        rt.frame(1.0 / 60);
        // A hit now and then keeps the tint and the bar's text cache busy.
        if (ship && ++n % 60 == 0) rt.sendMessage(*ship, "CollisionDamage", Arg(1.0));
        display->renderer().draw(rt);
        // One pixel read back makes the driver finish the frame, so a
        // software rasteriser's queued work is counted too.
        Uint32 px;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(display->sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        SDL_RenderPresent(display->sdlRenderer());
    }
    state.SetLabel(display->rendererName());
}
BENCHMARK(BM_HealthLabFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
