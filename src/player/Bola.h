// The ball: its weight (each goal scores five times it), the shot flag that
// keeps a ball just shot from being caught, the stop after a reset and the
// shot impulse of each ship.
//
// A shot ball becomes catchable again once it is to the right of the ship and
// has left the ship's reach: farther from the spring's anchor than the spring
// can stretch. The reach rule keeps a ball shot through or past the ship (a
// ship turned so that its tail points right) from being caught again at once.
#pragma once

#include "platform/Behaviour.h"

class Bola : public tether::Behaviour {
public:
    static int weight;
    /// Set by the ship's shot; cleared once the ball is to the right of the ship
    /// and out of its reach.
    static bool atirar;

    tether::Ref<tether::Object> nave;
    /// Shot and not yet out of the ship's reach since; a reset, which moves the
    /// ball elsewhere, clears it.
    bool inReach = false;

    /// Stops the ball: no velocity, no spin, no rotation. The ball is put somewhere
    /// new, so it no longer waits to leave the ship's reach.
    void resetBall();
    /// The shot: mass 0.1 and the impulse of the ship's row of the shot table.
    void addForceBall(tether::Object& nave);

    void onStart() override;
    void onPhysicsStep() override;
    TETHER_BEHAVIOUR(Bola)
};
