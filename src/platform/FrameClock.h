// The game's one frame clock. Real time goes in; fixed frames of 1/60 s of
// game time come out, for the window, the browser and the script runner
// alike, so that a replay recorded in either front end plays the same in the
// runner. What is left over (less than a frame) is how far the display is
// towards the next frame: drawing interpolates by it, so a display of any rate
// shows even motion.
#pragma once

#include <functional>

namespace tether {

class FrameClock {
public:
    static constexpr double kStep = 1.0 / 60.0;
    /// At most this many frames for one display frame. Time owed beyond them
    /// is dropped: after a slow stretch the game goes on at its pace instead
    /// of fast-forwarding through what it missed.
    static constexpr int kMaxSteps = 4;
    /// A single reading further than this from the last (a stall, a dragged
    /// window, a debugger) counts as this much.
    static constexpr double kMaxGap = 0.25;

    /// `now`: seconds from any origin (the window's performance counter, the
    /// page's clock, a test's fake).
    explicit FrameClock(std::function<double()> now);

    /// Reads the time: the number of frames due now, 0 to kMaxSteps.
    int tick();
    /// How far the display is between the last frame and the next, in [0, 1).
    double fraction() const { return owed_ / kStep; }
    /// After a pause (a hidden page, a minimized window): time counts from
    /// now, and nothing is owed.
    void restart();

private:
    std::function<double()> now_;
    double last_;
    double owed_ = 0;
};

} // namespace tether
