/*
 * Waits two seconds, then loads scene 0 through the current Runtime.
 */
#include "level/GameOverController.h"

#include "platform/Runtime.h"

using namespace tether;

Sequence GameOverController::GameOverLoadLvl() {
    co_await wait(2.0f);
    Runtime::current().loadScene(0);
}

TETHER_DESCRIBE(GameOverController, d) {}
