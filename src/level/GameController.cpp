/*
 * Clears a finished cave's objects and sets up the next round when a message names
 * resetGameObjectsPhase, as the goal sends on scoring. The class-wide player, ball and cv are
 * looked up afresh on each reset.
 */
#include "level/GameController.h"

#include "platform/Runtime.h"
#include "player/Capturador.h"
#include "player/PlayerControle.h"

#include "platform/StateRegistry.h"

using namespace tether;

void GameController::resetGameObjectsPhase() {
    Runtime& rt = runtime();
    auto fills = rt.findAllWithTag("F");
    log("CAVE FILL ! " + std::to_string(fills.size()));
    for (Object* f : fills) rt.destroy(*f);
    for (const char* tag : {"CInf01", "Goal_Area"})
        if (Object* o = rt.findWithTag(tag)) rt.destroy(*o);
    for (const char* tag : {"Vulcan", "Vilao_Atirador"})
        for (Object* o : rt.findAllWithTag(tag)) rt.destroy(*o);
    cv = rt.findWithTag("Floor");
    // Sent after the destroy calls above, so that whatever Start makes under those tags is not
    // swept away with the old objects.
    if (Object* floor = cv.get()) rt.sendMessage(*floor, "Start");
    player = rt.findWithTag("Player");
    if (Object* p = player.get())
        if (PlayerControle* pc = p->get<PlayerControle>()) pc->resetPlayerPosition(-14, 5.5f);
    ball = rt.findWithTag("Bola");
    // Without a child the Capturador holds nothing, so there is no ball to release.
    if (Object* cap = rt.findWithTag("Capturador"); cap && cap->childCount() >= 1)
        if (Capturador* c = cap->get<Capturador>(); c && ball) c->unchildParent(*ball);
    log("Map generator reset !");
}

TETHER_CLASS_WIDE(GameController, player, Ref<Object>());
TETHER_CLASS_WIDE(GameController, ball, Ref<Object>());
TETHER_CLASS_WIDE(GameController, cv, Ref<Object>());

TETHER_DESCRIBE(GameController, d) { d.method("resetGameObjectsPhase", &GameController::resetGameObjectsPhase); }
