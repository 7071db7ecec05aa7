/*
 * Defines the shared cave reference and describes the class through its base.
 */
#include "planets/LightPhase_Controller.h"

using namespace tether;

TETHER_SHARED_FIELD(LightPhase_Controller, mapa, Ref<Object>());

TETHER_DESCRIBE(LightPhase_Controller, d) { d.base<Phase_Controller>(); }
