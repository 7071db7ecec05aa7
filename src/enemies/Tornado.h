// A tornado: the ship it catches is flung along its own right direction and
// loses 15. Anything else passes through untouched.
#pragma once

#include "platform/Behaviour.h"

class Tornado : public tether::Behaviour {
public:
    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(Tornado)
};
