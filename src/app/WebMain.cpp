// The browser's side of the player's loop. A page cannot block: the browser
// calls one display frame at a time (emscripten_set_main_loop), and each is
// the desktop's own (app/GameLoop: events, the frame clock's fixed frames with
// the demo and the replay recorder, drawing). The page (web/shell.html) mounts
// the saved-progress folder, shows the "tap to start" overlay and tells the
// game when the tab hides or the phone is held upright.
#ifdef __EMSCRIPTEN__

#include "app/Audio.h"
#include "app/Display.h"
#include "app/GameLoop.h"
#include "app/Windowed.h"
#include "headless/Replay.h"
#include "headless/Runner.h"
#include "platform/Runtime.h"
#include "scenes/Build.h"
#include "start/ProgramStart.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace tether::app {

namespace {

// The folder the page keeps in the browser's IndexedDB (see shell.html).
constexpr const char* kSaveDir = "/save";

double seconds() { return emscripten_get_now() / 1000.0; }

// A named moment of the start for the page's timeline (web/bench.js prints them).
void mark(const char* name) {
    EM_ASM(
        {
            if (self.performance && performance.mark) performance.mark(UTF8ToString($0));
        },
        name);
}

class WebGame {
public:
    WebGame(std::unique_ptr<Runtime> rt, std::unique_ptr<Display> d)
        : rt_(std::move(rt)), d_(std::move(d)), loop_(*rt_, *d_, audio_, seconds, std::string(kSaveDir) + "/replays"),
          runner_(*rt_) {
        rt_->store().onSaved([this] { saved_ = true; });
        lastReplay_ = loop_.recorder().lastFile();
    }

    void frame() {
        if (hidden_ || syncWait_) return;
        const double now = seconds();
        if (!levelsIn_) loop_.demo().holdIdle(); // a demo plays a level: not before its files are in
        loop_.runFrames();
        if (tapUp_ && rt_->frameCount() > tapFrame_) { // the first tap's finger lifts a frame after it went down
            rt_->input().push({InputEvent::Kind::TouchUp, kTapFinger, tapAt_, {}});
            tapUp_ = false;
        }
        sayUnkept();
        // What was saved reaches IndexedDB before anything after it is shown
        // (a level's end, its best score): the loop waits for the sync.
        if (syncIfSaved(true)) return;
        loop_.show(loop_.fraction());
        if (shownScene_.empty()) mark("drawn");
        shownScene_ = rt_->sceneName();
        countFrame(now, seconds() - now);
    }

    void synced() {
        if (!syncWait_) return;
        syncWait_ = false;
        emscripten_resume_main_loop();
    }

    // The tap that took the "tap to start" overlay away presses what lay under it.
    void tapAt(double cssX, double cssY) {
        tapAt_ = loop_.translator().pointToLogical(float(cssX), float(cssY));
        rt_->input().push({InputEvent::Kind::TouchDown, kTapFinger, tapAt_, {}});
        tapFrame_ = rt_->frameCount();
        tapUp_ = true;
    }

    // The browser's back button: in a level it pauses (as Escape does), in a
    // panel it goes back one; false on the start menu, where it leaves the page.
    bool back() {
        if (loop_.demo().playing()) {
            loop_.demo().stop();
            return true;
        }
        return rt_->raise(AppEvent::Back);
    }

    void setUnkept() { unkept_ = true; }
    void setLevelsIn() { levelsIn_ = true; }
    const std::string& shownScene() const { return shownScene_; }

    // A hidden tab stops: the level pauses, no time passes, nothing sounds, nothing stays held.
    void setHidden(bool hidden) {
        if (hidden == hidden_) return;
        hidden_ = hidden;
        if (hidden) {
            rt_->store().flush(); // the page copies the folder to IndexedDB when it hides
            loop_.translator().releaseAll(rt_->input());
            rt_->raise(AppEvent::FocusLost);
            audio_.pause(true);
            emscripten_pause_main_loop();
        } else {
            audio_.pause(false);
            loop_.restartClock();
            fpsStart_ = -1;
            emscripten_resume_main_loop();
        }
    }

    // A phone held upright shows the page's "turn your phone" note over the game,
    // and the note takes every touch: the fingers let go and a running level
    // pauses under it, so the player finds the pause panel when it is turned back.
    void setUpright(bool upright) {
        if (upright == upright_) return;
        upright_ = upright;
        if (!upright) return;
        loop_.translator().releaseAll(rt_->input());
        rt_->raise(AppEvent::FocusLost);
    }

