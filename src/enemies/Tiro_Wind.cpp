/*
 * Hurts whatever enters its trigger without checking the tag, and flies on after a hit.
 */
#include "enemies/Tiro_Wind.h"

#include "enemies/EnemyKit.h"
#include "platform/Runtime.h"

using namespace tether;

void Tiro_Wind::onPhysicsStep() { runtime().destroy(object(), 5); } // the earliest request decides

void Tiro_Wind::onTriggerEnter(const Contact& c) { enemy::hurt(c.other, 5); }

TETHER_DESCRIBE(Tiro_Wind, d) { (void)d; }
