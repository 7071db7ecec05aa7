// The wind turret's shot (and the wind gust): it hurts whatever has health on
// every new touch and goes five seconds after it first moved.
#pragma once

#include "platform/Behaviour.h"

class Tiro_Wind : public tether::Behaviour {
public:
    void onPhysicsStep() override;
    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(Tiro_Wind)
};
