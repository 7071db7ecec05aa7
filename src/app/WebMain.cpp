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
#include "menus/Pause_Menu.h"
#include "platform/Runtime.h"

#include <SDL.h>
#include <SDL_mixer.h>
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

class WebGame {
public:
    WebGame(std::unique_ptr<Runtime> rt, std::unique_ptr<Display> d)
        : rt_(std::move(rt)), d_(std::move(d)), loop_(*rt_, *d_, audio_, seconds, std::string(kSaveDir) + "/replays"),
          runner_(*rt_) {
        storeStamp_ = storeStamp();
    }

    void frame() {
        if (hidden_) return;
        const double now = seconds();
        loop_.displayFrame();
        syncIfSaved();
        countFrame(now, seconds() - now);
    }

    // A hidden tab stops: the level pauses, no time passes, nothing sounds, nothing stays held.
    void setHidden(bool hidden) {
        if (hidden == hidden_) return;
        hidden_ = hidden;
        if (hidden) {
            rt_->store().flush(); // the page copies the folder to IndexedDB when it hides
            loop_.translator().releaseAll(rt_->input());
            Pause_Menu::pauseRunningLevel(*rt_);
            if (audio_.isOpen()) Mix_Pause(-1);
            emscripten_pause_main_loop();
        } else {
            if (audio_.isOpen()) Mix_Resume(-1);
            loop_.restartClock();
            fpsStart_ = -1;
            emscripten_resume_main_loop();
        }
    }

    // Held upright, the game waits under the page's note (the fingers let go, a level pauses).
    void setUpright(bool upright) {
        if (upright == upright_) return;
        upright_ = upright;
        if (!upright) return;
        loop_.translator().releaseAll(rt_->input());
        Pause_Menu::pauseRunningLevel(*rt_);
    }

    // Browsers allow sound only after a gesture: the page calls this on the first tap.
    void startAudio() {
        if (!audio_.isOpen()) audio_.open(rt_->log());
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
        Viewport vp = Viewport::fit(ow, oh);
        std::ostringstream s;
        s << "{\"windowW\":" << ww << ",\"windowH\":" << wh << ",\"outW\":" << ow << ",\"outH\":" << oh
          << ",\"scale\":" << vp.scale << ",\"x\":" << vp.x << ",\"y\":" << vp.y << "}";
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
    // IndexedDB gets it only when the page syncs, so sync whenever a file of
    // the folder changed.
    std::string storeStamp() const {
        std::ostringstream s;
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(kSaveDir, ec)) {
            std::error_code e2;
            auto size = f.file_size(e2);
            auto time = f.last_write_time(e2).time_since_epoch().count();
            s << f.path().filename().string() << ':' << size << ':' << (long long)time << ';';
        }
        return s.str();
    }

    void syncIfSaved() {
        std::string stamp = storeStamp();
        if (stamp == storeStamp_) return;
        storeStamp_ = stamp;
        EM_ASM(if (Module.tetherSync) Module.tetherSync("save"););
    }

    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<Display> d_;
    Audio audio_;
    GameLoop loop_;
    ScriptRunner runner_; // the test page's way in: dumps and commands
    bool hidden_ = false;
    bool upright_ = false;
    std::string storeStamp_;
    double fpsStart_ = -1, fps_ = 0, workSum_ = 0, workMs_ = 0;
    int fpsFrames_ = 0;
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
    std::unique_ptr<Runtime> rt = startProgram(store, opts.scene, opts.seed, error);
    if (!rt) {
        std::cerr << "tether: " << error << "\n";
        return 2;
    }
    DisplayConfig dc; // the page sizes the canvas; SDL follows it
    std::unique_ptr<Display> display = Display::open(dc, error);
    if (!display) {
        std::cerr << "tether: " << error << "\n";
        return 1;
    }
    display->renderer().debugView = opts.debugView;
    game = new WebGame(std::move(rt), std::move(display));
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

EMSCRIPTEN_KEEPALIVE void tether_web_start_audio() {
    if (tether::app::game) tether::app::game->startAudio();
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
