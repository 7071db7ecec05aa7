/*
 * Compares whole-unit rows of the shot and the player: while they differ the shot keeps the
 * velocity it was fired with, and once they match it is driven sideways.
 */
#include "enemies/Tiro_VA.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"
#include "platform/Runtime.h"

#include <cmath>

using namespace tether;

void Tiro_VA::onStart() { player = findWithTag("Player"); }

void Tiro_VA::onFrame() {
    Object& self = object();
    if (Object* p = player.get()) {
        Vec3 me = self.position(), them = p->position();
        // Heights 2.1 and 2.9 share row 2; 2.9 and 3.0 do not.
        if (std::floor(me.y) == std::floor(them.y)) {
            // At 180 degrees right() flips, so the same -15 flies towards positive x.
            self.setRotation(Quat::fromZ(them.x < me.x ? 0.0f : 180.0f));
            enemy::setVelocity(&self, (self.right() * -15.0f).xy());
        }
    }
    // Asked every frame; the runtime keeps the earliest pending removal.
    runtime().destroy(self, 5);
}

void Tiro_VA::onTriggerEnter(const Contact& c) {
    if (!c.other.compareTag("Player")) return;
    if (enemy::hurt(c.other, 10)) runtime().destroy(object());
}

TETHER_DESCRIBE(Tiro_VA, d) { d.field("player", &Tiro_VA::player); }
