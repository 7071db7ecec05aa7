// The game's random source: seedable, so a replay draws the same numbers.
#pragma once

#include <cstdint>
#include <random>

namespace tether {

class Random {
public:
    explicit Random(uint32_t seed = 0) : engine_(seed) {}
    void seed(uint32_t s) { engine_.seed(s); }
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    float value();

private:
    std::mt19937 engine_;
};

} // namespace tether
