/*
 * Adds the playing clips into one stereo buffer. A channel's clip pointer doubles as its busy
 * mark: play() claims the first channel where it is null, and halt() or a clip's end in mix()
 * clears it.
 */
#include "app/Mixer.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace tether::app {

int Mixer::play(const Clip& clip, bool loop, int volume) {
    if (clip.samples.empty()) return -1;
    for (int i = 0; i < kChannels; ++i) {
        Channel& c = ch_[size_t(i)];
        if (c.clip) continue;
        c = Channel{&clip, 0, loop, std::clamp(volume, 0, kFullVolume)};
        return i;
    }
    return -1;
}

void Mixer::halt(int channel) { ch_[size_t(channel)] = Channel{}; }

void Mixer::setVolume(int channel, int volume) { ch_[size_t(channel)].volume = std::clamp(volume, 0, kFullVolume); }

int Mixer::playing() const {
    return int(std::count_if(ch_.begin(), ch_.end(), [](const Channel& c) { return c.clip != nullptr; }));
}

bool Mixer::plays(const Clip& clip) const {
    return std::any_of(ch_.begin(), ch_.end(), [&](const Channel& c) { return c.clip == &clip; });
}

void Mixer::mix(int16_t* out, int frames) {
    // Silence first, because each channel is added to what is already there.
    std::memset(out, 0, size_t(frames) * 2 * sizeof(int16_t));
    both_.resize(size_t(frames) * 2);
    for (Channel& c : ch_) {
        if (!c.clip) continue;
        const std::vector<int16_t>& s = c.clip->samples;
        int n = 0;
        while (n < frames && c.at < s.size()) {
            both_[size_t(n) * 2] = both_[size_t(n) * 2 + 1] = s[c.at++];
            ++n;
            // A loop wraps as soon as its last sample is read, so the end test below frees only
            // clips that do not loop. Three samples looped over five frames play 0, 1, 2, 0, 1.
            if (c.at == s.size() && c.loop) c.at = 0;
        }
        SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out), reinterpret_cast<const Uint8*>(both_.data()), AUDIO_S16SYS,
                           Uint32(n) * 2 * sizeof(int16_t), c.volume);
        if (c.at == s.size()) c = Channel{};
    }
}

} // namespace tether::app
