#include "app/Windowed.h"

#include "app/Audio.h"
#include "app/Demo.h"
#include "app/Display.h"
#include "app/GameLoop.h"
#include "app/Viewport.h"
#include "headless/Replay.h"
#include "headless/Runner.h"
#include "platform/Runtime.h"
#include "start/ProgramStart.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace tether::app {

namespace {

double seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

} // namespace

bool sessionBusFindable() {
    if (SDL_getenv("DBUS_SESSION_BUS_ADDRESS")) return true;
    if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"))
        if (access((std::string(run) + "/bus").c_str(), F_OK) == 0) return true;
    const char* path = SDL_getenv("PATH");
    for (std::string dirs = path ? path : "/usr/bin:/bin"; !dirs.empty();) {
        const size_t colon = dirs.find(':');
        const std::string dir = dirs.substr(0, colon);
        // An empty entry is the current folder, as for any program looked up on the PATH.
        if (access(((dir.empty() ? "." : dir) + "/dbus-launch").c_str(), X_OK) == 0) return true;
        dirs = colon == std::string::npos ? "" : dirs.substr(colon + 1);
    }
    return false;
}

namespace {

// The desktop's side of the player's loop: it blocks, paces itself where the
// display does not, sleeps while minimized, and runs scripts and screenshots.
class Game {
public:
    Game(Runtime& rt, Display& d, Audio& audio, bool screenshotRun, const std::string& replayFolder, float dpi)
        : rt_(rt), d_(d), loop_(rt, d, audio, seconds, replayFolder, dpi), screenshotRun_(screenshotRun) {
        period_ = 1.0 / d.refreshRate();
        if (screenshotRun_) return; // a picture, silent and without pads
        // The sound device and the pads open once the first frame is up: the
        // player sees the menu sooner, and the first sounds come a frame later.
        loop_.afterFirstPresent([&rt, &audio] {
            audio.open(rt.log());
            // Pads are welcome, not needed: without the subsystem the keys still work.
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
                SDL_Log("tether: no game controllers: %s", SDL_GetError());
        });
    }

    // The player's loop: runtime frames of 1/60 s from the frame clock, as the runner's, so
    // that every attempt is recorded as a replay that the runner plays again exactly.
    int play() {
        while (!loop_.quitRequested()) {
            const double start = seconds();
            if (loop_.minimized()) {
                // Nothing to show: sleep until the window comes back, then go
                // on from there rather than catching up.
                SDL_WaitEventTimeout(nullptr, 100);
                loop_.pump(true);
                loop_.restartClock();
                continue;
            }
            loop_.displayFrame();
            pace(start);
        }
        loop_.demo().stop();
        return 0;
    }

    Demo& demo() { return loop_.demo(); }

    // The script runner's frame: drawn; paced to the display unless a
    // screenshot run wants its result as soon as possible.
    void scriptFrame() {
        const double start = seconds();
        loop_.pump(false);
        if (loop_.quitRequested()) return;
        if (screenshotRun_) {
            // Particles move on even when not shown, but the frame goes
            // nowhere: sent to SDL unshown, frames queued up in SDL and the GL
            // driver, and memory grew with every one.
            d_.renderer().simulate = true;
            d_.renderer().submit = false;
            d_.renderer().draw(rt_);
            d_.renderer().submit = true;
            return;
        }
        loop_.show();
        pace(start);
    }

    bool screenshot(const std::string& file, std::string& error) {
        d_.renderer().simulate = false;
        d_.renderer().draw(rt_);
        d_.renderer().simulate = true;
        bool ok = d_.renderer().savePng(file, error);
        SDL_RenderPresent(d_.sdlRenderer());
        if (ok) std::cerr << "tether: saved " << file << "\n";
        return ok;
    }

    bool quitRequested() const { return loop_.quitRequested(); }

private:
    // Where the display does not wait for its refresh (some virtual
    // displays), or nothing was presented, wait here, so the game does not spin
    // a core; input ends the wait at once.
    void pace(double start) {
        double left = period_ - (seconds() - start);
        if (left > 0.001) SDL_WaitEventTimeout(nullptr, int(left * 1000));
    }

    Runtime& rt_;
    Display& d_;
    GameLoop loop_;
    bool screenshotRun_;
    double period_ = 1.0 / 60;
};

} // namespace

