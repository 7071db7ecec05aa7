// What reaches the sound device: each clip's own samples, in both sides, and
// channels added as SDL adds audio.
#include "app/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tether::app;

namespace {

// `frames` stereo frames, mixed in buffers of `buffer` frames (the device's cut).
std::vector<int16_t> mixed(Mixer& m, size_t frames, int buffer) {
    std::vector<int16_t> out(frames * 2);
    // Two samples make a frame, so offsets are doubled. The last buffer may be shorter: 23 frames
    // in threes are seven full buffers and one of 2.
    for (size_t at = 0; at < frames; at += size_t(buffer))
        m.mix(out.data() + at * 2, int(std::min(frames - at, size_t(buffer))));
    return out;
}

TEST(Mixer, EveryClipReachesBothSidesSampleForSample) {
    for (std::string_view name : clipNames()) {
        Clip c = synthesize(name);
        Mixer m;
        ASSERT_EQ(m.play(c, false, Mixer::kFullVolume), 0) << name;
        const size_t n = c.samples.size();
        // The 300 frames past the end must be silent, which shows that a clip stops inside a
        // buffer without leaving old samples behind.
        std::vector<int16_t> out = mixed(m, n + 300, 1000);
        // Mismatches are counted, so a broken clip gives one failure and not one for each sample.
        size_t wrong = 0;
        for (size_t i = 0; i < n; ++i) wrong += out[2 * i] != c.samples[i] || out[2 * i + 1] != c.samples[i];
        EXPECT_EQ(wrong, 0u) << name;
        EXPECT_TRUE(std::all_of(out.begin() + std::ptrdiff_t(2 * n), out.end(), [](int16_t v) { return v == 0; }))
            << name << " goes on past its end";
        EXPECT_EQ(m.playing(), 0) << name << " still holds its channel";
    }
}

TEST(Mixer, ALoopRepeatsWithoutAGap) {
    Clip c;
    c.samples = {100, -200, 300, -400, 500};
    c.loop = true;
    Mixer m;
    m.play(c, true, Mixer::kFullVolume);
    // Buffers of 3 over a loop of 5 make the wrap fall inside a buffer (at frame 5) as well as on
    // its edge (at frame 15).
    std::vector<int16_t> out = mixed(m, 23, 3);
    for (size_t j = 0; j < 23; ++j) {
        EXPECT_EQ(out[2 * j], c.samples[j % 5]) << j;
        EXPECT_EQ(out[2 * j + 1], c.samples[j % 5]) << j;
    }
    EXPECT_TRUE(m.playing(0));
    m.halt(0);
    EXPECT_EQ(m.playing(), 0);
}

// Each channel in turn: its sample scaled by volume / 128 (cut toward zero), added
// and held to the 16-bit range before the next channel is added.
TEST(Mixer, ChannelsAddInOrderAtTheirVolumesAndClip) {
    struct Voice {
        std::vector<int16_t> samples;
        int volume;
    };
    const std::vector<Voice> voices = {
        {{32000, -32000, 3, -3, 20000, 0}, 128},
        {{32000, -32000, 5, -5, -30000, 7}, 37},
        {{-32767, 32767, 1, -1, -30000, -7}, 64},
    };
    // Sized once at the start, so no clip moves in memory while the mixer plays it.
    std::vector<Clip> clips(voices.size());
    Mixer m;
    for (size_t v = 0; v < voices.size(); ++v) {
        clips[v].samples = voices[v].samples;
        ASSERT_EQ(m.play(clips[v], false, voices[v].volume), int(v));
    }
    std::vector<int16_t> out = mixed(m, 6, 4);
    for (size_t i = 0; i < 6; ++i) {
        int want = 0;
        // For the first sample: 32000, plus 32000 * 37 / 128 = 9250, is held to 32767; then -32767
        // * 64 / 128 = -16383 gives 16384. Clamping only at the end would give 24867.
        for (const Voice& v : voices) want = std::clamp(want + v.samples[i] * v.volume / 128, -32768, 32767);
        EXPECT_EQ(out[2 * i], want) << i;
        EXPECT_EQ(out[2 * i + 1], want) << i;
    }
}

TEST(Mixer, PlaysOnTheFirstFreeChannelAndRefusesWhenAllAreBusy) {
    Clip c;
    c.samples.assign(10, 1000);
    Clip empty;
    Mixer m;
    // A clip without samples is refused and takes no channel, so the loop below still starts at
    // channel 0.
    EXPECT_EQ(m.play(empty, false, Mixer::kFullVolume), -1);
    for (int i = 0; i < Mixer::kChannels; ++i) ASSERT_EQ(m.play(c, true, Mixer::kFullVolume), i);
    EXPECT_EQ(m.play(c, false, Mixer::kFullVolume), -1);
    m.halt(5);
    EXPECT_FALSE(m.plays(empty));
    // The freed channel in the middle is taken again. A volume of 0 still occupies it, so the
    // count is back at the full number.
    EXPECT_EQ(m.play(c, false, 0), 5);
    EXPECT_EQ(m.playing(), Mixer::kChannels);
}

} // namespace
