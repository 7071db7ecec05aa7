// A meteor: the ship it strikes loses 20 and the meteor is gone.
#pragma once

#include "platform/Behaviour.h"

class MeteoroControle : public tether::Behaviour {
public:
    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(MeteoroControle)
};
