// A volcano vent: anything with health that stays in it loses 1 every physics step.
#pragma once

#include "platform/Behaviour.h"

class Vilao_Vulcao : public tether::Behaviour {
public:
    void onTriggerStay(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(Vilao_Vulcao)
};
