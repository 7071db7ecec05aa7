// The browser's window loop. A page cannot block: the browser calls one frame
// at a time (emscripten_set_main_loop), so the desktop loop of Windowed.cpp is
// replaced here, and only here; the window, events, audio and drawing are the
// desktop's own. The page (web/shell.html) mounts the saved-progress folder,
// shows the "tap to start" overlay and tells the game when the tab hides.
#ifdef __EMSCRIPTEN__

#include "app/Audio.h"
#include "app/Display.h"
#include "app/Events.h"
#include "app/Windowed.h"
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
// A frame longer than this (a background tab, a stall) is not made up for.
constexpr double kMaxFrame = 0.25;
// Seconds of each frame that may go into making sound clips (the first tap only
// opens the device; the clips are made here, a slice at a time).
constexpr double kAudioWork = 0.003;

class WebGame {
public:
    WebGame(std::unique_ptr<Runtime> rt, std::unique_ptr<Display> d)
        : rt_(std::move(rt)), d_(std::move(d)), runner_(*rt_) {
        updateGeometry();
        storeStamp_ = storeStamp();
    }

    void frame() {
        const double now = emscripten_get_now() / 1000.0;
        const double dt = std::clamp(now - last_, 0.0, kMaxFrame);
        last_ = now;
        pump();
        if (hidden_) return;
        rt_->frame(dt);
        audio_.update(*rt_);
        d_->renderer().simulate = true;
        d_->renderer().draw(*rt_);
        SDL_RenderPresent(d_->sdlRenderer());
        updateGeometry();
        audio_.work(kAudioWork);
        syncIfSaved();
        countFrame(now, emscripten_get_now() / 1000.0 - now);
    }

    // A hidden tab stops: no time passes, nothing sounds, nothing stays held.
    void setHidden(bool hidden) {
        if (hidden == hidden_) return;
        hidden_ = hidden;
        if (hidden) {
            rt_->store().flush(); // the page copies the folder to IndexedDB when it hides
            translator_.releaseAll(rt_->input());
            if (audio_.isOpen()) Mix_Pause(-1);
            emscripten_pause_main_loop();
        } else {
            if (audio_.isOpen()) Mix_Resume(-1);
            last_ = emscripten_get_now() / 1000.0;
            fpsStart_ = -1;
            emscripten_resume_main_loop();
        }
    }

    // Browsers allow sound only after a gesture: the page calls this on the first tap.
    void startAudio() {
        if (!audio_.isOpen()) audio_.open(rt_->log());
    }

    // A phone held upright shows the page's "turn your phone" note over the game,
    // and the note takes every touch: a running level pauses under it, so the
    // player finds the pause panel when the phone is turned back.
    void setUpright(bool upright) {
        if (!upright) return;
        translator_.releaseAll(rt_->input());
        Pause_Menu::pauseRunningLevel(*rt_);
    }

    // The page's safe-area insets (notch, rounded corners, home bar), in CSS pixels.
    void setSafeArea(float left, float right, float bottom, float top) {
        Insets in{left, right, bottom, top};
        for (float* v : {&in.left, &in.right, &in.bottom, &in.top})
            if (!(*v >= 0) || *v > 1000) *v = 0; // a page's nonsense is no margin
        insets_ = in;
        insetsChanged_ = true;
        updateGeometry();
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
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (translator_.translate(e, rt_->input())) {
            case EventTranslator::Action::ToggleFullscreen: d_->toggleFullscreen(); break;
            case EventTranslator::Action::ToggleDebug: d_->renderer().debugView = !d_->renderer().debugView; break;
            case EventTranslator::Action::Resized: updateGeometry(); break;
            default: break; // a page is closed by its tab, not by the game
            }
        }
    }

    void updateGeometry() {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(d_->window(), &ww, &wh);
        SDL_GetRendererOutputSize(d_->sdlRenderer(), &ow, &oh);
        if (ow != lastOutW_ || oh != lastOutH_ || ww != lastWindowW_ || insetsChanged_) {
            lastOutW_ = ow;
            lastOutH_ = oh;
            lastWindowW_ = ww;
            insetsChanged_ = false;
            rt_->setScreen(screenForWindow(ww, ow, oh, insets_, kPageMargin));
        }
        translator_.setGeometry(ww, wh, Viewport::fit(ow, oh, rt_->screen().size));
    }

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
    ScriptRunner runner_; // the test page's way in: dumps and commands
    Audio audio_;
    EventTranslator translator_;
    double last_ = emscripten_get_now() / 1000.0;
    bool hidden_ = false;
    std::string storeStamp_;
    double fpsStart_ = -1, fps_ = 0, workSum_ = 0, workMs_ = 0;
    int fpsFrames_ = 0;
    Insets insets_;
    bool insetsChanged_ = false;
    int lastOutW_ = -1, lastOutH_ = -1, lastWindowW_ = -1;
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
    std::unique_ptr<Runtime> rt = startProgram(store, opts.scene, opts.seed, error, opts.endlessSeed);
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

EMSCRIPTEN_KEEPALIVE void tether_web_start_audio() {
    if (tether::app::game) tether::app::game->startAudio();
}

EMSCRIPTEN_KEEPALIVE void tether_web_set_upright(int upright) {
    if (tether::app::game) tether::app::game->setUpright(upright != 0);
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
