/*
 * Fires on a repeating timer while the physics step turns it, so successive shots leave at
 * different angles.
 */
#include "enemies/BlackHole_Vilao.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"

using namespace tether;

// At 30 degrees a second, shots two seconds apart differ by 60 degrees: six to a full turn.
void BlackHole_Vilao::onStart() { invokeRepeating("FireBlackHole", 2, 2); }

void BlackHole_Vilao::onPhysicsStep() { object().rotate({0, 0, 1}, 30 * deltaTime()); }

void BlackHole_Vilao::FireBlackHole() {
    Object* shot = enemy::fire(*this, bulletBlackHole, object().position(), Quat{}, 12);
    // setVelocity accepts the null that fire may return.
    enemy::setVelocity(shot, (object().right() * -50.0f).xy());
}

void BlackHole_Vilao::onTriggerEnter(const Contact& c) { enemy::shieldAwareHit(c.other, objectCollided, 10, 5); }

TETHER_DESCRIBE(BlackHole_Vilao, d) {
    d.required("bulletBlackHole", &BlackHole_Vilao::bulletBlackHole)
        .field("objectCollided", &BlackHole_Vilao::objectCollided)
        .method("FireBlackHole", &BlackHole_Vilao::FireBlackHole);
}
