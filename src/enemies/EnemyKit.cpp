/*
 * Helpers for enemy scripts that look up the component they need on each call and do nothing when
 * it is absent, so callers can pass on any contact or a null clone.
 */
#include "enemies/EnemyKit.h"

#include "platform/Components.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "player/Health.h"
#include "player/HealthShield.h"
#include "state/SharedState.h"

using namespace tether;

namespace enemy {

bool hurt(Object& other, int damage) {
    Health* h = other.get<Health>();
    if (!h) return false;
    h->CollisionDamage(damage);
    return true;
}

void shieldAwareHit(Object& other, std::string& objectCollided, int shipDamage, int shieldDamage) {
    // Written even when the other object has neither component: it records the shield's state, not
    // that damage landed.
    objectCollided = shared::DarkPhase_Controller::isActivatedHealthShield ? "HealthShield" : "Player";
    if (objectCollided == "Player") {
        hurt(other, shipDamage);
    } else if (HealthShield* s = other.get<HealthShield>()) {
        s->CollisionDamage(shieldDamage);
    }
}

Object* fire(Behaviour& shooter, TemplateRef shot, Vec3 position, Quat rotation, float lifetime) {
    if (!shot) return nullptr;
    Runtime& rt = shooter.runtime();
    Object* clone = rt.instantiate(shot, position, rotation);
    if (!clone) return nullptr;
    // Removal is scheduled here, so callers need not keep the clone to clean it up.
    rt.destroy(*clone, lifetime);
    // The sound comes from the shooter, and only once a clone exists.
    sound(shooter.object());
    return clone;
}

void setVelocity(Object* clone, Vec2 v) {
    if (!clone) return;
    if (Body* b = clone->get<Body>()) b->setVelocity(v);
}

void sound(Object& o) {
    AudioSource* a = o.get<AudioSource>();
    if (a && !a->isPlaying()) a->play();
}

} // namespace enemy
