#include "app/Windowed.h"

#include "app/Audio.h"
#include "app/Demo.h"
#include "app/Display.h"
#include "app/Events.h"
#include "app/Present.h"
#include "headless/Replay.h"
#include "headless/Runner.h"
#include "menus/Pause_Menu.h"
#include "platform/Runtime.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace tether::app {

namespace {

// A frame longer than this (a stall, a dragged window, a debugger) is not
// made up for: the game just goes on.
constexpr double kMaxFrame = 0.25;
// Seconds of each frame that may go into making sound clips.
constexpr double kAudioWork = 0.003;

class Game {
public:
    Game(Runtime& rt, Display& d, Audio& audio, bool screenshotRun)
        : rt_(rt), d_(d), audio_(audio), screenshotRun_(screenshotRun), demo_(rt) {
        period_ = 1.0 / d.refreshRate();
        updateGeometry();
        // Pads are welcome, not needed: without the subsystem the keys still work.
        if (!screenshotRun_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            SDL_Log("tether: no game controllers: %s", SDL_GetError());
    }

    // The player's loop: runtime frames of 1/60 s, as the runner's, so that every attempt is
    // recorded as a replay that the runner plays again exactly; about one per display frame.
    int play(const std::string& replayFolder) {
        uint64_t last = SDL_GetPerformanceCounter();
        const double freq = double(SDL_GetPerformanceFrequency());
        ReplayRecorder recorder(rt_, replayFolder);
        double owed = 0;
        while (!quit_) {
            uint64_t start = SDL_GetPerformanceCounter();
            // While the demo plays, input only ends it: nothing of it reaches the game.
            const bool input = pump(!demo_.playing());
            if (rt_.quitRequested()) quit_ = true; // the start menu's "Quit?" was answered yes
            if (quit_) break;
            if (input && demo_.playing()) demo_.stop();
            if (minimized_) {
                // Nothing to show: sleep until the window comes back, then go
                // on from there rather than catching up.
                SDL_WaitEventTimeout(nullptr, 100);
                last = SDL_GetPerformanceCounter();
                continue;
            }
            uint64_t now = SDL_GetPerformanceCounter();
            double dt = std::clamp(double(now - last) / freq, 0.0, kMaxFrame);
            last = now;
            owed += dt;
            // Half a frame of slack keeps one frame per refresh when the clock jitters.
            for (int n = 0; owed > kFrame * 0.5 && n < 4; ++n, owed -= kFrame) {
                demo_.beforeFrame(kFrame);
                if (!demo_.playing()) recorder.beforeFrame();
                rt_.frame(kFrame);
                demo_.afterFrame();
                if (!demo_.playing()) recorder.afterFrame();
            }
            owed = std::max(owed, -kFrame);
            show();
            pace(start);
        }
        demo_.stop();
        return 0;
    }

    Demo& demo() { return demo_; }

    // Handles the window's events; the game's input only when `forGame`. True when there was
    // input (a touch, click or key), for the game or not.
    bool pump(bool forGame) {
        SDL_Event e;
        Input scratch;
        // A flying ship takes the pad's play buttons; menus and a pause take the menu ones.
        if (forGame) translator_.setPlayMapping(rt_.findWithTag("Player") && rt_.timeScale() > 0, rt_.input());
        bool input = false;
        while (SDL_PollEvent(&e)) {
            // The window's picture may be gone (uncovered, resized): the next frame is shown, changed or not.
            if (e.type == SDL_WINDOWEVENT) mustPresent_ = true;
            Input& target = forGame ? rt_.input() : scratch;
            const size_t before = target.queued().size();
            auto action = translator_.translate(e, target);
            if (target.queued().size() > before) input = true;
            switch (action) {
            case EventTranslator::Action::Quit: quit_ = true; break;
            case EventTranslator::Action::ToggleFullscreen: d_.toggleFullscreen(); break;
            case EventTranslator::Action::ToggleDebug: d_.renderer().debugView = !d_.renderer().debugView; break;
            case EventTranslator::Action::Minimized:
                minimized_ = true;
                if (forGame) Pause_Menu::pauseRunningLevel(rt_);
                rt_.store().flush(); // a safe point: the player may not come back
                break;
            case EventTranslator::Action::Restored: minimized_ = false; break;
            case EventTranslator::Action::Resized: updateGeometry(); break;
            case EventTranslator::Action::FocusLost:
                // A level left running in the background would be lost: pause it.
                if (forGame) Pause_Menu::pauseRunningLevel(rt_);
                rt_.store().flush();
                break;
            default: break;
            }
        }
        if (!forGame) { // a replay must not be disturbed by the mouse
            updateGeometry();
        }
        return input;
    }

    // Draws and presents the runtime's current frame, unless it looks the same as
    // the one the window shows: a still menu or a paused level costs the drawing
    // code's own fraction of a millisecond, not the GL driver's many.
    void show() {
        // The store logs the failure; the title bar tells a player who never reads the log.
        if (!toldSaveFailed_ && rt_.store().saveFailed()) {
            SDL_SetWindowTitle(d_.window(), "Tether - progress could not be saved");
            toldSaveFailed_ = true;
        }
        audio_.update(rt_);
        const bool shown = present(d_.renderer(), rt_, d_.renderer().changed() || mustPresent_);
        mustPresent_ = false;
        if (shown) {
            finishPresent();
            updateGeometry();
        }
        audio_.work(kAudioWork);
    }

    void finishPresent() {
        if (waitForFrames_) {
            // One pixel read back waits until the frame is drawn.
            Uint32 px;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(d_.sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        }
        SDL_RenderPresent(d_.sdlRenderer());
    }

    // The script runner's frame: drawn; paced to the display unless a
    // screenshot run wants its result as soon as possible.
    void scriptFrame() {
        uint64_t start = SDL_GetPerformanceCounter();
        pump(false);
        if (quit_) return;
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
        show();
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

    bool quitRequested() const { return quit_; }

private:
    // The window's shape makes the logical screen when it changes (the start, a
    // resize, F11); a script's `screen` line holds until the next change.
    void updateGeometry() {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(d_.window(), &ww, &wh);
        SDL_GetRendererOutputSize(d_.sdlRenderer(), &ow, &oh);
        if (ow != lastOutW_ || oh != lastOutH_) {
            lastOutW_ = ow;
            lastOutH_ = oh;
            rt_.setScreen(screenForWindow(ww, ow, oh, {}, kDesktopMargin));
        }
        translator_.setGeometry(ww, wh, Viewport::fit(ow, oh, rt_.screen().size));
    }

    // Where the display does not wait for its refresh (some virtual
    // displays), or nothing was presented, wait here, so the game does not spin
    // a core; input ends the wait at once.
    void pace(uint64_t start) {
        double spent = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
        double left = period_ - spent;
        if (left > 0.001) SDL_WaitEventTimeout(nullptr, int(left * 1000));
    }

    Runtime& rt_;
    Display& d_;
    Audio& audio_;
    EventTranslator translator_;
    bool screenshotRun_;
    bool toldSaveFailed_ = false;
    bool quit_ = false;
    bool minimized_ = false;
    bool mustPresent_ = true; // the next frame is presented, changed or not
    double period_ = 1.0 / 60;
    int lastOutW_ = -1, lastOutH_ = -1;
    // The offscreen driver's present waits for nothing, so a software GL
    // driver queued frame after frame (70 MB of them); there we wait ourselves.
    const bool waitForFrames_ = SDL_GetCurrentVideoDriver() && std::string(SDL_GetCurrentVideoDriver()) == "offscreen";
    Demo demo_;
    static constexpr double kFrame = ScriptRunner::kFrame;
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

    // A replay brings its own stored settings: it plays on a scratch store.
    const bool replayRun = !opts.replay.empty();
    std::unique_ptr<Runtime> program =
        startProgram(replayRun ? ":memory:" : opts.storePath, replayRun ? "" : opts.scene, opts.seed, error,
                     replayRun ? -1 : opts.endlessSeed);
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
    std::unique_ptr<Display> display = Display::open(dc, error);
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

    Audio audio;
    if (!screenshotRun) audio.open(rt.log());

    Game game(rt, *display, audio, screenshotRun);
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
    return game.play(replayFolderFor(rt.store().path()));
}

} // namespace tether::app
