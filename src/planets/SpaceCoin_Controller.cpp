#include "planets/SpaceCoin_Controller.h"

TETHER_SHARED_FIELD(SpaceCoin_Controller, positions, tether::PositionList<5>{});
TETHER_SHARED_FIELD(SpaceCoin_Controller, spaceCoinScore, 0);
