// An attachment point that holds the ball as its first child.
#pragma once

#include "platform/Behaviour.h"

class Capturador : public tether::Behaviour {
public:
    /// Lets the held ball go: its body moves freely again and it leaves the capturer.
    void unchildParent(tether::Object& ball);
    void unchildParent2D();
    TETHER_BEHAVIOUR(Capturador)
};
