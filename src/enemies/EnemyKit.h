// What the enemies share: hurting what they touch, firing clones that remove
// themselves, and the sound of a shot or a hit.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

#include <string>

namespace enemy {

/// Damages the ship's `Health` on `other`; false (and nothing done) without one.
bool hurt(tether::Object& other, int damage);
/// The hit that knows of the shield: with the shield up only a `HealthShield`
/// takes `shieldDamage`, else only a `Health` takes `shipDamage`. Writes the
/// chosen target kind ("HealthShield" or "Player") to `objectCollided`.
void shieldAwareHit(tether::Object& other, std::string& objectCollided, int shipDamage, int shieldDamage);

/// Clones `shot` at a place, removed after `lifetime` seconds; nullptr when the
/// template is missing. The caller sets its velocity.
tether::Object* fire(tether::Behaviour& shooter, tether::TemplateRef shot, tether::Vec3 position, tether::Quat rotation,
                     float lifetime);
/// The rotation a template is built with: every enemy template is made unturned.
inline tether::Quat templateRotation(tether::TemplateRef) { return {}; }
/// Sets the velocity of the clone's body, when it has one.
void setVelocity(tether::Object* clone, tether::Vec2 v);
/// Plays the audio source on `o` unless it is still playing (drains hit every step).
void sound(tether::Object& o);

} // namespace enemy
