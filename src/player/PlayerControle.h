// Base player behaviour: keyboard turning and the move back to a start point.
#pragma once

#include "platform/Behaviour.h"

class PlayerControle : public tether::Behaviour {
public:
    /// Puts the player at (posX, posY, 0).
    virtual void resetPlayerPosition(float posX, float posY);

    void onFrame() override;
    TETHER_BEHAVIOUR(PlayerControle)
};
