// A slowly turning laser bar (10 degrees a second): the ship loses 1 every
// physics step it stays in it.
#pragma once

#include "platform/Behaviour.h"

class Vilao_Laser : public tether::Behaviour {
public:
    void onFrame() override;
    void onTriggerStay(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(Vilao_Laser)
};
