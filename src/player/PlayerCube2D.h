// The ship: thrust and turns in fixed steps, the spring that catches the ball,
// the shot, the exhaust particles.
#pragma once

#include "platform/Components.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "player/PlayerControle.h"

#include <vector>

class PlayerCube2D : public PlayerControle {
public:
    tether::Ref<tether::Body> rigidbodyPlayer;
    std::vector<tether::Ref<tether::ParticleSystem>> particulasNave; // set by the template
    float velY = 15;                                                 // thrust speed, units per second
    float velZ = 5;                                                  // turn step, degrees per physics step

    void moveUpBtn();
    void rotateRightBtn();
    void rotateLeftBtn();
    void naveSpringShootBall();
    void deactiveSpringJoint2D();
    void resetSpringJoint();
    void activeNaveParticles();
    void deactiveNaveParticles();
    void resetPlayerPosition(float posX, float posY) override;

    void onStart() override;
    void onCollisionEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(PlayerCube2D)

private:
    tether::SpringJoint* joint() const { return object().get<tether::SpringJoint>(); }
};