int runWindowed(const CommandLine& opts) {
    std::string error;
    std::istringstream script;
    if (!opts.script.empty()) {
        std::optional<std::string> text = ScriptRunner::readScript(opts.script, error);
        if (!text) {
            std::cerr << "tether: " << error << "\n";
            return 2;
        }
        script.str(std::move(*text));
    }

    // The game takes no typed text, yet X's input method reads the locale's whole
    // compose table (thousands of lines) when the video system starts: some 11 ms
    // of CPU before the first frame. Keys arrive as before; a table the player
    // names is still read. (Set before the warm-up's thread reads the environment.)
    if (!SDL_getenv("XCOMPOSEFILE")) SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
    // SDL's event system asks for the session bus (to keep the screen saver off).
    // Where there is none to be found, libdbus would start a program to launch
    // one and wait for it to fail (some 3 ms, ahead of everything else): told
    // so, it gives up at once.
    if (!sessionBusFindable()) SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    // The GL driver loads while the store opens and the start menu is built.
    DisplayWarmUp warmUp;

    // A replay brings its own stored settings: it plays on a scratch store.
    const bool replayRun = !opts.replay.empty();
    std::unique_ptr<Runtime> program =
        startProgram(replayRun ? ":memory:" : opts.storePath, replayRun ? "" : opts.scene, opts.seed, error,
                     replayRun ? -1 : opts.endlessSeed, true);
    if (!program) {
        std::cerr << "tether: " << error << "\n";
        return 2;
    }
    Runtime& rt = *program;

    const bool screenshotRun = !opts.screenshot.empty();
    DisplayConfig dc;
    dc.fullscreen = opts.fullscreen && !screenshotRun;
    dc.width = opts.windowWidth;
    dc.height = opts.windowHeight;
    // The window's size is the screenshot's size: keep it 1280 x 720.
    // While the GL driver loads, the first frame's texts are made (the screen set
    // as the game loop will set it for a window of that size).
    std::unique_ptr<Display> display = Display::open(dc, error, &warmUp, [&rt](Renderer& r, int w, int h) {
        rt.setScreen(screenForWindow(w, w, h, {}, kDesktopMargin));
        r.prepareTexts(rt, w, h);
    });
    if (!display) {
        std::cerr << "tether: " << error << "\n(no display? `tether --headless` runs without one)\n";
        return 1;
    }
    display->renderer().debugView = opts.debugView;
    // With no display SDL falls back to drawing off screen, unseen: a game that
    // no one can see or leave. Only runs that end by themselves may go on so
    // (a screenshot, a script, a replay), or a driver asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    if (unseen && !SDL_getenv("SDL_VIDEODRIVER") && !screenshotRun && opts.script.empty() && !replayRun) {
        std::cerr << "tether: no display to open a window on (no DISPLAY or WAYLAND_DISPLAY); "
                     "`tether --headless` runs without one\n";
        return 1;
    }

    Audio audio; // opened after the first frame (Game)

    Game game(rt, *display, audio, screenshotRun, replayFolderFor(rt.store().path()), opts.dpi);
    int result = 0;
    if (replayRun) {
        ScriptRunner runner(rt);
        runner.frameHook = [&] {
            game.scriptFrame();
            std::string ignored;
            if (game.quitRequested()) runner.runLine("quit", std::cout, ignored);
        };
        return playReplay(runner, opts.replay, std::cout, std::cerr) ? 0 : 1;
    }
    if (!opts.script.empty()) {
        ScriptRunner runner(rt);
        runner.frameHook = [&] {
            game.scriptFrame();
            std::string ignored;
            if (game.quitRequested()) runner.runLine("quit", std::cout, ignored);
        };
        runner.screenshot = [&](const std::string& file, std::string& err) { return game.screenshot(file, err); };
        runner.outputFolder = opts.outDir.empty() ? "." : opts.outDir;
        result = runner.run(script, opts.script, std::cout);
        if (result != 0 || !screenshotRun || game.quitRequested()) return result;
    }

    if (screenshotRun) {
        constexpr double kFrame = ScriptRunner::kFrame;
        // Game time, as the script runner counts it; frames when it stands still.
        // A game paused on the way (time scale 0) still gets its shot.
        const int frames = int(std::ceil(opts.after / kFrame - 1e-6));
        const double until = rt.time() + opts.after - 1e-9;
        for (int i = 0; !game.quitRequested(); ++i) {
            bool frozen = rt.timeScale() <= 0;
            if (frozen ? i >= frames : rt.time() >= until) break;
            if (i >= 20 * frames + 600) break; // slow motion: enough is enough
            // The demo starts here as in play (a shot of it waits 30 s on the menu).
            game.demo().beforeFrame(kFrame);
            rt.frame(kFrame);
            game.demo().afterFrame();
            game.scriptFrame();
        }
        if (!game.screenshot(opts.screenshot, error)) {
            std::cerr << "tether: " << error << "\n";
            return 1;
        }
        return 0;
    }
    rt.setQuitAllowed(true); // a desktop window can be left from the start menu
    return game.play();
}

} // namespace tether::app
