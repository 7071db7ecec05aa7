#include "planets/DarkPhase_Controller.h"

using namespace tether;

TETHER_SHARED_FIELD(DarkPhase_Controller, mapa, Ref<Object>());
TETHER_SHARED_FIELD(DarkPhase_Controller, isActivatedHealthShield, false);

TETHER_DESCRIBE(DarkPhase_Controller, d) { d.base<Phase_Controller>(); }
