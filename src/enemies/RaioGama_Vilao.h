// A gamma ray: anything with health that stays in it loses 5 every physics step.
#pragma once

#include "platform/Behaviour.h"

class RaioGama_Vilao : public tether::Behaviour {
public:
    void onTriggerStay(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(RaioGama_Vilao)
};
