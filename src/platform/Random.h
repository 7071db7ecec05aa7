// The game's random source: seedable, so a replay draws the same numbers.
#pragma once

#include <cstdint>
#include <random>

namespace tether {

class Random {
public:
    /// Where the source stands: its seed and the numbers drawn since. A replay
    /// starts a level from where the level started.
    struct Position {
        uint32_t seed = 0;
        uint64_t draws = 0;
    };

    explicit Random(uint32_t seed = 0) : engine_(seed), seed_(seed) {}
    void seed(uint32_t s) { seek({s, 0}); }
    Position position() const { return {seed_, draws_}; }
    void seek(Position p);
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    float value();

private:
    uint32_t next() {
        ++draws_;
        return uint32_t(engine_());
    }

    std::mt19937 engine_;
    uint32_t seed_;
    uint64_t draws_ = 0;
};

} // namespace tether
