// The goal: where it moves after each goal.
#pragma once

#include "state/ClassWideState.h"

class GoalController {
public:
    static tether::PositionList<5> positions;
};
