/*
 * Turns the engine's 32-bit draws into bounded integers and floats, and restores a recorded
 * position by reseeding and skipping forward.
 */
#include "platform/Random.h"

namespace tether {

void Random::seek(Position p) {
    engine_.seed(p.seed);
    engine_.discard(p.draws);
    seed_ = p.seed;
    draws_ = p.draws;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Rejection sampling: the same draws on every standard library.
    uint64_t span = uint64_t(int64_t(maxExclusive) - minInclusive);
    // With a span of 6, 2^32 % 6 is 4, so the four highest draws are redrawn and each remainder
    // stays equally likely.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t x;
    do x = next();
    while (x >= limit);
    return int(int64_t(minInclusive) + int64_t(x % span));
}

float Random::value() { return float(next() >> 8) / float((1u << 24) - 1); }

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace tether
