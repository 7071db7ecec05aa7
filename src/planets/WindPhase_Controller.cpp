#include "planets/WindPhase_Controller.h"

#include "platform/StateRegistry.h"

using namespace tether;

// The fourth enemy from 20 points (the planet's definition holds the score).
// Repeated every step while it holds, and never undone: a later deactivation
// by anything else is overruled on the next step.
void WindPhase_Controller::onPhysicsStep() { revealEnemiesByScore(); }

TETHER_SHARED_FIELD(WindPhase_Controller, mapa, Ref<Object>());

TETHER_DESCRIBE(WindPhase_Controller, d) { d.base<Phase_Controller>(); }
