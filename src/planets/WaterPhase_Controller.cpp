/*
 * Defines the shared cave reference and describes the class through its base.
 */
#include "planets/WaterPhase_Controller.h"

using namespace tether;

TETHER_SHARED_FIELD(WaterPhase_Controller, mapa, Ref<Object>());

TETHER_DESCRIBE(WaterPhase_Controller, d) { d.base<Phase_Controller>(); }
