// The twin laser turret's shot: it hurts the ship on every new touch and goes
// five seconds after it first moved.
#pragma once

#include "platform/Behaviour.h"

class Tiro_VilaoRaioLaser : public tether::Behaviour {
public:
    void onPhysicsStep() override;
    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(Tiro_VilaoRaioLaser)
};
