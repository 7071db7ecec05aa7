// Watches a ball and puts it back at (0, 8) when it falls to y 0 or below.
#pragma once

#include "platform/Behaviour.h"

class Respawn_Bola : public tether::Behaviour {
public:
    tether::Ref<tether::Object> ball; // set by the scene

    void onStart() override;
    void onFrame() override;
    TETHER_BEHAVIOUR(Respawn_Bola)
};
