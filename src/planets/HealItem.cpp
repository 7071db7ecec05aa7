#include "planets/HealItem.h"

TETHER_SHARED_FIELD(HealItem, positions, tether::PositionList<5>{});
