// The Vulcan level controller: lays out the planet's levels by the shared path
// of Phase_Controller, and reveals enemies as the score grows.
#pragma once

#include "level/Phase_Controller.h"
#include "state/SharedState.h"

class VulcanPhase_Controller : public Phase_Controller {
public:
    /// The cave instance of the current level (its name identifies the level).
    static inline tether::Ref<tether::Object>& mapa = tether::shared::VulcanPhase_Controller::mapa;

    VulcanPhase_Controller() { planet = tether::Planet::Vulcan; }
    void onPhysicsStep() override;
    TETHER_BEHAVIOUR(VulcanPhase_Controller)
};
