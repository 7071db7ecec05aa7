#include "enemies/MeteoroControle.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"
#include "platform/Runtime.h"

using namespace tether;

void MeteoroControle::onTriggerEnter(const Contact& c) {
    if (!c.other.compareTag("Player")) return;
    enemy::hurt(c.other, 20);
    runtime().destroy(object()); // also when the ship has no health to lose
}

TETHER_DESCRIBE(MeteoroControle, d) { (void)d; }
