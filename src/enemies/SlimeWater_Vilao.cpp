/*
 * Drains only objects tagged Player, with a sound when there was a Health to hurt.
 */
#include "enemies/SlimeWater_Vilao.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"

using namespace tether;

void SlimeWater_Vilao::onTriggerStay(const Contact& c) {
    if (!c.other.compareTag("Player")) return;
    if (enemy::hurt(c.other, 1)) enemy::sound(object());
}

TETHER_DESCRIBE(SlimeWater_Vilao, d) { (void)d; }
