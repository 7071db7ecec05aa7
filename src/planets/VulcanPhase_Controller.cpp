#include "planets/VulcanPhase_Controller.h"

#include "level/GoalController.h"
#include "level/ScoreControle.h"
#include "menus/Load_Phase.h"
#include "planets/HealItem.h"
#include "planets/PlanetLevels.h"
#include "planets/SpaceCoin_Controller.h"
#include "platform/Runtime.h"

using namespace tether;

namespace {
const LevelLayout* layout(Runtime& rt) {
    return findLayout(Planet::Vulcan, VulcanLoad_Phase::lvlSelected, rt.resources(), rt.log());
}
} // namespace

void VulcanPhase_Controller::onLoad() {
    checkSoundGameOptions();
    ball = findWithTag("Bola");
    goal = findWithTag("Goal_Area");
    if (const LevelLayout* l = layout(runtime())) mapa = applyLayout(runtime(), *l, *this, ball.get(), goal.get());
    player = createShip(runtime(), *this);
}

void VulcanPhase_Controller::onStart() {
    setGoalPosition();
    setHealItemPosition();
    setSpaceCoinItemPosition();
    invokeRepeating("activateHealItem", 2, 4);
    invokeRepeating("activateSpaceCoinItem", 5, 5);
}

void VulcanPhase_Controller::setGoalPosition() {
    goalPositions = {};
    if (const LevelLayout* l = layout(runtime())) goalPositions = l->goalList;
    GoalController::positions = goalPositions;
}

void VulcanPhase_Controller::setHealItemPosition() {
    healItemPositions = {};
    if (const LevelLayout* l = layout(runtime())) healItemPositions = l->healList;
    if (Object* h = healItem.get()) h->setPosition(Vec3{healItemPositions[0].x, healItemPositions[0].y, 0});
    HealItem::positions = healItemPositions;
}

void VulcanPhase_Controller::setSpaceCoinItemPosition() {
    spaceCoinItemPositions = {};
    if (const LevelLayout* l = layout(runtime())) spaceCoinItemPositions = l->coinList;
    if (Object* c = spaceCoinRespawn.get())
        c->setPosition(Vec3{spaceCoinItemPositions[0].x, spaceCoinItemPositions[0].y, 0});
    SpaceCoin_Controller::positions = spaceCoinItemPositions;
}

void VulcanPhase_Controller::onPhysicsStep() {
    int s = ScoreControle::score;
    auto reveal = [&](size_t i) {
        if (i < enemy.size())
            if (Object* e = enemy[i].get()) e->setActive(true);
    };
    if (s >= 5) {
        reveal(2);
        reveal(3);
    }
    if (s >= 10) reveal(4);
    if (s >= 20) reveal(5);
    if (s >= 30) reveal(6);
}
