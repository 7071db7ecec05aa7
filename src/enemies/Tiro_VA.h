// The turret's shot: it falls diagonally until it reaches the ship's row, then
// runs along the row at the ship; a hit on the ship ends it.
#pragma once

#include "platform/Behaviour.h"

class Tiro_VA : public tether::Behaviour {
public:
    tether::Ref<tether::Object> player; // found by tag on start

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(Tiro_VA)
};
