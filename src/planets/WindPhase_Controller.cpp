#include "planets/WindPhase_Controller.h"

#include "level/ScoreControle.h"
#include "platform/StateRegistry.h"

using namespace tether;

// Repeated every step while it holds, and never undone: a later deactivation
// by anything else is overruled on the next step.
void WindPhase_Controller::onPhysicsStep() {
    if (ScoreControle::score >= 20 && enemy.size() > 3)
        if (Object* e = enemy[3].get()) e->setActive(true);
}

TETHER_SHARED_FIELD(WindPhase_Controller, mapa, Ref<Object>());

TETHER_DESCRIBE(WindPhase_Controller, d) { d.base<Phase_Controller>(); }
