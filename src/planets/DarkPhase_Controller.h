// The Dark level controller: places a level's cave and objects from its layout,
// and keeps whether the ship carries a shield.
#pragma once

#include "platform/Object.h"

class DarkPhase_Controller {
public:
    /// The cave instance of the current level (its name identifies the level).
    static tether::Ref<tether::Object> mapa;
    /// A shield is attached to the ship; attackers hit it instead of the ship.
    static bool isActivatedHealthShield;
};
