// The shield pickup of the Dark planet: where it appears next.
#pragma once

#include "state/ClassWideState.h"

class HealShieldItem {
public:
    static tether::PositionList<2> positions;
};
