// The reset of the generated-cave scene: after a goal it clears the old cave's
// objects, has the cave generator build a new cave, and puts the ship back.
#pragma once

#include "platform/Behaviour.h"

class GameController : public tether::Behaviour {
public:
    static tether::Ref<tether::Object> player, ball, cv;

    void resetGameObjectsPhase();
    TETHER_BEHAVIOUR(GameController)
};