    // Browsers allow sound only after a gesture: the page calls this on the first tap.
    void startAudio() {
        if (!audio_.isOpen()) audio_.open(rt_->log());
    }

    // The page's safe-area insets (notch, rounded corners, home bar), in CSS pixels.
    void setSafeArea(float left, float right, float bottom, float top) {
        Insets in{left, right, bottom, top};
        for (float* v : {&in.left, &in.right, &in.bottom, &in.top})
            if (!(*v >= 0) || *v > 1000) *v = 0; // a page's nonsense is no margin
        loop_.setInsets(in, kPageMargin);
    }

    double fps() const { return fps_; }
    double workMs() const { return workMs_; }

    std::string command(const std::string& line) {
        std::ostringstream out;
        std::string error;
        if (!runner_.runLine(line, out, error)) return "error: " + error;
        syncIfSaved();
        return out.str();
    }

    std::string viewport() const {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(d_->window(), &ww, &wh);
        SDL_GetRendererOutputSize(d_->sdlRenderer(), &ow, &oh);
        Viewport vp = Viewport::fit(ow, oh, rt_->screen().size);
        std::ostringstream s;
        s << "{\"windowW\":" << ww << ",\"windowH\":" << wh << ",\"outW\":" << ow << ",\"outH\":" << oh
          << ",\"w\":" << vp.w << ",\"h\":" << vp.h << ",\"scale\":" << vp.scale << ",\"x\":" << vp.x
          << ",\"y\":" << vp.y << "}";
        return s.str();
    }

private:
    // Frames per second and the game's own milliseconds per frame (update,
    // sound, drawing), over the last second.
    void countFrame(double now, double work) {
        if (fpsStart_ < 0) {
            fpsStart_ = now;
            fpsFrames_ = 0;
            workSum_ = 0;
            return;
        }
        ++fpsFrames_;
        workSum_ += work;
        if (now - fpsStart_ >= 1.0) {
            fps_ = fpsFrames_ / (now - fpsStart_);
            workMs_ = 1000.0 * workSum_ / fpsFrames_;
            fpsStart_ = now;
            fpsFrames_ = 0;
            workSum_ = 0;
        }
    }

    // The store writes its file (and SQLite's journal beside it) in memory;
    // IndexedDB gets it only when the page syncs, so sync whenever the store
    // wrote or a replay was written (the store says when; looking at the
    // folder every frame cost more than drawing a still menu).
    bool savedSinceSync() {
        const std::string& replay = loop_.recorder().lastFile();
        if (!saved_ && replay == lastReplay_) return false;
        saved_ = false;
        lastReplay_ = replay;
        return true;
    }

    // True when a sync started; with `wait`, the main loop then waits for it.
    bool syncIfSaved(bool wait = false) {
        if (!savedSinceSync()) return false;
        if (wait) {
            syncWait_ = true;
            emscripten_pause_main_loop();
        }
        if (wait)
            EM_ASM(if (Module.tetherSync) Module.tetherSync("save", Module._tether_web_synced);
                   else Module._tether_web_synced(););
        else EM_ASM(if (Module.tetherSync) Module.tetherSync("save"););
        return true;
    }

    // Without IndexedDB nothing is kept from one visit to the next: the start menu says so.
    void sayUnkept() {
        if (!unkept_ || rt_->sceneName() != "Menu") return;
        Object* start = rt_->findPath("Canvas/StartMenu");
        if (!start || start->findChild("UnkeptNote")) return;
        build::label(*rt_, *start, "UnkeptNote", {.position = {0, -335}, .size = {1200, 34}},
                     "This browser keeps nothing here: progress will not be kept", 24, Color{1, 0.6f, 0.45f, 1});
    }

    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<Display> d_;
    Audio audio_;
    GameLoop loop_;
    ScriptRunner runner_; // the test page's way in: dumps and commands
    static constexpr int kTapFinger = 90;
    bool hidden_ = false;
    bool upright_ = false;
    bool unkept_ = false;
    bool levelsIn_ = false; // the page wrote the levels' files (caves, seeds), which come after the first frame
    bool syncWait_ = false;
    bool tapUp_ = false;
    uint64_t tapFrame_ = 0;
    Vec2 tapAt_;
    std::string shownScene_;
    bool saved_ = false;     // the store wrote its file since the last sync
    std::string lastReplay_; // the replay file written last, when the last sync began
    double fpsStart_ = -1, fps_ = 0, workSum_ = 0, workMs_ = 0;
    int fpsFrames_ = 0;
    // A phone's edge needs no more air than its safe area gives; a little keeps
    // the controls off the glass's rim.
    static constexpr float kPageMargin = 8;
};

WebGame* game = nullptr; // lives as long as the page

// An exception that reached the browser would stop the page for good: the
// frame is dropped with a log line instead, and the game goes on.
void frame() {
    try {
        game->frame();
    } catch (const std::exception& e) {
        std::cerr << "tether: frame dropped: " << e.what() << "\n";
    }
}

} // namespace

