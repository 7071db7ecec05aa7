// The Wind level controller: lays out the planet's levels from its layout
// table by the shared path of Phase_Controller.
#pragma once

#include "level/Phase_Controller.h"
#include "state/SharedState.h"

class WindPhase_Controller : public Phase_Controller {
public:
    /// The cave instance of the current level (its name identifies the level).
    static inline tether::Ref<tether::Object>& mapa = tether::shared::WindPhase_Controller::mapa;

    WindPhase_Controller() { planet = tether::Planet::Wind; }
    TETHER_BEHAVIOUR(WindPhase_Controller)
};
