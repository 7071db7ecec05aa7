// An on-screen hold button: pressed while a pointer is down on it.
#pragma once

#include "platform/Behaviour.h"

class PlayerButton : public tether::Behaviour {
public:
    bool IsPressed = false;

    void onPointerDown() override { IsPressed = true; }
    void onPointerUp() override { IsPressed = false; }
    void onPointerExit() override { IsPressed = false; }
    TETHER_BEHAVIOUR(PlayerButton)
};
