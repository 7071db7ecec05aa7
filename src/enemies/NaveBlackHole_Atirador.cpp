/*
 * Turns every frame and fires on a separate timer, so each shot takes the heading of its moment.
 */
#include "enemies/NaveBlackHole_Atirador.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"

using namespace tether;

// Two seconds at 20 degrees make 40 degrees between shots, nine to a turn.
void NaveBlackHole_Atirador::onStart() { invokeRepeating("Fire", 2, 2); }

void NaveBlackHole_Atirador::onFrame() { object().rotate({0, 0, 1}, 20 * deltaTime()); }

void NaveBlackHole_Atirador::Fire() {
    // The shot itself is unturned; only its velocity follows the ship.
    Object* shot = enemy::fire(*this, bulletTemplate, object().position(), Quat{}, 12);
    enemy::setVelocity(shot, (object().up() * -50.0f).xy());
}

void NaveBlackHole_Atirador::onTriggerEnter(const Contact& c) { enemy::shieldAwareHit(c.other, objectCollided, 5, 5); }

TETHER_DESCRIBE(NaveBlackHole_Atirador, d) {
    d.required("bulletTemplate", &NaveBlackHole_Atirador::bulletTemplate)
        .field("objectCollided", &NaveBlackHole_Atirador::objectCollided)
        .method("Fire", &NaveBlackHole_Atirador::Fire);
}
