/*
 * Pushes the player and takes 15, with a sound only when enemy::hurt returns true.
 */
#include "enemies/Tornado.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"
#include "platform/Physics.h"

using namespace tether;

void Tornado::onTriggerEnter(const Contact& c) {
    if (!c.other.compareTag("Player")) return;
    // Without a Body the push is skipped, but the damage still follows.
    if (Body* b = c.other.get<Body>()) b->addImpulse({100, 0}, Space::Self);
    if (enemy::hurt(c.other, 15)) enemy::sound(object());
}

TETHER_DESCRIBE(Tornado, d) { (void)d; }
