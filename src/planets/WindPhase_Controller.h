// The Wind level controller: lays out the planet's levels from its layout
// table by the shared path of Phase_Controller, and shows the fourth enemy,
// which no layout places, once the level's score reaches 20.
#pragma once

#include "level/Phase_Controller.h"
#include "state/SharedState.h"

class WindPhase_Controller : public Phase_Controller {
public:
    /// The cave instance of the current level (its name identifies the level;
    /// the tornado spawner reads it too).
    static inline tether::Ref<tether::Object>& mapa = tether::shared::WindPhase_Controller::mapa;

    WindPhase_Controller() { planet = tether::Planet::Wind; }
    void onPhysicsStep() override;
    TETHER_BEHAVIOUR(WindPhase_Controller)
};
