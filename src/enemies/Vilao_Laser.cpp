/*
 * Turns by elapsed time, so its speed does not depend on the frame rate, and drains the player
 * while they overlap.
 */
#include "enemies/Vilao_Laser.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"

using namespace tether;

void Vilao_Laser::onFrame() { object().rotate({0, 0, 1}, 10 * deltaTime()); }

void Vilao_Laser::onTriggerStay(const Contact& c) {
    if (!c.other.compareTag("Player")) return;
    if (enemy::hurt(c.other, 1)) enemy::sound(object());
}

TETHER_DESCRIBE(Vilao_Laser, d) { (void)d; }
