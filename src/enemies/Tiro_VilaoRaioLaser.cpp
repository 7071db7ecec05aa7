/*
 * Renews its removal request every physics step and takes 5 from the player on each trigger entry,
 * flying on afterwards.
 */
#include "enemies/Tiro_VilaoRaioLaser.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"
#include "platform/Runtime.h"

using namespace tether;

void Tiro_VilaoRaioLaser::onPhysicsStep() { runtime().destroy(object(), 5); }

void Tiro_VilaoRaioLaser::onTriggerEnter(const Contact& c) {
    if (c.other.compareTag("Player")) enemy::hurt(c.other, 5);
}

TETHER_DESCRIBE(Tiro_VilaoRaioLaser, d) { (void)d; }
