#include "planets/VulcanPhase_Controller.h"

#include "platform/StateRegistry.h"

using namespace tether;

// Enemies 2 and 3 come out at 5 points, then one more at 10, 20 and 30 (the
// planet's definition holds the scores).
void VulcanPhase_Controller::onPhysicsStep() { revealEnemiesByScore(); }

TETHER_SHARED_FIELD(VulcanPhase_Controller, mapa, Ref<Object>());

TETHER_DESCRIBE(VulcanPhase_Controller, d) { d.base<Phase_Controller>(); }
