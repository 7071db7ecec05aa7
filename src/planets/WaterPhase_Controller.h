// The Water level controller: places a level's cave and objects from its layout.
#pragma once

#include "platform/Object.h"

class WaterPhase_Controller {
public:
    /// The cave instance of the current level (its name identifies the level).
    static tether::Ref<tether::Object> mapa;
};
