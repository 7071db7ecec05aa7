/*
 * Picks a spawn line from the name of the current Wind cave, then sends tornadoes along it.
 * onStart fixes the direction and usually one coordinate; respawnTornado fills in the other before
 * each shot, so the two lists of cave names must stay in step.
 */
#include "enemies/EnemyRespawn_Tornado.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "state/SharedState.h"

using namespace tether;

namespace {
// The cave of the Wind level: "" when there is none (no Wind level loaded).
std::string tornadoCaveName() {
    Object* cave = tether::shared::WindPhase_Controller::mapa.get();
    return cave ? cave->name() : std::string();
}
} // namespace

// The direction is taken from the spawner's axes once, so turning it later has no effect on the
// shots. Names must match in full, "(Clone)" included, or the cave gets the fallback line at
// height 100.
void EnemyRespawn_Tornado::onStart() {
    Object& self = object();
    direction = self.right().xy();
    const std::string cave = tornadoCaveName();
    if (cave == "Wind1_Cave(Clone)") {
        posX = self.position().x;
    } else if (cave == "Wind2_Cave(Clone)") {
        posY = -260;
        direction = self.up().xy();
    } else if (cave == "Wind3_Cave(Clone)") {
        posY = 190;
        direction = (self.up() * -1.0f).xy();
    } else if (cave == "Wind4_Cave(Clone)") {
        posY = 150;
        direction = (self.up() * -1.0f).xy();
    } else if (cave == "Wind5_Cave(Clone)") {
        posY = float(runtime().random().range(95, 190)); // once: every tornado at one height
    } else if (!cave.empty()) {
        posY = 100;
    }
    // Starts even without a cave; respawnTornado then returns early each time.
    invokeRepeating("respawnTornado", 2, 3);
}

void EnemyRespawn_Tornado::respawnTornado() {
    const std::string cave = tornadoCaveName();
    if (cave.empty()) return; // no Wind cave to read the lines from
    Random& rnd = runtime().random();
    if (cave == "Wind1_Cave(Clone)") posY = float(rnd.range(-100, 200));
    else if (cave == "Wind2_Cave(Clone)") posX = float(rnd.range(70, 115));
    else if (cave == "Wind3_Cave(Clone)") posX = -100;
    else if (cave == "Wind4_Cave(Clone)") posX = rnd.range(0, 10) <= 4 ? 0.0f : -115.0f;
    else if (cave == "Wind5_Cave(Clone)") posX = -120;
    else posX = -100;

    Vec3 at{posX, posY, 0};
    object().setPosition(at);
    Object* t = enemy::fire(*this, tornado, at, enemy::templateRotation(tornado), 5);
    tornadoObj = t;
    // The upper bound is exclusive, hence the + 1 that lets 100 come up.
    int speed = rnd.range(kMinSpeed, kMaxSpeed + 1);
    enemy::setVelocity(t, direction * float(speed));
}

TETHER_DESCRIBE(EnemyRespawn_Tornado, d) {
    d.required("tornado", &EnemyRespawn_Tornado::tornado)
        .field("tornadoObj", &EnemyRespawn_Tornado::tornadoObj)
        .field("posX", &EnemyRespawn_Tornado::posX)
        .field("posY", &EnemyRespawn_Tornado::posY)
        .field("direction", &EnemyRespawn_Tornado::direction)
        .method("respawnTornado", &EnemyRespawn_Tornado::respawnTornado);
}
