/*
 * Simulates and draws particles in one pass per emitter: births, motion, removal of the expired,
 * then soft discs into the batch. State lasts between draws in a map, and each draw stamps its
 * emitter with the frame number that eviction later compares.
 */
#include "app/render/Particles.h"

#include "platform/Components.h"
#include "platform/Object.h"

namespace tether::app::detail {

void Particles::draw(Batch& batch, const Frame& f, const Object& o, const ParticleSystem& ps, float dt) {
    // The id joins the address in the key, so another object's system at a reused address starts
    // afresh.
    Emitter& e = emitters_[{&ps, (uint64_t(o.id().index) << 32) | o.id().generation}];
    e.lastUsed = f.number;
    Pose p = shownPose(f, o);
    if (ps.isPlaying() && ps.rate > 0 && ps.lifetime > 0) {
        // Fractions carry over: a rate of 30 at 1/60 s owes 0.5, so one is born every second draw.
        e.pending += ps.rate * dt;
        Vec2 dir = normalized(Affine::rotate(p.degrees).applyVector(ps.direction.xy()));
        if (dir == Vec2{}) dir = {0, -1};
        std::uniform_real_distribution<float> u(0, 1);
        while (e.pending >= 1 && e.particles.size() < 4000) {
            e.pending -= 1;
            float spread = (u(random_) - 0.5f) * ps.spreadDegrees;
            Vec2 d = Affine::rotate(spread).applyVector(dir);
            float speed = ps.speed * (0.75f + 0.5f * u(random_));
            float life = ps.lifetime * (0.7f + 0.3f * u(random_));
            // Spread the births over the frame so a burst does not clump.
            float born = u(random_) * dt;
            e.particles.push_back({p.position + d * (speed * born), d * speed, born, life});
        }
        // At the particle cap the debt would pile up and burst out later.
        e.pending = std::min(e.pending, 1.0f);
    } else {
        e.pending = 0;
    }
    for (Particle& q : e.particles) {
        q.age += dt;
        q.position = q.position + q.velocity * dt;
        // The clamp keeps a long step from reversing the velocity.
        q.velocity = q.velocity * (1 - std::min(1.0f, 1.5f * dt));
    }
    // Done before drawing, so age / life stays below 1.
    std::erase_if(e.particles, [](const Particle& q) { return q.age >= q.life; });
    for (const Particle& q : e.particles) {
        float t = q.age / q.life;
        Color c = mix(ps.startColor, ps.endColor, t);
        float radius = ps.size * (1 - 0.5f * t) * 0.5f * f.pixelsPerUnit;
        if (radius < 0.3f || c.a <= 0.01f) continue;
        // Smoke that drifted off the screen draws nothing (a far emitter's too).
        const Vec2 at = f.world.apply(q.position);
        radius = std::max(radius, 1.0f);
        if (at.x + radius < 0 || at.y + radius < 0 || at.x - radius > float(f.vp.outW) ||
            at.y - radius > float(f.vp.outH))
            continue;
        batch.disc(at, radius, c, withAlpha(c, 0), 8);
    }
}

void Particles::evict(uint64_t frame) {
    // Last drawn in frame 10, an emitter survives 12 and goes at 13.
    std::erase_if(emitters_, [&](auto& kv) { return frame - kv.second.lastUsed > 2; });
}

} // namespace tether::app::detail
