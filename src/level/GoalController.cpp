/*
 * Turns a ball entering the trigger into score, a goal count, the banner sequence and a reset
 * message, then moves the goal to another listed place. The score totals are class-wide in
 * ScoreControle, not kept here.
 */
#include "level/GoalController.h"

#include "level/ScoreControle.h"
#include "platform/Runtime.h"
#include "player/Bola.h"

#include "platform/StateRegistry.h"

#include <algorithm>
#include <cstdint>

using namespace tether;

void GoalController::onLoad() { phaseController = findWithTag("PhaseController"); }

void GoalController::onPhysicsStep() {
    const std::string& n = object().name();
    // Scaling by the step's time keeps the turn at 20 a second whatever the step length.
    if (n == "Goal_DarkHole" || n == "Goal_Light") object().rotate({0, 0, 1}, 20 * deltaTime());
}

void GoalController::onTriggerEnter(const Contact& c) {
    if (c.otherTag() != "Bola") return;
    // `weight` can be set to anything (a script, a damaged run): sum in 64 bits, keep within int.
    int64_t sum = int64_t(ScoreControle::score) + int64_t(Bola::weight) * 5;
    // A weight of 3 adds 15 points.
    ScoreControle::score = int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    ++ScoreControle::goals;
    startSequence(ScoreControle::GolUI());
    // Without a phase controller the reset is skipped, but the goal still scores and moves.
    if (Object* pc = phaseController.get()) runtime().sendMessage(*pc, "resetGameObjectsPhase");
    changePositionGoal();
}

void GoalController::changePositionGoal() {
    // The current place is not excluded, so the goal may stay where it is.
    int a = runtime().random().range(0, 5); // five, whatever the list's length
    Position p = positions[size_t(a)];
    object().setPosition(Vec3{p.x, p.y, 0});
}

TETHER_CLASS_WIDE(GoalController, positions, PositionList<5>{});

TETHER_DESCRIBE(GoalController, d) {
    d.field("phaseController", &GoalController::phaseController)
        .method("changePositionGoal", &GoalController::changePositionGoal);
}
