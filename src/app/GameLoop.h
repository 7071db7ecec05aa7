// The player's loop, shared by the desktop window (Windowed.cpp) and the page
// (WebMain.cpp): the window's events, the frames the frame clock says are due
// (with the demo and the replay recorder around each), then one drawing,
// interpolated by the clock's leftover fraction. The desktop calls
// displayFrame() in a loop of its own; the browser once per animation frame.
#pragma once

#include "app/Demo.h"
#include "app/Events.h"
#include "app/Viewport.h"
#include "headless/Replay.h"
#include "platform/FrameClock.h"

#include <functional>
#include <string>

namespace tether {
class Runtime;
}

namespace tether::app {

class Audio;
class Display;

class GameLoop {
public:
    static constexpr double kFrame = FrameClock::kStep;

    /// `now`: the front end's clock in seconds. Replays go to `replayFolder`.
    /// `dpi`: as setDpi().
    GameLoop(Runtime& rt, Display& d, Audio& audio, std::function<double()> now, std::string replayFolder,
             float dpi = 0);
    ~GameLoop();

    /// One display frame: events, the frames due, drawing and presenting.
    void displayFrame() {
        runFrames();
        if (!quit_) show(clock_.fraction());
    }
    /// The first half of a display frame: events and the frames due.
    void runFrames();
    /// How far the display is towards the next frame (for show()).
    double fraction() const { return clock_.fraction(); }
    /// After the game stood still (a minimized window, a hidden page): time
    /// counts from now, and nothing is made up for.
    void restartClock() { clock_.restart(); }

    /// Handles the window's events; the game's input only when `forGame`. True
    /// when there was input (a touch, click or key), for the game or not.
    bool pump(bool forGame);
    /// Draws the runtime's current frame, `fraction` of the way from the one
    /// before, and presents it unless it looks like the one the window shows.
    void show(double fraction = 1);
    /// The logical screen follows the window's shape (at the start, on a resize,
    /// F11); a script's `screen` line holds until the next change.
    void updateGeometry();
    /// The page's safe-area insets (points) and the margin every edge keeps (units).
    void setInsets(Insets insets, float margin) {
        insets_ = insets;
        margin_ = margin;
        insetsChanged_ = true;
        updateGeometry();
    }

    /// The display's dots per inch, for one that reports none or a wrong figure
    /// (0: as the display reports). The window keeps at least the size on which
    /// the controls are a fingertip's at that DPI (leastWindowSide).
    void setDpi(float dpi) {
        dpiOverride_ = dpi;
        lastDisplay_ = kNoDisplay;
        updateGeometry();
    }
    /// The DPI the sizes are worked out at (0 in a page, where they are CSS pixels).
    float dpi() const { return dpi_; }

    /// Runs once, right after the first frame is presented: what the first
    /// picture does not need waits for it (the sound device, game pads).
    void afterFirstPresent(std::function<void()> f) { afterFirstPresent_ = std::move(f); }

    Demo& demo() { return demo_; }
    ReplayRecorder& recorder() { return recorder_; }
    EventTranslator& translator() { return translator_; }
    bool quitRequested() const { return quit_; }
    bool minimized() const { return minimized_; }

private:
    Runtime& rt_;
    Display& d_;
    Audio& audio_;
    EventTranslator translator_;
    Demo demo_;
    ReplayRecorder recorder_;
    FrameClock clock_;
    bool toldSaveFailed_ = false;
    bool quit_ = false;
    bool minimized_ = false;
    bool mustPresent_ = true; // the next frame is presented, changed or not
    bool presented_ = false;  // a frame was presented
    bool pumpFirst_ = true;   // events are read before the first frame too (off on X11)
    // The offscreen driver's present waits for nothing, so a software GL
    // driver queued frame after frame (70 MB of them); there we wait ourselves.
    bool waitForFrames_ = false;
    Insets insets_;
    float margin_ = kDesktopMargin;
    bool insetsChanged_ = false;
    int lastOutW_ = -1, lastOutH_ = -1, lastWindowW_ = -1;
    static constexpr int kNoDisplay = -2;
    int lastDisplay_ = kNoDisplay; // the display the DPI was read from
    float dpiOverride_ = 0, dpi_ = 0;
    std::function<void()> afterFirstPresent_;
    std::string dpiNote_;     // why the DPI in use is not the display's, as last logged
    int minW_ = 0, minH_ = 0; // the window's least size as last set
};

} // namespace tether::app
