#include "enemies/ViloesControle.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"

using namespace tether;

void ViloesControle::onStart() { invokeRepeating("RandomPosition", 2, 6); }

// Despite its name the launch is the same every time: from here, to the right.
void ViloesControle::RandomPosition() {
    Object* m = enemy::fire(*this, meteoro, object().position(), enemy::templateRotation(meteoro), 5);
    meteoroObj = m;
    enemy::setVelocity(m, (object().right() * 50.0f).xy());
}

TETHER_DESCRIBE(ViloesControle, d) {
    d.required("meteoro", &ViloesControle::meteoro)
        .field("meteoroObj", &ViloesControle::meteoroObj)
        .method("RandomPosition", &ViloesControle::RandomPosition);
}
