// Lines for the front end's debug view: the game's own debug lines and the ray
// casts the physics answered. Kept for one frame unless given a duration.
#pragma once

#include "platform/Math.h"

#include <vector>

namespace tether {

struct DebugLine {
    Vec2 from, to;
    Color color;
    double until; // real time; drawn while it has not passed
};

class DebugDraw {
public:
    /// A line seen in the debug view for `seconds` of real time (0: this frame).
    void line(Vec2 from, Vec2 to, Color color, float seconds = 0) {
        if (lines_.size() < kMaxLines) lines_.push_back({from, to, color, now_ + seconds});
    }
    const std::vector<DebugLine>& lines() const { return lines_; }
    /// Drops the lines whose time is over; the runtime calls it as a frame begins.
    void beginFrame(double realTime) {
        now_ = realTime;
        std::erase_if(lines_, [&](const DebugLine& l) { return l.until < now_; });
    }

private:
    // Ray casts are recorded every step whether or not anyone looks.
    static constexpr size_t kMaxLines = 4096;
    std::vector<DebugLine> lines_;
    double now_ = 0;
};

} // namespace tether
