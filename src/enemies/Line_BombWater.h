// A water bomb's chain, seen in the debug view only: a red line from its pivot.
#pragma once

#include "platform/Behaviour.h"

class Line_BombWater : public tether::Behaviour {
public:
    tether::Ref<tether::Object> pivot;

    void onFrame() override;
    TETHER_BEHAVIOUR(Line_BombWater)
};
