#include "planets/HealShieldItem.h"

TETHER_SHARED_FIELD(HealShieldItem, positions, tether::PositionList<2>{});
