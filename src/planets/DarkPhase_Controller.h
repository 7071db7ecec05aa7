// The Dark level controller: lays out the planet's levels by the shared path
// of Phase_Controller, and keeps whether the ship carries a shield.
#pragma once

#include "level/Phase_Controller.h"
#include "state/SharedState.h"

class DarkPhase_Controller : public Phase_Controller {
public:
    /// The cave instance of the current level (its name identifies the level).
    static inline tether::Ref<tether::Object>& mapa = tether::shared::DarkPhase_Controller::mapa;
    /// A shield is attached to the ship; attackers hit it instead of the ship.
    static inline bool& isActivatedHealthShield = tether::shared::DarkPhase_Controller::isActivatedHealthShield;

    DarkPhase_Controller() { planet = tether::Planet::Dark; }
    TETHER_BEHAVIOUR(DarkPhase_Controller)
};
