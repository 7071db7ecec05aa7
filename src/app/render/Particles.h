// Internals of the renderer: the particles of every ParticleSystem, which only
// the picture needs. They live here, per emitter, and move with the frames
// drawn; their random source is not the game's, so drawing never changes play.
#pragma once

#include "app/render/Batch.h"

#include <map>
#include <random>
#include <utility>
#include <vector>

namespace tether {
class Object;
class ParticleSystem;
} // namespace tether

namespace tether::app::detail {

class Particles {
public:
    /// Moves the emitter's particles on by `dt` seconds (0: a second look at
    /// the same frame), adds what it emits meanwhile, and draws them.
    void draw(Batch& batch, const Frame& f, const Object& o, const ParticleSystem& ps, float dt);
    /// Forgets emitters not drawn in the last few frames.
    void evict(uint64_t frame);

private:
    struct Particle {
        Vec2 position, velocity;
        float age, life;
    };
    struct Emitter {
        std::vector<Particle> particles;
        float pending = 0; // particles owed from earlier frames
        uint64_t lastUsed = 0;
    };

    std::map<std::pair<const void*, uint64_t>, Emitter> emitters_;
    std::minstd_rand random_{20240601u};
};

} // namespace tether::app::detail
