// The game's sound channels: each plays one clip, and mix() adds them into the
// device's stereo stream. A clip is kept mono, in half the memory, and each of
// its samples reaches both sides of the stream. Channels are mixed one after
// the other, each at its volume and clipped as it is added, as SDL mixes audio
// (SDL_MixAudioFormat). Not locked: the device calls mix() on its own thread,
// so Audio calls the rest with the device locked.
#pragma once

#include "app/Synth.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tether::app {

class Mixer {
public:
    static constexpr int kChannels = 32;
    static constexpr int kFullVolume = 128;

    /// Plays `clip` from its start on the first free channel (repeating it while
    /// `loop`), at `volume` (0 to kFullVolume): that channel, or -1 when every
    /// channel is busy or the clip is empty. The clip must outlive its playing.
    int play(const Clip& clip, bool loop, int volume);
    void halt(int channel);
    void setVolume(int channel, int volume);
    bool playing(int channel) const { return ch_[size_t(channel)].clip != nullptr; }
    /// How many channels are playing.
    int playing() const;
    /// True while some channel plays `clip`.
    bool plays(const Clip& clip) const;
    /// Makes room for mix() calls of up to `frames` frames, so that the device's
    /// thread does not allocate.
    void reserve(int frames) { both_.reserve(size_t(frames) * 2); }
    /// Fills `frames` stereo frames (left, right) with every channel's sound,
    /// moving each on; a clip played to its end frees its channel.
    void mix(int16_t* out, int frames);

private:
    struct Channel {
        const Clip* clip = nullptr;
        size_t at = 0; // the next sample
        bool loop = false;
        int volume = kFullVolume;
    };
    std::array<Channel, kChannels> ch_;
    std::vector<int16_t> both_; // a channel's samples, in both sides
};

} // namespace tether::app
