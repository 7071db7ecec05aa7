// The space-coin spawner: where coins appear and how many the player holds.
// Both are shared game state: the level controller fills the list, the level
// end stores the count (state/SharedState.h).
#pragma once

#include "state/SharedState.h"

class SpaceCoin_Controller {
public:
    static inline tether::PositionList<5>& positions = tether::shared::SpaceCoin_Controller::positions;
    static inline int& spaceCoinScore = tether::shared::SpaceCoin_Controller::spaceCoinScore;
};
