#include "platform/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace tether {

namespace {
// Readings that add up to a whole frame within this much still make one (a
// 60 Hz display's intervals summed in doubles fall a hair short).
constexpr double kSlack = 1e-6;
} // namespace

FrameClock::FrameClock(std::function<double()> now) : now_(std::move(now)), last_(now_()) {}

int FrameClock::tick() {
    const double now = now_();
    owed_ += std::clamp(now - last_, 0.0, kMaxGap);
    last_ = now;
    const int due = int(std::floor((owed_ + kSlack) / kStep));
    owed_ = std::max(0.0, owed_ - due * kStep);
    // Past the cap only the fraction towards the next frame is kept.
    return std::min(due, kMaxSteps);
}

void FrameClock::restart() {
    last_ = now_();
    owed_ = 0;
}

} // namespace tether
