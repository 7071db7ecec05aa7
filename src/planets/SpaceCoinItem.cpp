/*
 * Runs one coin from load to its end, which comes by its timer or by the ship's touch. Each
 * physics step turns the coin and counts its life down. A touch applies the effect first; only
 * then does the spawner play the sound, count the coin, move and hide, and the coin is destroyed
 * last.
 */
#include "planets/SpaceCoinItem.h"

#include "level/TimeControle.h"
#include "platform/Components.h"
#include "platform/Runtime.h"
#include "player/Bola.h"
#include "player/Health.h"
#include "player/PlayerCube2D.h"

#include <algorithm>
#include <cmath>

using namespace tether;

void SpaceCoinItem::onLoad() {
    Object* spawner = findWithTag("SpaceCoins_Respawn");
    // With no spawner found the coin still spins and expires, but applyEffect refuses it, so it
    // can't be taken.
    spaceCoinController = spawner ? spawner->get<SpaceCoin_Controller>() : nullptr;
    // The full width is kept because each step overwrites size.x; scaling the current width
    // instead would shrink the coin further every step.
    if (SpriteRenderer* s = object().get<SpriteRenderer>()) faceWidth_ = s->size.x;
}

void SpaceCoinItem::onPhysicsStep() {
    float dt = deltaTime();
    // At 20 degrees a second the default 15 seconds give 300 degrees, less than a full turn; the
    // wrap matters for longer lives.
    spin = std::fmod(spin + 20 * dt, 360.0f);
    // Seen edge-on the coin keeps a sliver, so it never vanishes mid-turn.
    if (SpriteRenderer* s = object().get<SpriteRenderer>())
        s->size.x = faceWidth_ * std::max(0.12f, std::fabs(std::cos(spin * kDegToRad)));
    time -= dt;
    if (time <= 0) {
        runtime().destroy(object());
        // The spawner stays where it is; the schedule shows it there again.
        if (SpaceCoin_Controller* c = spaceCoinController.get()) c->object().setActive(false);
    }
}

void SpaceCoinItem::onTriggerEnter(const Contact& c) {
    if (c.otherTag() != "Player") return;
    // A coin whose effect has nothing to act on is left untaken.
    if (!applyEffect()) return;
    if (SpaceCoin_Controller* sc = spaceCoinController.get()) {
        if (AudioSource* s = sc->coinSound.get()) {
            // An empty takenClip leaves the source's present clip in place, and that one plays.
            if (!takenClip.empty()) s->clip = takenClip;
            s->play();
        }
        sc->changePositionSpaceCoinItem();
    }
    runtime().destroy(object());
}

// True when the coin could act (a kind it does not know still counts).
bool SpaceCoinItem::applyEffect() {
    SpaceCoin_Controller* sc = spaceCoinController.get();
    if (!sc) return false;
    const std::string& kind = object().name();
    Object* ship = sc->player.get();
    // Kinds are matched on the whole object name, suffix included. A renamed template would fall
    // through to the final return and be counted without any effect.
    if (kind == "SpaceCoin_Heal(Clone)") {
        Health* h = ship ? ship->get<Health>() : nullptr;
        if (!h) return false;
        h->healPlayer(15);
    } else if (kind == "SpaceCoin_SpeedUp(Clone)") {
        PlayerCube2D* p = ship ? ship->get<PlayerCube2D>() : nullptr;
        if (!p) return false;
        p->velZ += 2;
        p->velY += 2;
    } else if (kind == "SpaceCoin_Time(Clone)") {
        Object* timer = sc->timerController.get();
        TimeControle* t = timer ? timer->get<TimeControle>() : nullptr;
        if (!t) return false;
        t->increaseCurrentTime();
    } else if (kind == "SpaceCoin_DoubleScore(Clone)") {
        Bola::weight += 1;
    }
    return true;
}

TETHER_DESCRIBE(SpaceCoinItem, d) {
    d.field("spaceCoinController", &SpaceCoinItem::spaceCoinController)
        .field("time", &SpaceCoinItem::time)
        .field("spin", &SpaceCoinItem::spin)
        .field("takenClip", &SpaceCoinItem::takenClip);
}
