// The heal pickup: where it appears next.
#pragma once

#include "state/ClassWideState.h"

class HealItem {
public:
    static tether::PositionList<5> positions;
};
