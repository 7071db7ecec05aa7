// Base of the five planet level controllers: the references a level needs,
// the music check, the reset that puts ship and ball back after each goal,
// and the two pickup schedules.
#pragma once

#include "platform/Behaviour.h"
#include "state/ClassWideState.h"

#include <string>
#include <vector>

class Phase_Controller : public tether::Behaviour {
public:
    static int countHealItem;
    static int countSpaceCoinItem;

    tether::Ref<tether::Object> playerPos;         // the start marker
    tether::Ref<tether::Object> healItem;          // the heal pickup
    tether::Ref<tether::Object> spaceCoinRespawn;  // the coin spawner
    std::vector<tether::Ref<tether::Object>> enemy;
    std::vector<tether::Ref<tether::Object>> ballRespawn;  // their names give the ball type
    std::vector<std::string> ballTypeSprite;               // icon per respawn point, same order
    tether::Ref<tether::Object> ballType;                  // the on-screen ball-type image

    /// Mutes the camera's music when the music switch is off.
    void checkSoundGameOptions();
    /// After a goal: the ball goes to a random respawn point and takes its type;
    /// the ship goes back to the start marker.
    void resetGameObjectsPhase();
    void activateHealItem();
    void activateSpaceCoinItem();

    tether::Object* playerObject() const { return player.get(); }
    void methods(tether::MethodTable& t) override;
    void inspect(tether::Json& out) const override;

protected:
    virtual void setGoalPosition() = 0;
    virtual void setHealItemPosition() = 0;
    virtual void setSpaceCoinItemPosition() = 0;

    tether::Ref<tether::Object> player;
    tether::Ref<tether::Object> ball;
    tether::Ref<tether::Object> goal;
    tether::PositionList<5> goalPositions{};
    tether::PositionList<5> healItemPositions{};
    tether::PositionList<5> spaceCoinItemPositions{};
};
