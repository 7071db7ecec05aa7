// A black-hole shot: 5 off the shield while it is up, else 10 off the ship; it
// flies on after a hit and goes five seconds after it first moved.
#pragma once

#include "platform/Behaviour.h"

#include <string>

class Tiro_BlackHole : public tether::Behaviour {
public:
    std::string objectCollided;

    void onPhysicsStep() override;
    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(Tiro_BlackHole)

private:
    bool removalAsked_ = false;
};
