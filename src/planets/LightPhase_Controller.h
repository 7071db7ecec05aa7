// The Light level controller: lays out the planet's levels from its layout
// table by the shared path of Phase_Controller.
#pragma once

#include "level/Phase_Controller.h"
#include "state/SharedState.h"

class LightPhase_Controller : public Phase_Controller {
public:
    /// The cave instance of the current level (its name identifies the level).
    static inline tether::Ref<tether::Object>& mapa = tether::shared::LightPhase_Controller::mapa;

    LightPhase_Controller() { planet = tether::Planet::Light; }
    TETHER_BEHAVIOUR(LightPhase_Controller)
};
