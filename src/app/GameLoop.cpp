#include "app/GameLoop.h"

#include "app/Audio.h"
#include "app/Display.h"
#include "app/Present.h"
#include "platform/Runtime.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace tether::app {

namespace {
// Seconds of each display frame that may go into making sound clips (the
// first tap only opens the device; the clips are made here, a slice at a time).
constexpr double kAudioWork = 0.003;
} // namespace

GameLoop::GameLoop(Runtime& rt, Display& d, Audio& audio, std::function<double()> now, std::string replayFolder,
                   float dpi)
    : rt_(rt), d_(d), audio_(audio), demo_(rt), recorder_(rt, std::move(replayFolder)), clock_(std::move(now)),
      dpiOverride_(dpi) {
    const char* driver = SDL_GetCurrentVideoDriver();
    waitForFrames_ = driver && std::string(driver) == "offscreen";
    pumpFirst_ = !driver || std::string(driver) != "x11";
    updateGeometry();
}

GameLoop::~GameLoop() {
    demo_.stop();
    recorder_.finish();
}

void GameLoop::runFrames() {
    // While the demo plays, input only ends it: nothing of it reaches the game.
    // On X11 the first frame goes up before the window's first events are read:
    // the news of the window just shown (focus, pointer, keyboard state) costs
    // some twenty waits for the X server, and none of it changes the first
    // picture. It is all read at the next frame.
    const bool input = pumpFirst_ || presented_ ? pump(!demo_.playing()) : false;
    if (rt_.quitRequested()) quit_ = true; // the start menu's "Quit?" was answered yes
    if (quit_) return;
    if (input && demo_.playing()) demo_.stop();
    for (int n = clock_.tick(); n > 0; --n) {
        demo_.beforeFrame(kFrame);
        if (!demo_.playing()) recorder_.beforeFrame();
        rt_.frame(kFrame);
        demo_.afterFrame();
        if (!demo_.playing()) recorder_.afterFrame();
    }
}

bool GameLoop::pump(bool forGame) {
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
            if (forGame) rt_.raise(AppEvent::FocusLost);
            rt_.store().flush(); // a safe point: the player may not come back
            break;
        case EventTranslator::Action::Restored: minimized_ = false; break;
        case EventTranslator::Action::Resized: updateGeometry(); break;
        case EventTranslator::Action::FocusLost:
            // A level left running in the background would be lost: pause it.
            if (forGame) rt_.raise(AppEvent::FocusLost);
            rt_.store().flush();
            break;
        default: break;
        }
    }
    if (!forGame) updateGeometry(); // a replay must not be disturbed by the mouse
    return input;
}

void GameLoop::show(double fraction) {
    // The store's file checks wait until the first frame is up, and do not go
    // into its display frame either: a page shows its canvas only once the frame's
    // callback has returned.
    if (presented_) rt_.store().completeOpen();
    // The store logs the failure; the title bar tells a player who never reads the log.
    if (!toldSaveFailed_ && rt_.store().saveFailed()) {
        SDL_SetWindowTitle(d_.window(), "Tether - progress could not be saved");
        toldSaveFailed_ = true;
    }
    audio_.update(rt_);
    // A frame that looks like the one the window shows is not presented again:
    // a still menu or a paused level costs the drawing code's own fraction of a
    // millisecond, not the GL driver's many.
    const bool shown = present(d_.renderer(), rt_, d_.renderer().changed() || mustPresent_, float(fraction));
    mustPresent_ = false;
    if (shown) {
        if (waitForFrames_) {
            // One pixel read back waits until the frame is drawn.
            Uint32 px;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(d_.sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        }
        SDL_RenderPresent(d_.sdlRenderer());
        presented_ = true;
        updateGeometry();
        if (afterFirstPresent_) std::exchange(afterFirstPresent_, nullptr)();
    }
    audio_.work(kAudioWork);
}

void GameLoop::updateGeometry() {
    // A window moved to another display may find other dots per inch there.
    const int display = SDL_GetWindowDisplayIndex(d_.window());
    if (display != lastDisplay_) {
        lastDisplay_ = display;
#ifdef __EMSCRIPTEN__
        dpi_ = 0; // a page's sizes are CSS pixels, whatever the phone's pixels
#else
        std::string why;
        const float dpi = believedDpi(dpiOverride_ > 0 ? dpiOverride_ : d_.dpi(), why);
        if (!why.empty() && why != dpiNote_) rt_.log().line("screen: " + why);
        dpiNote_ = why;
        dpi_ = dpi;
#endif
    }
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(d_.window(), &ww, &wh);
    SDL_GetRendererOutputSize(d_.sdlRenderer(), &ow, &oh);
#ifndef __EMSCRIPTEN__
    // Smaller than this, the controls could not keep their size: the short side
    // holds the least, the long side the least 4:3 round it (a squarer window
    // is fitted by its long side).
    const int least = leastWindowSide(dpi_), leastLong = int(std::ceil(float(least) * kMinScreenAspect));
    const bool upright = wh > ww;
    const int minW = std::max(upright ? least : leastLong, Display::kLeastWindowW);
    const int minH = std::max(upright ? leastLong : least, Display::kLeastWindowH);
    if (minW != minW_ || minH != minH_) {
        minW_ = minW;
        minH_ = minH;
        d_.setMinimumSize(minW, minH);
    }
#endif
    if (ow != lastOutW_ || oh != lastOutH_ || ww != lastWindowW_ || insetsChanged_) {
        lastOutW_ = ow;
        lastOutH_ = oh;
        lastWindowW_ = ww;
        insetsChanged_ = false;
        rt_.setScreen(screenForWindow(ww, ow, oh, insets_, margin_));
    }
    translator_.setGeometry(ww, wh, Viewport::fit(ow, oh, rt_.screen().size));
}

} // namespace tether::app
