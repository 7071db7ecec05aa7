// The frame clock against a fake time source: fixed frames at any display
// rate, owed time dropped at the cap, and the display's position between
// frames advancing evenly.
#include "platform/FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tether::test {
namespace {

struct FakeTime {
    double now = 100;
    FrameClock clock{[this] { return now; }};
    int tick(double seconds) {
        now += seconds;
        return clock.tick();
    }
};

// Where the display stands in frames: frames run so far, plus the way to the next.
double shownAt(int frames, const FrameClock& c) { return frames + c.fraction(); }

TEST(FrameClock, DisplayRatesGetFramesOfTheirLengthAndEvenSteps) {
    struct Case {
        double hz;
        int minDue, maxDue;
    };
    for (const Case c : {Case{60, 1, 1}, Case{30, 2, 2}, Case{144, 0, 1}, Case{75, 0, 1}, Case{20, 3, 3}}) {
        FakeTime t;
        int frames = 0;
        double last = shownAt(0, t.clock);
        for (int i = 0; i < int(c.hz) * 5; ++i) {
            const int due = t.tick(1 / c.hz);
            EXPECT_GE(due, c.minDue) << c.hz << " Hz, tick " << i;
            EXPECT_LE(due, c.maxDue) << c.hz << " Hz, tick " << i;
            frames += due;
            // Every display frame is the same distance further on: no uneven holds.
            const double at = shownAt(frames, t.clock);
            EXPECT_NEAR(at - last, 60 / c.hz, 1e-6) << c.hz << " Hz, tick " << i;
            last = at;
        }
        EXPECT_NEAR(frames, 300, 1) << c.hz << " Hz"; // five seconds of game
    }
}

TEST(FrameClock, ASlowStretchIsNotFastForwardedAfterwards) {
    FakeTime t;
    int slow = 0;
    for (int i = 0; i < 50; ++i) slow += t.tick(0.1); // 5 s at 10 fps: 6 frames owed each time
    EXPECT_EQ(slow, 50 * FrameClock::kMaxSteps);
    EXPECT_LT(t.clock.fraction(), 1);
    // Back at 60 fps: one frame per display frame from the first on.
    for (int i = 0; i < 120; ++i) ASSERT_EQ(t.tick(1.0 / 60), 1) << "display frame " << i << " after the slow stretch";
}

TEST(FrameClock, StallsClockJumpsAndPausesOweNothingMore) {
    FakeTime t;
    EXPECT_EQ(t.tick(0.2), FrameClock::kMaxSteps); // 12 owed: 4 run, the rest dropped
    EXPECT_EQ(t.tick(1.0 / 60), 1);
    EXPECT_EQ(t.tick(30), FrameClock::kMaxSteps); // a debugger's minute is a stall too
    EXPECT_EQ(t.tick(1.0 / 60), 1);
    EXPECT_EQ(t.tick(-5), 0); // a clock set back owes nothing
    EXPECT_EQ(t.tick(1.0 / 60), 1);

    t.tick(0.01);
    EXPECT_GT(t.clock.fraction(), 0.5);
    t.now += 10; // hidden for 10 s
    t.clock.restart();
    EXPECT_EQ(t.clock.fraction(), 0);
    EXPECT_EQ(t.tick(1.0 / 60), 1);
}

} // namespace
} // namespace tether::test
