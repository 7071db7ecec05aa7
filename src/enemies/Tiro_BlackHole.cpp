#include "enemies/Tiro_BlackHole.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"
#include "platform/Runtime.h"

using namespace tether;

// The removal is asked for at the first physics step: a later ask would come due later, and
// the runtime keeps the earliest, so asking again every step changed nothing but its cost.
void Tiro_BlackHole::onPhysicsStep() {
    if (removalAsked_) return;
    removalAsked_ = true;
    runtime().destroy(object(), 5);
}

void Tiro_BlackHole::onTriggerEnter(const Contact& c) { enemy::shieldAwareHit(c.other, objectCollided, 10, 5); }

TETHER_DESCRIBE(Tiro_BlackHole, d) { d.field("objectCollided", &Tiro_BlackHole::objectCollided); }
