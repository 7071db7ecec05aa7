// The goal: a trigger that scores the ball, shows the banner, has the level
// put ship and ball back, and moves to one of the level's goal positions.
#pragma once

#include "platform/Behaviour.h"
#include "state/ClassWideState.h"

class GoalController : public tether::Behaviour {
public:
    static tether::PositionList<5> positions;

    tether::Ref<tether::Object> phaseController;

    /// Moves the goal to a random one of the first five positions.
    void changePositionGoal();

    void onLoad() override;
    void onPhysicsStep() override;
    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(GoalController)
};
