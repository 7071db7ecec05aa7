/*
 * Fires one shot from each of two muzzles on a timer, and separately drains whatever has a Health
 * while it stays in contact.
 */
#include "enemies/RaioLaserAtirador_Enemy.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"

using namespace tether;

// The first pair comes after two seconds, the later ones five seconds apart.
void RaioLaserAtirador_Enemy::onStart() { invokeRepeating("Fire", 2, 5); }

void RaioLaserAtirador_Enemy::Fire() {
    for (const Ref<Object>* muzzle : {&bulletSpawn_0, &bulletSpawn_1}) {
        Object* m = muzzle->get();
        // A missing muzzle is skipped and the other still fires.
        if (!m) continue;
        // Place and turn come from the muzzle, not the turret. With both flags set, enemyShotUp
        // wins.
        Object* shot = enemy::fire(*this, bulletTemplate, m->position(), m->rotation(), 7);
        // Without a flag the shot keeps the velocity its template gave it.
        if (enemyShotUp) enemy::setVelocity(shot, {-50, -50});
        else if (enemyShotLeft) enemy::setVelocity(shot, {-50, 0});
    }
}

void RaioLaserAtirador_Enemy::onTriggerStay(const Contact& c) { enemy::hurt(c.other, 1); }

TETHER_DESCRIBE(RaioLaserAtirador_Enemy, d) {
    d.required("bulletTemplate", &RaioLaserAtirador_Enemy::bulletTemplate)
        .required("bulletSpawn_0", &RaioLaserAtirador_Enemy::bulletSpawn_0)
        .required("bulletSpawn_1", &RaioLaserAtirador_Enemy::bulletSpawn_1)
        .field("enemyShotUp", &RaioLaserAtirador_Enemy::enemyShotUp)
        .field("enemyShotLeft", &RaioLaserAtirador_Enemy::enemyShotLeft)
        .method("Fire", &RaioLaserAtirador_Enemy::Fire);
}
