// A slime pool: the ship loses 1 every physics step it stays in it.
#pragma once

#include "platform/Behaviour.h"

class SlimeWater_Vilao : public tether::Behaviour {
public:
    void onTriggerStay(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(SlimeWater_Vilao)
};
