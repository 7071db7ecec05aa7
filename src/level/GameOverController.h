// The game-over banner: two seconds after it shows, back to the menu, unsaved.
#pragma once

#include "platform/Behaviour.h"

class GameOverController : public tether::Behaviour {
public:
    /// The game-over sequence; the timer starts it on its own behaviour.
    static tether::Sequence GameOverLoadLvl();
    TETHER_BEHAVIOUR(GameOverController)
};
