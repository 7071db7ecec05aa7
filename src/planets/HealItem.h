// The heal pickup: where it appears next. The list is shared game state: the
// level controller fills it (state/SharedState.h).
#pragma once

#include "state/SharedState.h"

class HealItem {
public:
    static inline tether::PositionList<5>& positions = tether::shared::HealItem::positions;
};
