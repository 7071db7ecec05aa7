// The enemies of each planet's play scene, in layout order. For now every
// planet has inert markers; the first two stand from the start, the planet's
// controller reveals the others.
#include "scenes/Build.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

void enemySet(Runtime& rt, Phase_Controller& pc, Planet p) {
    for (int i = 0; i < planetInfo(p).enemyCount; ++i) {
        Object& e = sprite(rt, "Enemy" + std::to_string(i), "turret", {5, 5}, Color{1, 0.4f, 0.25f, 1});
        if (i >= 2) e.setActive(false);  // revealed by score
        pc.enemy.push_back(&e);
    }
}

} // namespace tether::build
