// The space-coin spawner: where coins appear and how many the player holds.
#pragma once

#include "state/ClassWideState.h"

class SpaceCoin_Controller {
public:
    static tether::PositionList<5> positions;
    static int spaceCoinScore;
};