// The desktop's window loop is Windowed.cpp; the browser build takes this one.
int runWindowed(const CommandLine& opts) {
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(kSaveDir, ec);
    std::string store = opts.storePath.empty() ? std::string(kSaveDir) + "/settings.db" : opts.storePath;
    mark("main");
    std::unique_ptr<Runtime> rt = startProgram(store, opts.scene, opts.seed, error, opts.endlessSeed, true);
    if (!rt) {
        std::cerr << "tether: " << error << "\n";
        return 2;
    }
    mark("program");
    DisplayConfig dc; // the page sizes the canvas; SDL follows it
    std::unique_ptr<Display> display = Display::open(dc, error);
    if (!display) {
        std::cerr << "tether: " << error << "\n";
        return 1;
    }
    mark("display");
    display->renderer().debugView = opts.debugView;
    game = new WebGame(std::move(rt), std::move(display));
    mark("game");
    EM_ASM(if (Module.tetherStarted) Module.tetherStarted(););
    emscripten_set_main_loop(frame, 0, 1); // does not return
    return 0;
}

} // namespace tether::app

extern "C" {

EMSCRIPTEN_KEEPALIVE void tether_web_set_hidden(int hidden) {
    if (tether::app::game) tether::app::game->setHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void tether_web_set_upright(int upright) {
    if (tether::app::game) tether::app::game->setUpright(upright != 0);
}

EMSCRIPTEN_KEEPALIVE void tether_web_tap(double x, double y) {
    if (tether::app::game) tether::app::game->tapAt(x, y);
}

EMSCRIPTEN_KEEPALIVE int tether_web_back() { return tether::app::game && tether::app::game->back() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void tether_web_set_unkept() {
    if (tether::app::game) tether::app::game->setUnkept();
}

EMSCRIPTEN_KEEPALIVE void tether_web_set_levels_in() {
    if (tether::app::game) tether::app::game->setLevelsIn();
}

EMSCRIPTEN_KEEPALIVE void tether_web_synced() {
    if (tether::app::game) tether::app::game->synced();
}

// The scene of the last frame drawn (the tests' way to see what a player sees).
EMSCRIPTEN_KEEPALIVE const char* tether_web_shown_scene() {
    return tether::app::game ? tether::app::game->shownScene().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE void tether_web_start_audio() {
    if (tether::app::game) tether::app::game->startAudio();
}

EMSCRIPTEN_KEEPALIVE void tether_web_set_safe_area(double left, double right, double bottom, double top) {
    if (tether::app::game) tether::app::game->setSafeArea(float(left), float(right), float(bottom), float(top));
}

EMSCRIPTEN_KEEPALIVE double tether_web_fps() { return tether::app::game ? tether::app::game->fps() : 0; }

EMSCRIPTEN_KEEPALIVE double tether_web_frame_ms() { return tether::app::game ? tether::app::game->workMs() : 0; }

// For the page's tests: one runner command (dump, tap, run ...) and its output.
EMSCRIPTEN_KEEPALIVE const char* tether_web_command(const char* line) {
    static std::string result;
    try {
        result = tether::app::game ? tether::app::game->command(line) : "error: not started";
    } catch (const std::exception& e) {
        result = std::string("error: ") + e.what();
    }
    return result.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tether_web_viewport() {
    static std::string result;
    result = tether::app::game ? tether::app::game->viewport() : "{}";
    return result.c_str();
}

} // extern "C"

#endif // __EMSCRIPTEN__
