// The control panel: thrust, turn right and left while their buttons are held
// (thrust first), and the shot when the shoot button is tapped.
#pragma once

#include "platform/Behaviour.h"
#include "player/PlayerButton.h"

class Controls_Touch : public tether::Behaviour {
public:
    tether::Ref<PlayerButton> upBtn, rightBtn, leftBtn; // set by the scene
    tether::Ref<tether::Object> shootBallBtn;           // set by the scene
    tether::Ref<tether::Object> player;

    void moveUpBtn();
    void rotateRightBtn();
    void rotateLeftBtn();
    void shootBall();

    void onStart() override;
    void onPhysicsStep() override;
    TETHER_BEHAVIOUR(Controls_Touch)

private:
    void turnStep(const tether::Ref<PlayerButton>& button, bool right);
};
