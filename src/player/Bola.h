// The ball: its weight (each goal scores five times it), the shot flag that
// keeps a ball just shot from being caught, the stop after a reset and the
// shot impulse of each ship.
#pragma once

#include "platform/Behaviour.h"

class Bola : public tether::Behaviour {
public:
    static int weight;
    /// Set by the ship's shot; cleared once the ball is to the right of the ship.
    static bool atirar;

    tether::Ref<tether::Object> nave;

    /// Stops the ball: no velocity, no spin, no rotation.
    void resetBall();
    /// The shot: mass 0.1 and the impulse of the ship's row of the shot table.
    void addForceBall(tether::Object& nave);

    void onStart() override;
    void onPhysicsStep() override;
    TETHER_BEHAVIOUR(Bola)
};
