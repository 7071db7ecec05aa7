#include "planets/WindPhase_Controller.h"

using namespace tether;

TETHER_SHARED_FIELD(WindPhase_Controller, mapa, Ref<Object>());

TETHER_DESCRIBE(WindPhase_Controller, d) { d.base<Phase_Controller>(); }
