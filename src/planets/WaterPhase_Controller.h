// The Water level controller: lays out the planet's levels (eleven enemies
// each) by the shared path of Phase_Controller; nothing of its own beyond that.
#pragma once

#include "level/Phase_Controller.h"
#include "state/SharedState.h"

class WaterPhase_Controller : public Phase_Controller {
public:
    /// The cave instance of the current level (its name identifies the level).
    static inline tether::Ref<tether::Object>& mapa = tether::shared::WaterPhase_Controller::mapa;

    WaterPhase_Controller() { planet = tether::Planet::Water; }
    TETHER_BEHAVIOUR(WaterPhase_Controller)
};
