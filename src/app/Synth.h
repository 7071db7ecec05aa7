// The game's sounds, made from sine waves and noise when the program starts,
// so it ships no sound files.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tether::app {

constexpr int kSampleRate = 44100;

struct Clip {
    std::vector<int16_t> samples; // stereo, interleaved
    bool loop = false;            // written to repeat seamlessly
    float seconds() const { return float(samples.size() / 2) / float(kSampleRate); }
};

/// The clip of that name; an unknown name gives an empty clip (silence).
Clip synthesize(std::string_view name);
/// Every clip name the game uses.
std::vector<std::string_view> clipNames();

} // namespace tether::app
