// The Dark level controller: lays out the planet's levels by the shared path
// of Phase_Controller, and runs the shield pickup: its two-entry list, the
// schedule that shows it while the ship is weak and unshielded, and the flag
// that tells the rest of the game whether the ship carries a shield.
#pragma once

#include "level/Phase_Controller.h"
#include "state/SharedState.h"

class DarkPhase_Controller : public Phase_Controller {
public:
    /// The cave instance of the current level (its name identifies the level).
    static inline tether::Ref<tether::Object>& mapa = tether::shared::DarkPhase_Controller::mapa;
    /// A shield is attached to the ship; attackers hit it instead of the ship.
    static inline bool& isActivatedHealthShield = tether::shared::DarkPhase_Controller::isActivatedHealthShield;
    /// Shield pickup showings left in the whole run (3 at program start, never reset).
    static int countHealShieldItem;

    tether::Ref<tether::Object> healthShieldItem; // the shield pickup, set by the scene
    tether::PositionList<2> healShieldItemPositions{};

    DarkPhase_Controller() { planet = tether::Planet::Dark; }

    /// Builds the level's shield list, puts the pickup at entry 0, publishes the list.
    void setHealthShieldItemPosition();
    /// The shield schedule: shows the pickup while health is 40 or less and no shield is on.
    void activateHealShieldItem();

    void onLoad() override;
    TETHER_BEHAVIOUR(DarkPhase_Controller)

protected:
    void setOwnItemPositions() override;
    void startOwnSchedules() override;
};
