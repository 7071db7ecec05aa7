#include "app/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace tether::app;

TEST(Synth, EveryClipIsAudibleSoftAndUnclipped) {
    for (std::string_view name : clipNames()) {
        Clip c = synthesize(name);
        ASSERT_FALSE(c.samples.empty()) << name;
        int peak = 0;
        for (int16_t s : c.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 32767 / 8) << name << " is too quiet";
        EXPECT_LT(peak, 32767 * 6 / 10) << name << " leaves no headroom";
        bool music = name.ends_with("music");
        EXPECT_EQ(c.loop, music) << name;
        if (music) {
            EXPECT_GE(c.seconds(), 4.0f) << name;
            // Seamless: the last sample leads into the first without a jump.
            int jump = std::abs(int(c.samples.front()) - int(c.samples.back()));
            EXPECT_LT(jump, 32767 / 20) << name;
        } else {
            EXPECT_LE(c.seconds(), 2.0f) << name;
            // No click: it starts and ends at silence.
            EXPECT_LT(std::abs(int(c.samples.front())), 64) << name;
            EXPECT_LT(std::abs(int(c.samples.back())), 64) << name;
        }
    }
}

TEST(Synth, UnknownClipIsSilence) {
    EXPECT_TRUE(synthesize("").samples.empty());
    EXPECT_TRUE(synthesize("no_such_clip").samples.empty());
}

// The sound a player hears must not depend on how the work was cut up: slices
// of any size give the clip that one call makes, sample for sample.
TEST(Synth, ClipMadeInSlicesIsTheClipMadeAtOnce) {
    for (size_t slice : {size_t(1), size_t(997), size_t(2048)}) {
        for (std::string_view name : clipNames()) {
            // One sample at a time takes a while for the long loops: effects only.
            ClipMaker maker(name);
            if (slice == 1 && maker.loop()) continue;
            int steps = 0;
            while (!maker.step(slice)) ++steps;
            EXPECT_GT(steps, 0) << name << " was made in one slice of " << slice;
            Clip sliced = maker.take();
            Clip whole = synthesize(name);
            EXPECT_EQ(sliced.loop, whole.loop) << name;
            ASSERT_EQ(sliced.samples.size(), whole.samples.size()) << name;
            EXPECT_TRUE(sliced.samples == whole.samples) << name << " differs when made in slices of " << slice;
        }
    }
}

TEST(Synth, MusicIsKnownToLoopBeforeItIsMade) {
    for (std::string_view name : clipNames()) EXPECT_EQ(ClipMaker(name).loop(), name.ends_with("music")) << name;
    EXPECT_FALSE(ClipMaker("no_such_clip").loop());
    ClipMaker unknown("no_such_clip");
    EXPECT_TRUE(unknown.step(16));
    EXPECT_TRUE(unknown.take().samples.empty());
}
