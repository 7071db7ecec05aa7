#include "enemies/Tiro_BlackHole.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"
#include "platform/Runtime.h"

using namespace tether;

void Tiro_BlackHole::onPhysicsStep() { runtime().destroy(object(), 5); }

void Tiro_BlackHole::onTriggerEnter(const Contact& c) { enemy::shieldAwareHit(c.other, objectCollided, 10, 5); }

TETHER_DESCRIBE(Tiro_BlackHole, d) { d.field("objectCollided", &Tiro_BlackHole::objectCollided); }
