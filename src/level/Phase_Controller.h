// Base of the five planet level controllers: the references a level needs,
// the music check, the reset that puts ship and ball back after each goal,
// the two pickup schedules, and the one path that lays out any planet's level
// from its layout table (on load: cave, places, ship; on start: the lists).
// A planet class sets `planet` and adds only what is its own.
#pragma once

#include "level/LevelLayout.h"
#include "platform/Behaviour.h"
#include "state/ClassWideState.h"
#include "state/Planet.h"

#include <optional>
#include <string>
#include <vector>

class Phase_Controller : public tether::Behaviour {
public:
    static int countHealItem;
    static int countSpaceCoinItem;
    /// Why the last level asked for could not be played ("Vulcan level 1 could not
    /// be loaded: ..."); the start menu shows it once and clears it.
    static std::string levelNotLoaded;

    tether::Ref<tether::Object> playerPos;        // the start marker
    tether::Ref<tether::Object> healItem;         // the heal pickup
    tether::Ref<tether::Object> spaceCoinRespawn; // the coin spawner
    std::vector<tether::Ref<tether::Object>> enemy;
    std::vector<tether::Ref<tether::Object>> ballRespawn; // their names give the ball type
    std::vector<std::string> ballTypeSprite;              // icon per respawn point, same order
    tether::Ref<tether::Object> ballType;                 // the on-screen ball-type image
    /// A layout the scene gives instead of the level table's (the endless mode's caves,
    /// whose cave object the scene makes itself).
    std::optional<tether::LevelLayout> givenLayout;

    /// Mutes the camera's music when the music switch is off.
    void checkSoundGameOptions();
    /// After a goal: the ball goes to a random respawn point and takes its type;
    /// the ship goes back to the start marker.
    void resetGameObjectsPhase();
    void activateHealItem();
    void activateSpaceCoinItem();

    tether::Object* playerObject() const { return player.get(); }

    void onLoad() override;
    void onStart() override;
    TETHER_BEHAVIOUR(Phase_Controller)

protected:
    /// Each builds its list for the selected level and publishes it.
    virtual void setGoalPosition();
    virtual void setHealItemPosition();
    virtual void setSpaceCoinItemPosition();
    /// The selected level's layout, or nullptr (no level chosen, or none laid out).
    const tether::LevelLayout* layout();
    /// A chosen level without a playable row or cave is not played: the menu
    /// loads in its place (before any frame of this scene) and says why.
    void refuseLevel(int level, const std::string& why);
    /// Shows each enemy whose reveal score (the planet's definition) the level's
    /// score has reached; repeated while it holds, never undone here.
    void revealEnemiesByScore();
    /// What a planet adds to the start between the heal and the coin list, and
    /// between the heal and the coin schedule (Dark's shield pickup).
    virtual void setOwnItemPositions() {}
    virtual void startOwnSchedules() {}

    tether::Planet planet = tether::Planet::Vulcan; // set by the planet class

    tether::Ref<tether::Object> player;
    tether::Ref<tether::Object> ball;
    tether::Ref<tether::Object> goal;
    tether::PositionList<5> goalPositions{};
    tether::PositionList<5> healItemPositions{};
    tether::PositionList<5> spaceCoinItemPositions{};
};
