// The game's sounds, made from sine waves and noise when first needed, so it
// ships no sound files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tether::app {

constexpr int kSampleRate = 44100;

struct Clip {
    std::vector<int16_t> samples; // mono: both sides of the stream hear each one
    bool loop = false;            // written to repeat seamlessly
    float seconds() const { return float(samples.size()) / float(kSampleRate); }
};

/// Makes one clip a slice at a time. A loop of music takes a tenth of a second
/// or more to make, far more than a frame can spare; a slice is a few hundred
/// microseconds. Made in slices or at once, a clip is the same to the sample.
class ClipMaker {
public:
    /// An unknown name makes an empty clip (silence).
    explicit ClipMaker(std::string_view name);
    ~ClipMaker();
    ClipMaker(ClipMaker&&) noexcept;
    ClipMaker& operator=(ClipMaker&&) noexcept;

    /// Does about `samples` samples' worth of work; true once the clip is made.
    bool step(size_t samples);
    bool done() const;
    /// Known before it is made: music loops, effects do not.
    bool loop() const;
    /// The made clip, once done(); called once.
    Clip take();

private:
    struct State;
    std::unique_ptr<State> s_;
};

/// The clip of that name, made at once; an unknown name gives an empty clip (silence).
Clip synthesize(std::string_view name);
/// Every clip name the game uses.
std::vector<std::string_view> clipNames();

} // namespace tether::app
