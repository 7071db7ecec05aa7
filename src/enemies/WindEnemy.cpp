/*
 * Fires on a repeating timer from the muzzle's position with the turret's own rotation, and takes
 * 1 from the player on contact.
 */
#include "enemies/WindEnemy.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"

#include <cmath>

using namespace tether;

namespace {
// 350 and -10 (and 710) are one turn.
bool isExactly350(float degrees) {
    // fmod keeps the sign: 710 gives 350 at once, while -10 stays -10 until a turn is added.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360;
    return a == 350.0f;
}
} // namespace

void WindEnemy::onStart() { invokeRepeating("Fire", 2, 2); }

void WindEnemy::setAngleX(float degrees) {
    // Kept as given, because Fire tests this field and not the rotation.
    angleX = degrees;
    Vec3 e = object().rotation().toEuler();
    object().setRotation(Quat::euler({degrees, e.y, e.z}));
}

void WindEnemy::Fire() {
    Object* spawn = bulletSpawn.get();
    if (!spawn) return; // the muzzle is gone with its turret's parts
    Object* shot = enemy::fire(*this, bulletTemplate, spawn->position(), object().rotation(), 7);
    // At 350 the velocity is fixed and ignores which way the turret points.
    Vec2 v = isExactly350(angleX) ? Vec2{150, 150} : (object().right() * -50.0f).xy();
    enemy::setVelocity(shot, v);
}

void WindEnemy::onTriggerEnter(const Contact& c) {
    if (c.other.compareTag("Player")) enemy::hurt(c.other, 1);
}

TETHER_DESCRIBE(WindEnemy, d) {
    d.required("bulletTemplate", &WindEnemy::bulletTemplate)
        .required("bulletSpawn", &WindEnemy::bulletSpawn)
        .field("angleX", &WindEnemy::angleX)
        .method("Fire", &WindEnemy::Fire)
        .method("setAngleX", &WindEnemy::setAngleX);
}
