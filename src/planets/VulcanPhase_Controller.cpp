#include "planets/VulcanPhase_Controller.h"

#include "level/ScoreControle.h"
#include "platform/StateRegistry.h"

using namespace tether;

// Enemies 2 and 3 come out at 5 points, then one more at 10, 20 and 30.
void VulcanPhase_Controller::onPhysicsStep() {
    int s = ScoreControle::score;
    auto reveal = [&](size_t i) {
        if (i < enemy.size())
            if (Object* e = enemy[i].get()) e->setActive(true);
    };
    if (s >= 5) {
        reveal(2);
        reveal(3);
    }
    if (s >= 10) reveal(4);
    if (s >= 20) reveal(5);
    if (s >= 30) reveal(6);
}

TETHER_SHARED_FIELD(VulcanPhase_Controller, mapa, Ref<Object>());

TETHER_DESCRIBE(VulcanPhase_Controller, d) { d.base<Phase_Controller>(); }
