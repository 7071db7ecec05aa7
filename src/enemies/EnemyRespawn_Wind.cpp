/*
 * Repeats a gust from the spawner's own column, moving the spawner to each new height.
 */
#include "enemies/EnemyRespawn_Wind.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"
#include "platform/Runtime.h"

using namespace tether;

void EnemyRespawn_Wind::onStart() { invokeRepeating("respawnWind", 2, 2); }

void EnemyRespawn_Wind::respawnWind() {
    Object& self = object();
    // The upper bound is exclusive: 121 makes 120 possible.
    float y = float(runtime().random().range(kMinHeight, kMaxHeight + 1));
    Vec3 at{self.position().x, y, 0};
    self.setPosition(at);
    Object* gust = enemy::fire(*this, wind, at, enemy::templateRotation(wind), 5);
    windObj = gust;
    // Equal parts give a 45 degree slope, 175 units each way in five seconds if nothing alters the
    // flight.
    enemy::setVelocity(gust, {-35, -35});
}

TETHER_DESCRIBE(EnemyRespawn_Wind, d) {
    d.required("wind", &EnemyRespawn_Wind::wind)
        .field("windObj", &EnemyRespawn_Wind::windObj)
        .method("respawnWind", &EnemyRespawn_Wind::respawnWind);
}
