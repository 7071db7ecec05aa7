// The shield pickup of the Dark planet: where it appears next. Shared game
// state: the Dark level controller fills the list (state/SharedState.h).
#pragma once

#include "state/SharedState.h"

class HealShieldItem {
public:
    static inline tether::PositionList<2>& positions = tether::shared::HealShieldItem::positions;
};
